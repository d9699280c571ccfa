/*
 * Edits two stores in one window: columns of the company row and four keys of this computer's
 * configuration file. Checkboxes and texts of the row go through VinculoCampo, the two radio
 * groups through escolheu and mostraEscolhas, and the local fields are filled by FormCreate and
 * written by BtnGravaClick. Since a local change does not put the row in edit, the enabled state
 * of the buttons is the shared mark of pending work: the signal handlers set it, saving and
 * FormCreate clear it, and alteracoesPendentes reads it when the window closes.
 */
#include "backoffice/configuracoes/TConfigSistema.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/configuracao/IniFile.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TConfigSistema::PreenchaCampos =
    QStringLiteral("É obrigatório que você preencha os campos com marcados com asterisco(*)!!!");

namespace {

QCheckBox *caixa(QWidget &pai, const char *nome, const QString &texto)
{
    auto *box = new QCheckBox(texto, &pai);
    box->setObjectName(QLatin1String(nome));
    return box;
}

QLineEdit *edit(QWidget &pai, const char *nome, int tamanho)
{
    auto *linha = new QLineEdit(&pai);
    linha->setObjectName(QLatin1String(nome));
    linha->setMaxLength(tamanho);
    return linha;
}

QButtonGroup *grupo(QGroupBox &caixa, const char *nome, const QStringList &itens)
{
    auto *botoes = new QButtonGroup(&caixa);
    botoes->setObjectName(QLatin1String(nome));
    auto *layout = new QVBoxLayout(&caixa);
    // The position in the list becomes the button id, the number that marca looks for and
    // idClicked reports.
    for (int i = 0; i < itens.size(); ++i) {
        auto *radio = new QRadioButton(itens[i], &caixa);
        radio->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
        botoes->addButton(radio, i);
        layout->addWidget(radio);
    }
    return botoes;
}

// Checks the button with the given id and clears the others. Ids start at 0, so -1 matches none
// and leaves the group blank, as does a number beyond the last button. An exclusive group would
// not let its checked button be cleared, hence the switch off and on again.
void marca(QButtonGroup &grupo, int id)
{
    // A group shows no choice when the row holds none.
    grupo.setExclusive(false);
    for (QAbstractButton *botao : grupo.buttons())
        botao->setChecked(grupo.id(botao) == id);
    grupo.setExclusive(true);
}

} // namespace

TConfigSistema::TConfigSistema(TDatacliente &dm, QWidget *parent)
    : FormularioPadrao(dm, QStringLiteral("ConfigSistema"), QStringLiteral("Configurações do Sistema"), parent)
{
    // The order matters: montaTela makes the widgets the other two use, and FormCreate ends by
    // disabling the buttons, so nothing raised during the set-up counts as a pending change.
    montaTela();
    ligaEventos();
    FormCreate();
    new AvancaComEnter(*this);
}

TConfigSistema::~TConfigSistema() = default;

void TConfigSistema::montaTela()
{
    Consulta &padrao = TBPadrao;

    auto *local = new QGroupBox(QStringLiteral("Configuração Local"), this);
    CBImprimeMatricial = caixa(*local, "CBImprimeMatricial", QStringLiteral("Computador ligado a Impressora matricial"));
    EdtPortaMatricial = edit(*local, "EdtPortaMatricial", 60);
    CBLeitorSerial = caixa(*local, "CBLeitorSerial", QStringLiteral("Computador ligado a um leitor serial"));
    EdtPortaLeitorSerial = edit(*local, "EdtPortaLeitorSerial", 60);
    auto *gradeLocal = new QGridLayout(local);
    gradeLocal->addWidget(CBImprimeMatricial, 0, 0);
    gradeLocal->addWidget(EdtPortaMatricial, 0, 1);
    gradeLocal->addWidget(CBLeitorSerial, 1, 0);
    gradeLocal->addWidget(EdtPortaLeitorSerial, 1, 1);

    DBEDiretorioFotos = edit(*this, "DBEDiretorioFotos", 255);
    VinculoCampo::liga(padrao, QStringLiteral("DIRETORIOFOTOS"), *DBEDiretorioFotos);

    const auto opcao = [&](const char *nome, const char *coluna, const QString &texto) {
        QCheckBox *box = caixa(*this, nome, texto);
        VinculoCampo::liga(padrao, QLatin1String(coluna), *box);
        return box;
    };
    DBCBExcluiClientesConvenio = opcao("DBCBExcluiClientesConvenio", "EXCLUICLIENTESCONVENIO",
                                       QStringLiteral("Excluir clientes conveniados quando o convênio for excluído"));
    DBCBBloqNovosMed = opcao("DBCBBloqNovosMed", "BLOQNOVOSMEDATUALIZAPRECO",
                             QStringLiteral("Não incluir novos medicamentos durante a atualização de preços"));
    DBCBNaoAtualizaLaboratorio =
        opcao("DBCBNaoAtualizaLaboratorio", "NAOATUALIZALABORATORIO",
              QStringLiteral("Não cadastrar ou alterar laboratórios na atualização de preços"));
    DBCBDescontoPesagem = opcao(
        "DBCBDescontoPesagem", "EXIBEDESCONTOPRODUTOPESAGEM",
        QStringLiteral("Enviar preço normal para balança e calcular desconto promocional no PONTO DE VENDA"));
    DBCBNaoExibeDesconto = caixa(*this, "DBCBNaoExibeDesconto",
                                 QStringLiteral("Não exibir o desconto promocional do produto no PONTO DE VENDA"));
    // The label says not to show the discount while the column says to show it, so this box is
    // given its own pair of values, 'N' and 'Y', instead of the default pair the opcao boxes use.
    VinculoCampo::liga(padrao, QStringLiteral("EXIBEDESCONTOPRODUTO"), *DBCBNaoExibeDesconto, QStringLiteral("N"),
                       QStringLiteral("Y"));
    DBCBSelecionaVendedor = opcao("DBCBSelecionaVendedor", "SELECIONAVENDEDOR",
                                  QStringLiteral("Selecionar Vendedor a cada venda concluída"));
    DBCBBloqueiaEstoqueNegativo = opcao("DBCBBloqueiaEstoqueNegativo", "BLOQUEIAESTOQUENEGATIVO",
                                        QStringLiteral("Bloquear ocorrência de estoque negativo"));
    DBCBSenhaCaixa = opcao("DBCBSenhaCaixa", "PEDIRSENHACAIXA",
                           QStringLiteral("Pedir Senha Gerente para visualizar a Apuração do Caixa"));
    DBCBSenhaCancPreVenda = opcao("DBCBSenhaCancPreVenda", "PEDIRSENHACANCPREVENDA",
                                  QStringLiteral("Pedir Senha-Gerente para cancelar Pré-Vendas"));
    DBCBBloqueiaPreVendaCaixa = opcao("DBCBBloqueiaPreVendaCaixa", "BLOQUEIAPREVENDACAIXA",
                                      QStringLiteral("Desabilitar Pré-Venda no Computador do Caixa"));

    auto *comprovantes = new QGroupBox(QStringLiteral("Comprovantes de Venda a Prazo no ECF"), this);
    // The id is stored as it is in NUMEROCOMPROVANTESECF, so the third text, the simple receipt in
    // two copies, is the number 2. Inserting or reordering texts would change what saved rows
    // mean.
    DBRGComprovantes = grupo(*comprovantes, "DBRGComprovantes",
                             {QStringLiteral("Não imprimir comprovante de compra"),
                              QStringLiteral("Imprimir comprovante simples em 1 via"),
                              QStringLiteral("Imprimir comprovante simples em 2 vias"),
                              QStringLiteral("Imprimir cópia do cupom para controle interno")});
    auto *pesquisa = new QGroupBox(QStringLiteral("Modo de Pesquisa"), this);
    // Of these two ids, 1 is kept as 'Y' in ENTERPARAPESQUISAR and 0 as 'N'.
    DBRGModoPesquisa = grupo(*pesquisa, "DBRGModoPesquisa",
                             {QStringLiteral("Pesquisar no início do texto"),
                              QStringLiteral("Pesquisar em qualquer parte do texto")});

    auto *farmacia = new QGroupBox(QStringLiteral("Farmácia Popular"), this);
    DBELoginFarmaciaPopular = edit(*farmacia, "DBELoginFarmaciaPopular", 60);
    DBESenhaFarmaciaPopular = edit(*farmacia, "DBESenhaFarmaciaPopular", 60);
    DBESenhaFarmaciaPopular->setEchoMode(QLineEdit::Password);
    VinculoCampo::liga(padrao, QStringLiteral("LOGINFARMACIAPOPULAR"), *DBELoginFarmaciaPopular);
    VinculoCampo::liga(padrao, QStringLiteral("SENHAFARMACIAPOPULAR"), *DBESenhaFarmaciaPopular);
    auto *formFarmacia = new QFormLayout(farmacia);
    formFarmacia->addRow(QStringLiteral("Login"), DBELoginFarmaciaPopular);
    formFarmacia->addRow(QStringLiteral("Senha"), DBESenhaFarmaciaPopular);

    auto *fotos = new QFormLayout;
    fotos->addRow(QStringLiteral("Diretório de Fotos"), DBEDiretorioFotos);
    auto *opcoes = new QVBoxLayout;
    for (QCheckBox *box : {DBCBExcluiClientesConvenio, DBCBBloqNovosMed, DBCBNaoAtualizaLaboratorio,
                           DBCBDescontoPesagem, DBCBNaoExibeDesconto, DBCBSelecionaVendedor,
                           DBCBBloqueiaEstoqueNegativo, DBCBSenhaCaixa, DBCBSenhaCancPreVenda,
                           DBCBBloqueiaPreVendaCaixa})
        opcoes->addWidget(box);
    auto *grupos = new QHBoxLayout;
    grupos->addWidget(comprovantes);
    grupos->addWidget(pesquisa);
    grupos->addWidget(farmacia);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(local);
    layout->addLayout(fotos);
    layout->addLayout(opcoes);
    layout->addLayout(grupos);
    layout->addLayout(linhaDosBotoes());
}

void TConfigSistema::ligaEventos()
{
    Consulta &padrao = TBPadrao;
    // A change of the row enables the buttons; so does a change of a key of
    // this computer.
    connect(&padrao, &Consulta::estadoMudou, this, safeSlot(this, [this] {
                // Enables only. Posting the row ends its edit before the keys of this computer are
                // written, so disabling here would lose the mark of changes still to be saved;
                // BtnGravaClick and FormCreate disable the buttons at their end.
                if (TBPadrao.editando())
                    habilitaBotoes(true);
            }));
    // The radio groups have no link to a column, so they are painted anew whenever the row reports
    // a change of data.
    connect(&padrao, &Consulta::dadosMudaram, this, safeSlot(this, [this] { mostraEscolhas(); }));
    // clicked, unlike toggled, is not raised by setChecked, so loading the file in FormCreate does
    // not pass for a change by the user. The same holds below for textEdited, which setText does
    // not raise.
    for (QCheckBox *box : {CBImprimeMatricial, CBLeitorSerial})
        connect(box, &QCheckBox::clicked, this, safeSlot(this, [this] {
                    habilitaPortas();
                    habilitaBotoes(true);
                }));
    for (QLineEdit *porta : {EdtPortaMatricial, EdtPortaLeitorSerial})
        connect(porta, &QLineEdit::textEdited, this, safeSlot(this, [this] { habilitaBotoes(true); }));
    connect(DBRGComprovantes, &QButtonGroup::idClicked, this, safeSlot(this, [this](int id) {
                escolheu(QStringLiteral("NUMEROCOMPROVANTESECF"), std::int64_t(id));
            }));
    connect(DBRGModoPesquisa, &QButtonGroup::idClicked, this, safeSlot(this, [this](int id) {
                escolheu(QStringLiteral("ENTERPARAPESQUISAR"), id == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
            }));
}

// Brings the window back to what is stored, both on opening and after a cancel. No loaded key is
// kept in a member, so a cancel loads them again through a new DolveroConfig. habilitaPortas has
// to be called here because setChecked does not raise the click that otherwise runs it.
void TConfigSistema::FormCreate()
{
    const DolveroConfig ini = DolveroConfig(dm_.pastaPrograma()).snapshot();
    CBImprimeMatricial->setChecked(ini.imprimeMatricial());
    EdtPortaMatricial->setText(ini.portaMatricial());
    CBLeitorSerial->setChecked(ini.leitorSerial());
    EdtPortaLeitorSerial->setText(ini.portaLeitorSerial(DolveroConfig::Program::BackOffice));
    habilitaPortas();
    mostraEscolhas();
    habilitaBotoes(false);
}

// A port can be typed only while its box is ticked. Unticking keeps the text, and BtnGravaClick
// writes it all the same, so the port is not lost while the device is switched off.
void TConfigSistema::habilitaPortas()
{
    EdtPortaMatricial->setEnabled(CBImprimeMatricial->isChecked());
    EdtPortaLeitorSerial->setEnabled(CBLeitorSerial->isChecked());
}

// The base looks only at whether the row is in edit, which would miss a changed port or local box.
// Code that enables or disables BtnGrava therefore also changes what closing asks about.
bool TConfigSistema::alteracoesPendentes() const
{
    return BtnGrava->isEnabled();
}

void TConfigSistema::mostraEscolhas()
{
    const Consulta &padrao = TBPadrao;
    const std::optional<std::int64_t> comprovantes = fb::toInteger(padrao.campo(QStringLiteral("NUMEROCOMPROVANTESECF")));
    marca(*DBRGComprovantes, comprovantes ? int(*comprovantes) : -1);
    const QString modo = fb::toText(padrao.campo(QStringLiteral("ENTERPARAPESQUISAR"))).value_or(QString());
    marca(*DBRGModoPesquisa, modo == QLatin1String("Y") ? 1 : modo == QLatin1String("N") ? 0 : -1);
}

// Does for the radio groups what a link does for the other fields: the first pick opens the edit,
// and a later one, in either group, joins the edit already open.
void TConfigSistema::escolheu(const QString &coluna, const fb::Value &valor)
{
    Consulta &padrao = TBPadrao;
    if (!padrao.editando())
        padrao.edita();
    padrao.setCampo(coluna, valor);
}

// When only local keys changed, the row is not in edit and its post is skipped. A false result
// makes reject keep the window open.
bool TConfigSistema::BtnGravaClick()
{
    // The company row first: when the database refuses it (the refusal has
    // been shown), this computer's keys stay in the file as they were and
    // the form keeps every change for another try.
    if (TBPadrao.editando() && !TBPadrao.grava())
        return false;
    // Then the four keys in one rewrite of the file.
    IniFile(DolveroConfig(dm_.pastaPrograma()).file().path())
        .writeStrings(DolveroConfig::Section,
                      {{QStringLiteral("ImprimeMatricial"), IniFile::valueText(CBImprimeMatricial->isChecked())},
                       {QStringLiteral("PortaMatricial"), EdtPortaMatricial->text()},
                       {QStringLiteral("LeitorSerial"), IniFile::valueText(CBLeitorSerial->isChecked())},
                       {QStringLiteral("PortaLeitorSerial"), EdtPortaLeitorSerial->text()}});
    // Comes after both stores are written. If writing the file throws, the buttons stay enabled,
    // and the next try finds the row already posted and writes the keys alone.
    habilitaBotoes(false);
    return true;
}

void TConfigSistema::BtnCancelaClick()
{
    // The row goes back first, because FormCreate paints the radio groups from it.
    TBPadrao.cancela();
    // The keys of this computer show again as the file keeps them.
    FormCreate();
}

bool TConfigSistema::podeFechar()
{
    // Without a current company row the window stays open, since reject closes only on true.
    if (TBPadrao.linhaAtual())
        return true;
    showNotice(PreenchaCampos);
    return false;
}

} // namespace dolvero::retaguarda
