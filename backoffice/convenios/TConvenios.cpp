/*
 * Runs the register of agreements: the agreement itself is edited through the base form, and two
 * detail queries follow its current row, one for the members and one for the discounts per
 * subclass. Moving to another agreement, or a change of the rows, passes through atualizaDetalhes,
 * which gives both details the new key and opens them again. The fields of the agreement are saved
 * with its record, but a discount is written to the database at once by its own button or click,
 * which is why the agreement must have been saved before one can be added.
 */
#include "backoffice/convenios/TConvenios.h"

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/convenios/ConsultasConvenios.h"
#include "backoffice/convenios/ListaConveniados.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/cadastro/GravaSemDuplicar.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/relatorio/Impressao.h"
#include "common/relatorio/TipoImpressao.h"
#include "common/consulta/FormatoCampo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace dolvero::retaguarda {

namespace {


// Made without a parent; the layout it is put in gives it one. The object name matches the
// member's.
QPushButton *botaoAvulso(const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

TConvenios::TConvenios(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBConvenios, parent)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Convenios"));
    setWindowTitle(QStringLiteral("Cadastro de Empresas Conveniadas"));
    mensagemExclusao = QStringLiteral("Deseja excluir este convênio?");
    montaPesquisa(u"Digite o código ou nome da empresa conveniada",
                  {{colunas::TBConvenios::CodigoInterno, u"Código", 70}, {colunas::TBConvenios::Nome, u"Nome"}});

    // Created before the pages are built, since the grids and the subclass list bind to these
    // queries by reference.
    TBConvSecao = &dm.cria(consultas::TBConvSecao, *this);
    QConveniados = &dm.cria(consultas::QConveniados, *this);
    QSubsecoes = &dm.cria(consultas::QSubsecoesLista, *this);
    montaDados();
    montaConveniados();
    montaDescontos();
    // Ignored while the window is hidden, as the first showEvent reads the details anyway, and
    // while the agreement is being edited, so that the grids stay as they are until the edit ends.
    connect(&consulta(), &Consulta::posicaoMudou, this, safeSlot(this, [this] {
                if (isVisible() && !consulta().editando())
                    atualizaDetalhes();
            }));
    connect(&consulta(), &Consulta::linhasMudaram, this, safeSlot(this, [this] {
                if (isVisible() && !consulta().editando())
                    atualizaDetalhes();
            }));
    selecionaPagina(DadosDaEmpresa);
    resize(760, 680);
}

// Each modifier in the chain (obrigatorio, formato, inicial) applies to the field just before it,
// so a new field must not be put between the two. A new agreement starts unblocked, with "N".
void TConvenios::montaDados()
{
    pagina(u"Dados da Empresa")
        .texto(colunas::TBConvenios::CodigoInterno, u"Código", &DBEditCodigo)
        .obrigatorio(u"O código do convênio deve ser preenchido!!!")
        .texto(colunas::TBConvenios::Nome, u"Nome da Empresa", &DBEditNome)
        .texto(colunas::TBConvenios::Endereco, u"Endereço")
        .texto(colunas::TBConvenios::Bairro, u"Bairro")
        .texto(colunas::TBConvenios::Cidade, u"Cidade")
        .texto(colunas::TBConvenios::Estado, u"Estado")
        .texto(colunas::TBConvenios::CEP, u"CEP")
        .texto(colunas::TBConvenios::CGC, u"C.N.P.J.")
        .texto(colunas::TBConvenios::InscricaoEstadual, u"Insc. Estadual")
        .texto(colunas::TBConvenios::Telefone, u"Telefone")
        .texto(colunas::TBConvenios::Celular, u"Celular")
        .texto(colunas::TBConvenios::Email, u"E-Mail")
        .texto(colunas::TBConvenios::Limite, u"Limite de Compra").formato(Dinheiro)
        .marca(colunas::TBConvenios::BloqueiaConvenio, u"BLOQUEAR CONVÊNIO").inicial(u"N");
}

void TConvenios::montaConveniados()
{
    auto *pagina = new QWidget(PageControl1);
    PageControl1->addTab(pagina, QStringLiteral("Conveniados"));
    auto *corpo = new QVBoxLayout(pagina);
    // The model gets the grid as its parent and goes with it, so no pointer to it is kept.
    GridConveniados = gradeLeitura(pagina, QStringLiteral("GridConveniados"));
    (new ModeloConsulta(*QConveniados,
                        {{colunas::QConveniados::Codigo, QStringLiteral("Código"), {}, 70},
                         {colunas::QConveniados::Nome, QStringLiteral("Nome"), {}, 300},
                         {colunas::QConveniados::CIC, QStringLiteral("C.P.F."), {}, 130},
                         {colunas::QConveniados::RG, QStringLiteral("R.G.")}},
                        GridConveniados))
        ->acompanha(*GridConveniados);
    // The computer's own kind of printer.
    GBTipoImpressao = new TipoImpressao(dm_.pastaPrograma(), pagina);
    // The same buttons as in the group, not further ones; printing asks the group itself which
    // layout is chosen.
    RBLaser = GBTipoImpressao->RBLaser;
    RBMatricial = GBTipoImpressao->RBMatricial;
    BtnImprimir = botaoAvulso("BtnImprimir", QStringLiteral("Imprimir"));
    auto *linha = new QHBoxLayout;
    linha->addWidget(GBTipoImpressao);
    linha->addStretch();
    linha->addWidget(BtnImprimir);
    corpo->addWidget(GridConveniados);
    corpo->addLayout(linha);
    connect(BtnImprimir, &QPushButton::clicked, this, safeSlot(this, [this] { ImprimirClick(); }));
}

// The page mixes two kinds of data: Desconto is a field of the agreement and waits for its saving,
// while the subclass, the two percentages and the grid work on TBConvSecao directly.
void TConvenios::montaDescontos()
{
    LookupSubsecao = new ListaConsulta;
    LookupSubsecao->setObjectName(QStringLiteral("LookupSubsecao"));
    LookupSubsecao->fonte(*QSubsecoes, colunas::QSubsecoesLista::Codigo, colunas::QSubsecoesLista::Nome);
    EditDescVista = new QLineEdit(QStringLiteral("0"));
    EditDescVista->setObjectName(QStringLiteral("EditDescVista"));
    EditDescPrazo = new QLineEdit(QStringLiteral("0"));
    EditDescPrazo->setObjectName(QStringLiteral("EditDescPrazo"));
    BtnAdicionarDesconto = botaoAvulso("BtnAdicionarDesconto", QStringLiteral("Adicionar Desconto"));
    BtnExcluirDesconto = botaoAvulso("BtnExcluirDesconto", QStringLiteral("Excluir Desconto"));
    // The order of the columns matters: Bloqueada is the fourth, index 3, and the click handler
    // below tests for that number. "Y" is the value that counts as blocked.
    GridSubsecoes = gradeLeitura(nullptr, QStringLiteral("GridSubsecoes"));
    (new ModeloConsulta(
         *TBConvSecao,
         {{colunas::TBConvSecao::Nome, QStringLiteral("Subclasse"), {}, 260},
          {colunas::TBConvSecao::DescontoVista, QStringLiteral("Desc.Vista(%)"), Dinheiro},
          {colunas::TBConvSecao::DescontoPrazo, QStringLiteral("Desc.Prazo(%)"), Dinheiro},
          {colunas::TBConvSecao::Bloqueada, QStringLiteral("Bloquear Venda"), {}, 0, false, QStringLiteral("Y")}},
         GridSubsecoes))
        ->acompanha(*GridSubsecoes);
    auto *botoes = new QWidget;
    auto *linha = new QHBoxLayout(botoes);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(BtnAdicionarDesconto);
    linha->addWidget(BtnExcluirDesconto);
    linha->addStretch();
    pagina(u"Descontos Personalizados")
        .texto(colunas::TBConvenios::Desconto, u"Desconto Global").formato(Dinheiro)
        .controle({},
                  new QLabel(QStringLiteral("O desconto global é dado em cima do valor total das compras do "
                                            "cliente no fechamento da remessa do convênio.")))
        .controle(u"Desconto por Subclasse", LookupSubsecao)
        .controle(u"Desc.Vista", EditDescVista)
        .controle(u"Desc.Prazo", EditDescPrazo)
        .controle({}, botoes)
        .controle({}, GridSubsecoes);
    connect(BtnAdicionarDesconto, &QPushButton::clicked, this, safeSlot(this, [this] { AdicionarDescontoClick(); }));
    connect(BtnExcluirDesconto, &QPushButton::clicked, this, safeSlot(this, [this] { ExcluirDescontoClick(); }));
    // Only a click on the blocked column toggles it. The handler changes the current row of the
    // query and takes nothing from the index.
    connect(GridSubsecoes, &QTableView::clicked, this, safeSlot(this, [this](const QModelIndex &indice) {
                if (indice.column() == 3)
                    BloquearVendaClick();
            }));
}

void TConvenios::showEvent(QShowEvent *event)
{
    // The subclass list is opened once and left open, so its being closed marks the first show.
    // The details need this first reading because the signals received while hidden were ignored.
    const bool primeira = !QSubsecoes->aberta();
    FormularioCadastro::showEvent(event);
    if (!primeira)
        return;
    QSubsecoes->abre();
    atualizaDetalhes();
}

// Without a current agreement, or while a new one is being inserted, the key is NULL. As CONVENIO
// = NULL matches no row in SQL, both grids then come out empty instead of keeping the previous
// agreement's rows.
void TConvenios::atualizaDetalhes()
{
    const Consulta &convenios = consulta();
    const fb::Row *linha = convenios.aberta() && convenios.estado() != Consulta::Estado::Insercao
        ? convenios.linhaAtual()
        : nullptr;
    const fb::Value codigo = linha ? (*linha)[colunas::TBConvenios::Codigo] : fb::Value();
    // Opening the query again would lose a discount still being edited, so it is left alone; the
    // members are read-only and need no such check.
    if (!TBConvSecao->editando()) {
        TBConvSecao->parametro(QStringLiteral("CONVENIO"), codigo);
        TBConvSecao->abre();
    }
    QConveniados->parametro(QStringLiteral("CONVENIO"), codigo);
    QConveniados->abre();
}

void TConvenios::valida()
{
    // The code names the agreement's remittance file: one agreement each.
    const fb::Value codigoInterno = consulta().campo(colunas::TBConvenios::CodigoInterno);
    // The window owns the query, so without the unique_ptr one more would pile up at each
    // validation until the window closes.
    const std::unique_ptr<Consulta> outro(&dm_.cria(consultas::QCodigoInterno, *this));
    outro->parametro(QStringLiteral("CODIGOINTERNO"), codigoInterno);
    // The agreement's own key is excluded with IS DISTINCT FROM, so saving an agreement under its
    // own code passes. The comparison holds for a NULL key too, where a plain <> would match
    // nothing and let a duplicate through.
    outro->parametro(QStringLiteral("CODIGO"), consulta().campo(colunas::TBConvenios::Codigo));
    outro->abre();
    if (outro->vazia())
        return;
    // Copied before the query closes, as the row belongs to it.
    const QString nome = outro->linhaAtual()->string(colunas::QCodigoInterno::Nome);
    outro->fecha();
    recusa(DBEditCodigo, QStringLiteral("O código %1 já pertence ao convênio %2!!!")
                             .arg(fb::displayText(codigoInterno), nome.trimmed()));
}

// Checks everything before touching the query, so a refused input leaves no half-made row behind.
// Each refusal after the first puts the focus on the control to correct.
void TConvenios::AdicionarDescontoClick()
{
    const Consulta &convenios = consulta();
    const fb::Row *linha = convenios.aberta() && convenios.estado() != Consulta::Estado::Insercao
        ? convenios.linhaAtual()
        : nullptr;
    // Zero stands for no saved agreement: none current, one still being inserted, or a key that is
    // NULL. A discount row needs the key as half of its own.
    const std::int64_t convenio = linha ? linha->integer(colunas::TBConvenios::Codigo).value_or(0) : 0;
    if (convenio == 0) {
        showNotice(QStringLiteral("Antes de cadastrar os descontos por sub-classe, você deve cadastrar os dados do "
                                  "convênio e GRAVAR!!!"));
        return;
    }
    const fb::Value subsecao = LookupSubsecao->valor();
    if (fb::isNull(subsecao)) {
        showNotice(QStringLiteral("Você deve selecionar uma Sub-Classe!!!"));
        LookupSubsecao->setFocus();
        return;
    }
    // An empty box counts as 0; a text that is no number gives no value and is refused below.
    const auto valor = [](QLineEdit *edit) {
        return Money::parse(edit->text().trimmed().isEmpty() ? QStringLiteral("0") : edit->text());
    };
    const std::optional<Money> vista = valor(EditDescVista);
    // The raw amount has four decimals, so 100 * 10000 is 100 percent. Zero up to 99.9999 passes;
    // a negative value or 100 itself is refused.
    if (!vista || *vista < Money() || *vista >= Money::fromRaw(100 * 10000)) {
        showNotice(QStringLiteral("Valor inválido para o desconto!!!"));
        EditDescVista->setFocus();
        EditDescVista->selectAll();
        return;
    }
    // The credit discount has no range of its own.
    const std::optional<Money> prazo = valor(EditDescPrazo);
    if (!prazo) {
        showNotice(QStringLiteral("Valor inválido para o desconto!!!"));
        EditDescPrazo->setFocus();
        EditDescPrazo->selectAll();
        return;
    }

    Consulta &descontos = *TBConvSecao;
    if (!descontos.aberta()) {
        descontos.parametro(QStringLiteral("CONVENIO"), convenio);
        descontos.abre();
    }
    // The row holds only the columns of DESCONTOCONVENIOSUBSECAO; the subclass's name comes from
    // the join and is not set here. A new discount starts unblocked.
    descontos.insere();
    descontos.setCampo(QStringLiteral("CONVENIO"), convenio);
    descontos.setCampo(QStringLiteral("SUBSECAO"), subsecao);
    descontos.setCampo(QStringLiteral("DESCONTOVISTA"), fb::toValue(*vista));
    descontos.setCampo(QStringLiteral("DESCONTOPRAZO"), fb::toValue(*prazo));
    descontos.setCampo(QStringLiteral("BLOQUEADA"), QStringLiteral("N"));
    // CONVENIO and SUBSECAO together are the key, so a subclass can have one discount per
    // agreement; adding it a second time brings this message.
    gravaSemDuplicar(descontos, QStringLiteral("Esta Sub-Classe já foi cadastrada para este convênio!!!"));
    // Read again so that the new row shows the joined name and takes its place in the order by
    // name.
    descontos.parametro(QStringLiteral("CONVENIO"), convenio);
    descontos.abre();
}

// Does nothing without a row or while one is being edited; otherwise the row goes at once after
// the confirmation, without the agreement being saved.
void TConvenios::ExcluirDescontoClick()
{
    Consulta &descontos = *TBConvSecao;
    if (!descontos.aberta() || descontos.vazia() || descontos.editando())
        return;
    if (askYesNo(QStringLiteral("Confirma a exclusão?")))
        descontos.exclui();
}

// Toggles the current discount and saves it immediately. "Y" becomes "N", and whatever else the
// column holds becomes "Y".
void TConvenios::BloquearVendaClick()
{
    Consulta &descontos = *TBConvSecao;
    if (!descontos.aberta() || descontos.vazia())
        return;
    // A row already being edited is not put into editing again; its pending changes are saved
    // along with the toggle.
    if (!descontos.editando())
        descontos.edita();
    const bool bloqueada = fb::displayText(descontos.campo(QStringLiteral("BLOQUEADA"))) == QStringLiteral("Y");
    descontos.setCampo(QStringLiteral("BLOQUEADA"), bloqueada ? QStringLiteral("N") : QStringLiteral("Y"));
    try {
        descontos.grava();
    } catch (...) {
        // A failed saving must not leave the row in editing: atualizaDetalhes would then skip the
        // discounts, and the grid would keep those of another agreement. The error goes on to the
        // slot's guard.
        descontos.cancela();
        throw;
    }
}

void TConvenios::ImprimirClick()
{
    const fb::Row *linha = consulta().aberta() ? consulta().linhaAtual() : nullptr;
    const QString convenio = linha ? linha->string(colunas::TBConvenios::Nome).trimmed() : QString();
    // The grid may not have fetched all members yet, so the rest is read before the rows are
    // copied for printing. Without an agreement the name is blank.
    QConveniados->leTudo();
    imprime(listaConveniados(convenio, QConveniados->linhas()), GBTipoImpressao->matricial(), this,
            dm_.pastaPrograma());
}

} // namespace dolvero::retaguarda
