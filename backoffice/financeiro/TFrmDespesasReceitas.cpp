/*
 * Lists, filters and edits income and expense entries on top of FormularioCadastro. A change in a
 * filter control runs the constructor's refiltra lambda, which calls Filtra(); that gathers the
 * controls into a filter through filtro() and hands it, with the search text, to
 * FiltraDespesasReceitas. The flag filtrando_ keeps changes the form itself makes from starting
 * another read. The look-up queries are created with the form but opened in showEvent(), before
 * the search is. The registers opened from the buttons beside the look-ups go through
 * abreCadastro(), which renews the lists afterwards.
 */
#include "backoffice/financeiro/TFrmDespesasReceitas.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/EditData.h"
#include "common/janelas/GradeLeitura.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace dolvero::retaguarda {

const QString TFrmDespesasReceitas::MensagemSemLancamento = QStringLiteral("Selecione o Lançamento Financeiro!!!");

namespace {

// The order of the items is a contract: filtro() casts the combo's index straight to
// FiltroDespesasReceitas::Lancamentos. With "Receita" and "Receitas", index 1 reads "Somente as
// Receitas Realizadas" and index 3 "Nenhuma Receita", so an item moved or inserted here changes
// what the filter means.
QComboBox *escolhas(QWidget *dono, const QString &tipo, const QString &tipoPlural)
{
    auto *combo = new QComboBox(dono);
    combo->addItems({QStringLiteral("Todas as %1").arg(tipoPlural),
                     QStringLiteral("Somente as %1 Realizadas").arg(tipoPlural),
                     QStringLiteral("Somente as %1 Não Realizadas").arg(tipoPlural),
                     QStringLiteral("Nenhuma %1").arg(tipo)});
    return combo;
}


} // namespace

TFrmDespesasReceitas::TFrmDespesasReceitas(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBDespesasReceitas, parent)
    , dm_(dm)
    , contasApurar_(dm.cria(consultas::QContasApurar, *this))
    , contas_(dm.cria(consultas::QContasDestino, *this))
    , fornecedores_(dm.cria(consultas::QFornecedoresLista, *this))
    , lancamentos_(dm.cria(consultas::QLancamentosLista, *this))
{
    setObjectName(QStringLiteral("FrmDespesasReceitas"));
    setWindowTitle(QStringLiteral("Cadastro de Receitas e Despesas"));

    GrupoFiltro = new QGroupBox(QStringLiteral("Filtrar"), this);
    auto *filtros = new QFormLayout(GrupoFiltro);
    ComboReceitas = escolhas(GrupoFiltro, QStringLiteral("Receita"), QStringLiteral("Receitas"));
    ComboDespesas = escolhas(GrupoFiltro, QStringLiteral("Despesa"), QStringLiteral("Despesas"));
    filtros->addRow(QStringLiteral("Receitas"), ComboReceitas);
    filtros->addRow(QStringLiteral("Despesas"), ComboDespesas);
    GrupoPeriodo = new QGroupBox(QStringLiteral("Período de Apuração"), this);
    auto *periodo = new QFormLayout(GrupoPeriodo);
    ComboPeriodo = new QComboBox(GrupoPeriodo);
    // These items follow the order of FiltroDespesasReceitas::Periodo, since filtro() casts the
    // index to it and the handler below compares the index with SemPeriodo.
    ComboPeriodo->addItems({QStringLiteral("Sem Filtrar Período"), QStringLiteral("Com Data Prevista entre"),
                            QStringLiteral("Com Data Realizada entre")});
    auto *datas = new QWidget(GrupoPeriodo);
    auto *linhaDatas = new QHBoxLayout(datas);
    linhaDatas->setContentsMargins(0, 0, 0, 0);
    EditDataInicial = editData(datas);
    EditDataFinal = editData(datas);
    linhaDatas->addWidget(EditDataInicial);
    linhaDatas->addWidget(new QLabel(QStringLiteral("E"), datas));
    linhaDatas->addWidget(EditDataFinal);
    ComboContasApurar = new ListaConsulta(GrupoPeriodo);
    ComboContasApurar->fonte(contasApurar_, colunas::QContasApurar::Codigo, colunas::QContasApurar::Descricao);
    periodo->addRow(ComboPeriodo);
    periodo->addRow(datas);
    periodo->addRow(QStringLiteral("Contas a Apurar"), ComboContasApurar);
    auto *grupos = new QWidget(this);
    auto *linhaGrupos = new QHBoxLayout(grupos);
    linhaGrupos->setContentsMargins(0, 0, 0, 0);
    linhaGrupos->addWidget(GrupoFiltro);
    linhaGrupos->addWidget(GrupoPeriodo);
    adicionaAPesquisa(grupos);
    // The combo starts on its first item, "Sem Filtrar Período", and its signal is not connected
    // yet, so the dates have to be hidden by hand.
    datas->setVisible(false);

    montaPesquisa(QStringLiteral("Digite a descrição da receita ou despesa"), QStringLiteral("DESCRICAO"),
                  {{colunas::TBDespesasReceitas::DescContaDestino, QStringLiteral("Conta"), {}, 160},
                   {colunas::TBDespesasReceitas::Descricao, QStringLiteral("Descrição"), {}, 360},
                   {colunas::TBDespesasReceitas::Valor, QStringLiteral("Valor"), {}, 90},
                   {colunas::TBDespesasReceitas::Previsto, QStringLiteral("Previsto"), {}, 90},
                   {colunas::TBDespesasReceitas::Realizado, QStringLiteral("Realizado"), {}, 90}});
    pagina(u"Dados")
        .data(colunas::TBDespesasReceitas::Previsto, u"Previsto", &DBEditPrevisto)
        .texto(colunas::TBDespesasReceitas::Descricao, u"Descrição", &DBEditDescricao)
        .data(colunas::TBDespesasReceitas::Realizado, u"Realizado", &DBEditRealizado)
        .texto(colunas::TBDespesasReceitas::Documento, u"N° Documento", &DBEditDocumento)
        .texto(colunas::TBDespesasReceitas::Valor, u"Valor", &DBEditValor)
        .consulta(colunas::TBDespesasReceitas::ContaDestino, u"Conta Destino", contas_, colunas::QContasDestino::Codigo,
                  colunas::QContasDestino::Descricao, &DBLookupConta)
        .consulta(colunas::TBDespesasReceitas::Fornecedor, u"Fornecedor", fornecedores_,
                  colunas::QFornecedoresLista::Codigo, colunas::QFornecedoresLista::Nome, &DBLookupFornecedor)
        .consulta(colunas::TBDespesasReceitas::LancamentoFinanceiro, u"Lançamento Financeiro", lancamentos_,
                  colunas::QLancamentosLista::Codigo, colunas::QLancamentosLista::Nome, &DBLookupLancamento)
        .texto(colunas::TBDespesasReceitas::Observacao, u"Observação", &DBEditObservacao);
    // The look-ups exist only once the page above has stored their pointers, so the buttons can be
    // added only after it.
    BtnContas = botaoAoLado(DBLookupConta, QStringLiteral("BtnContas"));
    BtnFornecedores = botaoAoLado(DBLookupFornecedor, QStringLiteral("BtnFornecedores"));
    BtnLancamentos = botaoAoLado(DBLookupLancamento, QStringLiteral("BtnLancamentos"));
    connect(BtnContas, &QPushButton::clicked, this, [this] {
        // Accounts fill two lists, the entry's own account and the account filter, so both are
        // read again after the register closes.
        abreCadastro(QStringLiteral("TFrmContasFinanceiras"), {&contas_, &contasApurar_}, DBLookupConta);
    });
    connect(BtnFornecedores, &QPushButton::clicked, this,
            [this] { abreCadastro(QStringLiteral("TFornecedor"), {&fornecedores_}, DBLookupFornecedor); });
    connect(BtnLancamentos, &QPushButton::clicked, this, [this] {
        abreCadastro(QStringLiteral("TLancamentosFinanceiros"), {&lancamentos_}, DBLookupLancamento);
    });

    // Shared by all the filter controls. It takes no arguments, which Qt accepts for signals that
    // carry an index or a date. Changes made while filtrando_ is set are ignored, and the list is
    // read again only if resolvePendencia() returns true.
    const auto refiltra = [this] {
        if (!filtrando_ && resolvePendencia())
            Filtra();
    };
    connect(ComboReceitas, &QComboBox::currentIndexChanged, this, refiltra);
    connect(ComboDespesas, &QComboBox::currentIndexChanged, this, refiltra);
    // The row of dates is a local widget without a member, hence the capture. Its visibility
    // follows the choice even when refiltra decides not to read the list.
    connect(ComboPeriodo, &QComboBox::currentIndexChanged, this, [this, datas, refiltra](int escolha) {
        datas->setVisible(escolha != FiltroDespesasReceitas::SemPeriodo);
        refiltra();
    });
    connect(ComboContasApurar, &QComboBox::currentIndexChanged, this, refiltra);
    connect(EditDataInicial, &QDateEdit::dateChanged, this, refiltra);
    connect(EditDataFinal, &QDateEdit::dateChanged, this, refiltra);
    // The filters wait while an entry is being written.
    connect(&consulta(), &Consulta::estadoMudou, this, [this] {
        // Worked out again at each change of state, so the groups come back by themselves once the
        // entry is saved or cancelled.
        const bool livre = !consulta().editando();
        GrupoFiltro->setEnabled(livre);
        GrupoPeriodo->setEnabled(livre);
    });
    // What a saved entry shows from its account, supplier and ledger item.
    consulta().AfterPost = [](Consulta &lancamentos) { lancamentos.atualiza(); };
    // The search opens within the filter.
    consulta().setWhere(WhereDespesasReceitas(filtro()));
    mostraTodasAsColunas(*DBGrid1);
    resize(820, 640);
}

// Puts a "..." button beside a look-up already placed on a page. A new row takes the look-up's
// place in the page's layout, then receives the look-up and the button. The look-up's parent must
// have a layout.
QPushButton *TFrmDespesasReceitas::botaoAoLado(QWidget *lista, const QString &nome)
{
    QWidget *pagina = lista->parentWidget();
    auto *linha = new QWidget(pagina);
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    // This comes before the look-up changes parent: once moved into the row, it would no longer be
    // found in the page's layout and the row would have no place to go.
    pagina->layout()->replaceWidget(lista, linha);
    lista->setParent(linha);
    // The stretch of 1 gives the look-up all the width that the fixed 32 pixels of the button
    // leave.
    layout->addWidget(lista, 1);
    auto *botao = new QPushButton(QStringLiteral("..."), linha);
    botao->setObjectName(nome);
    // Without focus the button is skipped by Tab, which goes from the look-up to the next field,
    // and a click does not take the focus for the button.
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setFixedWidth(32);
    layout->addWidget(botao);
    return botao;
}

void TFrmDespesasReceitas::abreCadastro(const QString &classe, std::initializer_list<Consulta *> listas, QWidget *foco)
{
    // The call is modal, so the lines below run after the register has closed and see what was
    // changed in it.
    ChamaFormulario(classe, ModoFormulario::Modal, this);
    // A list that is not open yet is passed over, as it has no rows to renew; showEvent() opens
    // it.
    for (Consulta *lista : listas)
        if (lista->aberta())
            lista->atualiza();
    foco->setFocus();
}

FiltroDespesasReceitas TFrmDespesasReceitas::filtro() const
{
    FiltroDespesasReceitas f;
    // These three casts depend on the item order set in escolhas() and in the constructor.
    f.receitas = FiltroDespesasReceitas::Lancamentos(ComboReceitas->currentIndex());
    f.despesas = FiltroDespesasReceitas::Lancamentos(ComboDespesas->currentIndex());
    f.periodo = FiltroDespesasReceitas::Periodo(ComboPeriodo->currentIndex());
    f.de = EditDataInicial->date();
    f.ate = EditDataFinal->date();
    // A value that is null or cannot be read as an integer becomes -1, the same value showEvent()
    // selects when the form first appears, so both cases filter alike.
    f.conta = fb::toInteger(ComboContasApurar->valor()).value_or(-1);
    return f;
}

void TFrmDespesasReceitas::Filtra()
{
    // Raised during the read so that a control changed by it does not enter Filtra() again through
    // refiltra.
    filtrando_ = true;
    FiltraDespesasReceitas(dm_, consulta(), filtro(), EditPesquisa->text());
    filtrando_ = false;
}

void TFrmDespesasReceitas::showEvent(QShowEvent *event)
{
    // The state of contasApurar_ serves as the mark of the first showing: while it is open, hiding
    // and showing the form again keeps the lists and the chosen filters.
    if (!contasApurar_.aberta()) {
        for (Consulta *lista : {&contasApurar_, &contas_, &fornecedores_, &lancamentos_})
            lista->abre();
        // Selecting the starting account changes the combo's index, which would run refiltra
        // before the search is open. The flag holds that back, and abrePesquisa() then does the
        // first read.
        filtrando_ = true;
        ComboContasApurar->mostraValor(fb::Value(std::int64_t(-1)));
        filtrando_ = false;
        abrePesquisa();
    }
    FormularioCadastro::showEvent(event);
}

QWidget *TFrmDespesasReceitas::primeiroCampo()
{
    // The page begins with the planned date, but the description is the field given as the first
    // one.
    return DBEditDescricao;
}

// The ledger item is the one field checked here; an entry without account or supplier passes this
// method.
void TFrmDespesasReceitas::valida()
{
    // An entry is listed by the kind of its ledger item: one without it
    // could never be found again.
    if (fb::isNull(consulta().campo(colunas::TBDespesasReceitas::LancamentoFinanceiro)))
        recusa(DBLookupLancamento, MensagemSemLancamento);
}

} // namespace dolvero::retaguarda
