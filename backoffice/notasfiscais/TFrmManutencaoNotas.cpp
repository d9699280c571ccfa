/*
 * Finds registered invoices by period and optional key, shows the current one in bound controls,
 * and saves, cancels or deletes it. TBAltNota is the shared centre: the grid and the bindings in
 * vinculos_ work on its current row, and its signals refresh the model list and the buttons. Typed
 * values must be handed to that row before they are checked or added up, so both the total and the
 * save begin by delivering each binding. Searching and closing first settle pending changes
 * through the same save and cancel methods as the buttons. TBVerificaNota is opened only for a
 * moment during a save, to look for another invoice with the same document and number.
 */
#include "backoffice/notasfiscais/TFrmManutencaoNotas.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
#include "backoffice/notasfiscais/RegrasNota.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/cadastro/AlteracoesPendentes.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/documentos/InscricaoEstadual.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Clock.h"
#include "common/texto/BackOfficeText.h"
#include "common/texto/TextLayout.h"
#include "common/texto/FormatoData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TFrmManutencaoNotas::DataInvalida = QStringLiteral("Data Inválida!!!");
const QString TFrmManutencaoNotas::ConfirmaExclusao = QStringLiteral("Confirma a exclusão???");

namespace {

const QString Valor = QStringLiteral("0.00");
// The first condition of each search. A key condition is appended with AND, so this line must stay
// first.
const QString WherePeriodo = QStringLiteral("WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL");

// A null column counts as zero, so an invoice without a freight value, for example, passes the
// negative check and adds nothing to the total.
Money dinheiro(const Consulta &c, const char *coluna)
{
    return fb::toMoney(c.campo(QLatin1String(coluna))).value_or(Money());
}

} // namespace

// The order matters: controls first, then their bindings, then the event filter and the signal
// connections, and only then the query is opened. The explicit mostraNota and estadoBotoes at the
// end set the first state of the screen.
TFrmManutencaoNotas::TFrmManutencaoNotas(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , TBAltNota(dm.cria(consultas::TBAltNota, *this))
    , TBVerificaNota(dm.cria(consultas::TBVerificaNota, *this))
    , dm_(dm)
{
    setObjectName(QStringLiteral("FrmManutencaoNotas"));
    setWindowTitle(QStringLiteral("Manutenção de Notas Fiscais"));

    auto *pesquisa = new QGroupBox(QStringLiteral("Período de Apuração"), this);
    MaskEdit1 = campoData(pesquisa, QStringLiteral("MaskEdit1"));
    MaskEdit2 = campoData(pesquisa, QStringLiteral("MaskEdit2"));
    RBTodas = new QRadioButton(QStringLiteral("Todas as Notas Fiscais"), pesquisa);
    RBCnpj = new QRadioButton(QStringLiteral("Somente Notas com o CNPJ"), pesquisa);
    RBInscricao = new QRadioButton(QStringLiteral("Somente Notas com a Insc.Estadual"), pesquisa);
    RBNumero = new QRadioButton(QStringLiteral("Somente a Nota Fiscal número"), pesquisa);
    RBTodas->setChecked(true);
    // A button group is exclusive, so one search choice is in force at a time. Its click signal
    // comes from the user's clicks, not from setChecked.
    auto *chaves = new QButtonGroup(this);
    for (QRadioButton *r : {RBTodas, RBCnpj, RBInscricao, RBNumero})
        chaves->addButton(r);
    EditChave = new QLineEdit(pesquisa);
    EditChave->setObjectName(QStringLiteral("EditChave"));
    EditChave->hide();
    BtnPesquisa = botao(pesquisa, QStringLiteral("BtnPesquisa"), QStringLiteral("Executar a Pesquisa"));
    auto *linhaPesquisa = new QGridLayout(pesquisa);
    linhaPesquisa->addWidget(new QLabel(QStringLiteral("De"), pesquisa), 0, 0);
    linhaPesquisa->addWidget(MaskEdit1, 0, 1);
    linhaPesquisa->addWidget(new QLabel(QStringLiteral("até"), pesquisa), 0, 2);
    linhaPesquisa->addWidget(MaskEdit2, 0, 3);
    linhaPesquisa->addWidget(RBTodas, 1, 0, 1, 2);
    linhaPesquisa->addWidget(RBCnpj, 1, 2, 1, 2);
    linhaPesquisa->addWidget(RBInscricao, 2, 0, 1, 2);
    linhaPesquisa->addWidget(RBNumero, 2, 2, 1, 2);
    linhaPesquisa->addWidget(EditChave, 3, 0, 1, 3);
    linhaPesquisa->addWidget(BtnPesquisa, 3, 3);

    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    auto *notas = new ModeloConsulta(TBAltNota,
                                     {{QStringLiteral("DATA"), QStringLiteral("Ent/Saída"), QStringLiteral("DD/MM/YYYY"), 80},
                                      {QStringLiteral("DATAEMISSAO"), QStringLiteral("Emissão"), QStringLiteral("DD/MM/YYYY"), 80},
                                      {QStringLiteral("CPFCNPJ"), QStringLiteral("CPF/CNPJ"), {}, 140},
                                      {QStringLiteral("NOME"), QStringLiteral("Empresa"), {}, 240},
                                      {QStringLiteral("TOTALGERALNOTA"), QStringLiteral("Vl.da Nota"), QStringLiteral("R$ 0.00"), 100},
                                      {QStringLiteral("NUMERONOTAFISCAL"), QStringLiteral("Número"), {}, 70}},
                                     IB_Grid1);
    notas->acompanha(*IB_Grid1);

    auto *dados = new QGroupBox(QStringLiteral("Dados da Nota Fiscal"), this);
    auto *grade = new QGridLayout(dados);
    int posicao = 0;
    // Places a label above its control, six pairs to a line, each line of pairs taking two grid
    // rows. Position 7 gives rows 2 and 3, column 1.
    const auto campo = [&](const QString &rotulo, QWidget *controle) {
        auto *r = new QLabel(rotulo, dados);
        r->setBuddy(controle);
        grade->addWidget(r, (posicao / 6) * 2, posicao % 6);
        grade->addWidget(controle, (posicao / 6) * 2 + 1, posicao % 6);
        ++posicao;
    };
    const auto texto = [&](const char *nome, int tamanho) {
        auto *e = new QLineEdit(dados);
        e->setObjectName(QLatin1String(nome));
        // Zero means no limit of its own. Passing it to setMaxLength would let nothing be typed.
        if (tamanho)
            e->setMaxLength(tamanho);
        return e;
    };
    EditData = texto("EditData", 0);
    EditEmissao = texto("EditEmissao", 0);
    EditCpfCnpj = texto("EditCpfCnpj", 18);
    EditSerie = texto("EditSerie", 3);
    EditSubserie = texto("EditSubserie", 2);
    // Nine digits at most give 999999999, which still fits an int.
    EditNumero = texto("EditNumero", 9);
    EditInscricao = texto("EditInscricao", 25);
    EditEmpresa = texto("EditEmpresa", 60);
    ComboModelo = new QComboBox(dados);
    ComboModelo->setObjectName(QStringLiteral("ComboModelo"));
    EditEstado = texto("EditEstado", 2);
    CBCancelada = new QCheckBox(QStringLiteral("CANCELADA"), dados);
    CBCancelada->setObjectName(QStringLiteral("CBCancelada"));
    // Dots, slashes and hyphens cannot be typed in these two edits. A validator does not undo text
    // set by the program, so a formatted value can still be shown.
    const QRegularExpression semPontuacao(QStringLiteral("[^./-]*"));
    EditCpfCnpj->setValidator(new QRegularExpressionValidator(semPontuacao, EditCpfCnpj));
    EditInscricao->setValidator(new QRegularExpressionValidator(semPontuacao, EditInscricao));
    HHFBaseICMS = texto("HHFBaseICMS", 0);
    HHFValorICMS = texto("HHFValorICMS", 0);
    HHFBaseICMSST = texto("HHFBaseICMSST", 0);
    HHFValorICMSST = texto("HHFValorICMSST", 0);
    HHFFrete = texto("HHFFrete", 0);
    HHFSeguro = texto("HHFSeguro", 0);
    HHFOutros = texto("HHFOutros", 0);
    HHFDesconto = texto("HHFDesconto", 0);
    HHFTotalProdutos = texto("HHFTotalProdutos", 0);
    HHFTotalIPI = texto("HHFTotalIPI", 0);
    HHFTotalNota = texto("HHFTotalNota", 0);
    // These totals are not typed. The products and IPI totals stay as read from the invoice, and
    // the invoice total is worked out by CalculaTotal. Without focus they are also left out of the
    // Tab order.
    for (QLineEdit *somenteLeitura : {HHFTotalProdutos, HHFTotalIPI, HHFTotalNota}) {
        somenteLeitura->setReadOnly(true);
        somenteLeitura->setFocusPolicy(Qt::NoFocus);
    }
    campo(QStringLiteral("Ent/Saída"), EditData);
    campo(QStringLiteral("Emissão"), EditEmissao);
    campo(QStringLiteral("CPF/CNPJ"), EditCpfCnpj);
    campo(QStringLiteral("Série"), EditSerie);
    campo(QStringLiteral("Subsérie"), EditSubserie);
    campo(QStringLiteral("Número"), EditNumero);
    campo(QStringLiteral("Insc.Estadual"), EditInscricao);
    campo(QStringLiteral("Empresa"), EditEmpresa);
    campo(QStringLiteral("Modelo"), ComboModelo);
    campo(QStringLiteral("Estado"), EditEstado);
    // The check box carries its own text, so it skips the helper and sits on the control row:
    // position 10 gives row 3, column 4.
    grade->addWidget(CBCancelada, (posicao / 6) * 2 + 1, posicao % 6);
    // The two steps move from position 10 to 12, leaving one cell empty, so the money values start
    // on a new line at row 4, column 0.
    ++posicao;
    ++posicao;
    campo(QStringLiteral("Base Calc. ICMS"), HHFBaseICMS);
    campo(QStringLiteral("Valor ICMS"), HHFValorICMS);
    campo(QStringLiteral("Base Calc ICMS ST"), HHFBaseICMSST);
    campo(QStringLiteral("Valor ICMS ST"), HHFValorICMSST);
    campo(QStringLiteral("Frete"), HHFFrete);
    campo(QStringLiteral("Seguro"), HHFSeguro);
    campo(QStringLiteral("Outras Desp."), HHFOutros);
    campo(QStringLiteral("Desc.na Nota"), HHFDesconto);
    campo(QStringLiteral("Total Produtos"), HHFTotalProdutos);
    campo(QStringLiteral("Total do IPI"), HHFTotalIPI);
    campo(QStringLiteral("Total da Nota"), HHFTotalNota);

    BtnGrava = botao(this, QStringLiteral("BtnGrava"), QStringLiteral("Grava"));
    BtnCancela = botao(this, QStringLiteral("BtnCancela"), QStringLiteral("Cancela"));
    BtnExclui = botao(this, QStringLiteral("BtnExclui"), QStringLiteral("Exclui"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnGrava);
    botoes->addWidget(BtnCancela);
    botoes->addWidget(BtnExclui);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pesquisa);
    layout->addWidget(IB_Grid1, 1);
    layout->addWidget(dados);
    layout->addLayout(botoes);
    resize(900, 640);

    // The bindings are made before this form installs its event filter. Qt calls the filter
    // installed last first, so this form sees a focus change before any filter a binding has put
    // on the same control.
    const std::pair<QLineEdit *, const char *> ligados[] = {
        {EditData, "DATA"}, {EditEmissao, "DATAEMISSAO"}, {EditCpfCnpj, "CPFCNPJ"},
        {EditSerie, "SERIENOTAFISCAL"}, {EditSubserie, "SUBSERIENOTAFISCAL"}, {EditNumero, "NUMERONOTAFISCAL"},
        {EditInscricao, "INSCRICAOESTADUAL"}, {EditEmpresa, "NOME"}, {EditEstado, "ESTADO"}};
    for (const auto &[edit, coluna] : ligados)
        vinculos_.push_back(VinculoCampo::liga(TBAltNota, QLatin1String(coluna), *edit));
    const std::pair<QLineEdit *, const char *> valores[] = {
        {HHFBaseICMS, "BASECALCULOICMSNOTA"}, {HHFValorICMS, "VALORICMSNOTA"},
        {HHFBaseICMSST, "BASECALCULOICMSSTNOTA"}, {HHFValorICMSST, "VALORICMSSTNOTA"},
        {HHFFrete, "FRETENOTA"}, {HHFSeguro, "SEGUROSNOTA"}, {HHFOutros, "OUTROSNOTA"},
        {HHFDesconto, "DESCONTONOTA"}, {HHFTotalProdutos, "TOTALPRODUTOSNOTA"},
        {HHFTotalIPI, "VALORIPINOTA"}, {HHFTotalNota, "TOTALGERALNOTA"}};
    // Money columns are bound with a two-decimal format, unlike the text and date columns above. A
    // new money edit must be added here too, or CalculaTotal would not see what is typed in it.
    for (const auto &[edit, coluna] : valores)
        vinculos_.push_back(VinculoCampo::liga(TBAltNota, QLatin1String(coluna), *edit, Valor));
    vinculos_.push_back(VinculoCampo::liga(TBAltNota, QStringLiteral("MODELONOTAFISCAL"), *ComboModelo));
    vinculos_.push_back(VinculoCampo::liga(TBAltNota, QStringLiteral("CANCELADO"), *CBCancelada));

    // The document is reformatted when left, before its binding hands it over.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QTableView *>(w)
            || qobject_cast<QCheckBox *>(w))
            w->installEventFilter(this);

    connect(chaves, &QButtonGroup::buttonClicked, this, safeSlot(this, [this] { EscolheChave(); }));
    connect(BtnPesquisa, &QPushButton::clicked, this, safeSlot(this, [this] { BtnPesquisaClick(); }));
    connect(BtnGrava, &QPushButton::clicked, this, safeSlot(this, [this] { BtnGravaClick(); }));
    connect(BtnCancela, &QPushButton::clicked, this, safeSlot(this, [this] { BtnCancelaClick(); }));
    connect(BtnExclui, &QPushButton::clicked, this, safeSlot(this, [this] { BtnExcluiClick(); }));
    connect(&TBAltNota, &Consulta::posicaoMudou, this, safeSlot(this, [this] { mostraNota(); }));
    // The registration is remembered as editing starts, before a new one is typed. BtnGravaClick
    // compares against it to tell whether the user changed it.
    connect(&TBAltNota, &Consulta::estadoMudou, this, safeSlot(this, [this](Consulta::Estado estado) {
                if (estado == Consulta::Estado::Edicao)
                    inscricaoLida_ = TBAltNota.linhaAtual()->string(QStringLiteral("INSCRICAOESTADUAL"));
                estadoBotoes();
            }));
    connect(&TBAltNota, &Consulta::linhasRelidas, this, safeSlot(this, [this] { mostraNota(); }));

    // The edits show today's date in the same format that BtnPesquisaClick uses to read them.
    const QString hoje = Clock::today().toString(FormatoData);
    MaskEdit1->setText(hoje);
    MaskEdit2->setText(hoje);
    TBAltNota.parametro(QStringLiteral("DATAINICIAL"), Clock::today());
    // The end is one day before the start, so BETWEEN matches nothing and the window opens with an
    // empty list. With today as the 10th, the condition asks for dates from the 10th to the 9th.
    TBAltNota.parametro(QStringLiteral("DATAFINAL"), Clock::today().addDays(-1));
    TBAltNota.abre();
    mostraNota();
    estadoBotoes();
}

// Selecting the text lets the user type over a refused value at once. Controls that are not line
// edits just take the focus.
void TFrmManutencaoNotas::foca(QWidget *campo)
{
    campo->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(campo))
        edit->selectAll();
}

// Switches the search key: prepares the key edit, rebuilds the WHERE clause and reopens the query
// with no key yet. The rows come with BtnPesquisaClick.
void TFrmManutencaoNotas::EscolheChave()
{
    // Cleared before the mask changes, because Qt would otherwise pour the old key into the new
    // mask.
    EditChave->clear();
    // The backslashes make the separators fixed characters of the mask. For the other choices an
    // empty string removes the mask.
    EditChave->setInputMask(RBCnpj->isChecked() ? QStringLiteral("00\\.000\\.000\\/0000\\-00;_") : QString());
    EditChave->setVisible(!RBTodas->isChecked());
    TBAltNota.fecha();
    QStringList where{WherePeriodo};
    if (RBCnpj->isChecked())
        where << QStringLiteral("AND CPFCNPJ = :PARAMETRO");
    else if (RBInscricao->isChecked())
        where << QStringLiteral("AND INSCRICAOESTADUAL = :PARAMETRO");
    else if (RBNumero->isChecked())
        where << QStringLiteral("AND NUMERONOTAFISCAL = :PARAMETRO");
    TBAltNota.setWhere(where);
    // PARAMETRO is in the SQL only when a key was chosen. It starts as null, and in SQL a
    // comparison with null is not true, so no invoice is listed until a key is given.
    if (!RBTodas->isChecked())
        TBAltNota.parametro(QStringLiteral("PARAMETRO"), fb::Value());
    TBAltNota.abre();
    if (EditChave->isVisible())
        foca(EditChave);
}

// The period and the key are checked before the query is closed, so a refused value leaves the
// present list on screen.
void TFrmManutencaoNotas::BtnPesquisaClick()
{
    // Pending changes come first, since reopening the query replaces the rows being edited. If
    // they are not settled, the search does not start.
    if (!resolveAlteracoes(TBAltNota.modificada(), [this] { return BtnGravaClick(); }, [this] { BtnCancelaClick(); },
                           true))
        return;
    const QDate inicio = QDate::fromString(MaskEdit1->text().trimmed(), FormatoData);
    if (!inicio.isValid()) {
        showNotice(DataInvalida);
        foca(MaskEdit1);
        return;
    }
    const QDate fim = QDate::fromString(MaskEdit2->text().trimmed(), FormatoData);
    if (!fim.isValid()) {
        showNotice(DataInvalida);
        foca(MaskEdit2);
        return;
    }
    fb::Value chave;
    // The number goes to the query as an integer, so it is converted and refused here when it is
    // not a usable invoice number. The other keys are sent as text.
    if (RBNumero->isChecked()) {
        const std::optional<int> numero = numeroNota(EditChave->text());
        if (!numero) {
            showNotice(NumeroInvalido);
            foca(EditChave);
            return;
        }
        chave = std::int64_t(*numero);
    } else if (!RBTodas->isChecked()) {
        // For a CNPJ, text() keeps the separators of the mask, and the search is for equality, so
        // the key carries its punctuation.
        chave = EditChave->text();
    }
    TBAltNota.fecha();
    TBAltNota.parametro(QStringLiteral("DATAINICIAL"), inicio);
    TBAltNota.parametro(QStringLiteral("DATAFINAL"), fim);
    if (!RBTodas->isChecked())
        TBAltNota.parametro(QStringLiteral("PARAMETRO"), chave);
    TBAltNota.abre();
    mostraNota();
}

// Adapts the controls that depend on the kind of invoice: the model list, the cancelled box and
// the buttons. It also copes with no current row, which happens after an empty search.
void TFrmManutencaoNotas::mostraNota()
{
    const fb::Row *nota = TBAltNota.linhaAtual();
    const bool entrada = nota && nota->string(QStringLiteral("NATUREZA")) == QLatin1String("E");
    const QString modelo = nota ? nota->string(QStringLiteral("MODELONOTAFISCAL")) : QString();
    // Model 02 is offered only when the nature is not E. A model outside the list gives index -1
    // from findText and leaves the combo blank; so does having no row.
    const QStringList modelos = entrada ? QStringList{QStringLiteral("01"), QStringLiteral("04"), QStringLiteral("55")}
                                        : QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("04"),
                                                      QStringLiteral("55")};
    {
        // Clearing and refilling the combo would emit index changes as if a model had been chosen.
        // The blocker holds them back, and its scope ends right after the stored model is selected
        // again.
        const QSignalBlocker semSinais(ComboModelo);
        ComboModelo->clear();
        ComboModelo->addItems(modelos);
        ComboModelo->setCurrentIndex(ComboModelo->findText(modelo));
    }
    // Hiding the box does not unbind it; its binding stays in vinculos_ and is delivered with the
    // others.
    CBCancelada->setVisible(nota && nota->string(QStringLiteral("EMISSAO")) == QLatin1String("P"));
    estadoBotoes();
}

void TFrmManutencaoNotas::estadoBotoes()
{
    const bool editando = TBAltNota.editando();
    BtnGrava->setEnabled(editando);
    BtnCancela->setEnabled(editando);
    // Deleting is offered only for a row that is not being edited, so the user has to save or
    // cancel first.
    BtnExclui->setEnabled(!editando && TBAltNota.linhaAtual());
}

// Recomputes the invoice total in the row being edited. A negative value stops it before the total
// is written, so the former total stays.
void TFrmManutencaoNotas::CalculaTotal()
{
    if (!TBAltNota.editando())
        return;
    // The event filter calls this on focus-out, before the edit has handled the event itself, so
    // the new text may not be in the row yet.
    for (VinculoCampo *v : vinculos_)
        v->entrega();
    const std::pair<const char *, QLineEdit *> campos[] = {
        {"BASECALCULOICMSNOTA", HHFBaseICMS},     {"VALORICMSNOTA", HHFValorICMS},
        {"BASECALCULOICMSSTNOTA", HHFBaseICMSST}, {"VALORICMSSTNOTA", HHFValorICMSST},
        {"FRETENOTA", HHFFrete},                  {"SEGUROSNOTA", HHFSeguro},
        {"OUTROSNOTA", HHFOutros},                {"DESCONTONOTA", HHFDesconto}};
    // The messages match campos by position. A field added to one list needs its message at the
    // same index of the other.
    const char *mensagens[] = {"O campo BASE CALC. ICMS não pode ser negativo!!!",
                               "O campo VALOR ICMS não pode ser negativo!!!",
                               "O campo BASE CALC.ICMS ST não pode ser negativo!!!",
                               "O campo VALOR ICMS SUBST.TRIB. não pode ser negativo!!!",
                               "O campo FRETE não pode ser negativo!!!",
                               "O campo SEGURO não pode ser negativo!!!",
                               "O campo OUTRAS DESPESAS não pode ser negativo!!!",
                               "O campo TOTAL DESCONTO não pode ser negativo!!!"};
    for (std::size_t i = 0; i < std::size(campos); ++i) {
        if (dinheiro(TBAltNota, campos[i].first) < Money()) {
            showNotice(QString::fromUtf8(mensagens[i]));
            foca(campos[i].second);
            return;
        }
    }
    // The registration's total: the reimbursement and the complement count.
    const Money total = dinheiro(TBAltNota, "TOTALPRODUTOSNOTA") + dinheiro(TBAltNota, "VALORICMSSTNOTA")
                        + dinheiro(TBAltNota, "SEGUROSNOTA") + dinheiro(TBAltNota, "FRETENOTA")
                        + dinheiro(TBAltNota, "OUTROSNOTA") + dinheiro(TBAltNota, "VALORIPINOTA")
                        + dinheiro(TBAltNota, "RESSARCIMENTO") + dinheiro(TBAltNota, "COMPLEMENTO")
                        - dinheiro(TBAltNota, "DESCONTONOTA");
    TBAltNota.setCampo(QStringLiteral("TOTALGERALNOTA"), fb::toValue(total));
}

// Checks the edited invoice and saves it, stopping at the first refusal with the focus, in nearly
// all cases, on the field concerned. True means nothing is left to save, also when no edit was
// open; false tells the search or the closing that the changes are still pending.
bool TFrmManutencaoNotas::BtnGravaClick()
{
    if (!TBAltNota.editando())
        return true;
    // The checks below read mostly from the row, not from the controls, so the last typed values
    // have to arrive there first.
    for (VinculoCampo *v : vinculos_)
        v->entrega();
    const fb::Row *nota = TBAltNota.linhaAtual();
    const std::optional<QDate> entrada = nota->date(QStringLiteral("DATA"));
    const std::optional<QDate> emissao = nota->date(QStringLiteral("DATAEMISSAO"));
    // An empty date skips this comparison, and equal dates pass. Issued on the 10th and entered on
    // the 9th is refused.
    if (entrada && emissao && *emissao > *entrada) {
        showNotice(DataEntradaAnterior);
        foca(EditData);
        return false;
    }
    const QString modelo = nota->string(QStringLiteral("MODELONOTAFISCAL"));
    if (const std::optional<QString> recusa = recusaSerie(modelo, nota->string(QStringLiteral("SERIENOTAFISCAL")),
                                                          nota->string(QStringLiteral("SUBSERIENOTAFISCAL")))) {
        showNotice(*recusa);
        // The field to focus is told from the first word of the message, so rewording the messages
        // of recusaSerie can send the focus to the wrong edit.
        foca(recusa->startsWith(QStringLiteral("Subsérie")) ? EditSubserie : EditSerie);
        return false;
    }
    // An empty number is tested apart, so that it gets its own message instead of the one for an
    // invalid number.
    if (EditNumero->text().trimmed().isEmpty()) {
        showNotice(NumeroObrigatorio);
        foca(EditNumero);
        return false;
    }
    const std::optional<int> numero = numeroNota(EditNumero->text());
    if (!numero) {
        showNotice(NumeroInvalido);
        foca(EditNumero);
        return false;
    }
    const QString documento = nota->string(QStringLiteral("CPFCNPJ"));
    const QString caracteres = text::ExtraiDocumento(documento);
    // Both documents pass through ExtraiDocumento, so they are compared in the same form. An empty
    // one is left out, as it would otherwise equal a company document that is not filled in.
    if (!caracteres.isEmpty() && caracteres == text::ExtraiDocumento(dm_.valorPadrao(QStringLiteral("CGC")))
        && !askYesNo(CnpjDaEmpresa)) {
        foca(EditCpfCnpj);
        return false;
    }
    if (const std::optional<QString> recusa = recusaDocumento(documento)) {
        showNotice(*recusa);
        foca(EditCpfCnpj);
        return false;
    }
    const QString estado = nota->string(QStringLiteral("ESTADO"));
    // The state is checked before the registration, because Verifica_InscEst checks the
    // registration by the rules of that state.
    if (!Verifica_UF(estado)) {
        showNotice(UfInvalida);
        foca(EditEstado);
        return false;
    }
    const QString inscricao = nota->string(QStringLiteral("INSCRICAOESTADUAL"));
    if (!Verifica_InscEst(inscricao, estado)) {
        showNotice(InscricaoInvalida);
        foca(EditInscricao);
        return false;
    }
    // The discount is the only value subtracted, so it gets the focus. Values of 100.00 with a
    // discount of 120.00 give -20.00 and are refused.
    if (dinheiro(TBAltNota, "TOTALGERALNOTA") < Money()) {
        showNotice(ValorNotaNegativo);
        foca(HHFDesconto);
        return false;
    }
    TBVerificaNota.fecha();
    TBVerificaNota.parametro(QStringLiteral("CPFCNPJ"), documento);
    TBVerificaNota.parametro(QStringLiteral("NUMERONOTAFISCAL"), std::int64_t(*numero));
    // The edited row's SEQUENCIAL goes along with the document and number, and a row found is
    // treated as another invoice.
    TBVerificaNota.parametro(QStringLiteral("SEQUENCIAL"), TBAltNota.campo(QStringLiteral("SEQUENCIAL")));
    TBVerificaNota.abre();
    const bool outra = !TBVerificaNota.vazia();
    // The answer is already in outra, so the query is closed before the question and does not stay
    // open while the user decides.
    TBVerificaNota.fecha();
    // A repeated number is a question, not a refusal. The notice is reused, with its ending turned
    // into the question; "Não" leaves the edit open and unsaved.
    if (outra
        && !askYesNo(notaJaCadastrada(QString::number(*numero), documento).replace(QStringLiteral("!!!"),
                                                                                   QStringLiteral("!!! Deseja prosseguir???"))))
        return false;
    // Only a registration changed in this edit is formatted, so old ones keep the form they were
    // stored in. One without digits, such as ISENTO, stays as typed. This comes after the last
    // question, so a refused save does not alter the row.
    if (inscricao != inscricaoLida_ && !text::ExtraiNumero(inscricao).isEmpty())
        TBAltNota.setCampo(QStringLiteral("INSCRICAOESTADUAL"), documentos::inscricaoEstadualFormatada(inscricao, estado));
    TBAltNota.grava();
    estadoBotoes();
    return true;
}

void TFrmManutencaoNotas::BtnCancelaClick()
{
    TBAltNota.cancela();
    // The model list and the cancelled box follow the row's values, so they are set again after
    // the edit is undone.
    mostraNota();
    estadoBotoes();
}

void TFrmManutencaoNotas::BtnExcluiClick()
{
    // Without a current row nothing is asked.
    if (!TBAltNota.linhaAtual() || !askYesNo(ConfirmaExclusao))
        return;
    // The invoice's items and the stock they moved go with it (the
    // database's triggers).
    TBAltNota.exclui();
    // Another invoice, or none, is current now, so the controls that depend on it are refreshed.
    mostraNota();
}

// QDialog brings Esc, the close button, accept and reject through here. Returning without calling
// the base method keeps the window open.
void TFrmManutencaoNotas::done(int resultado)
{
    // An open edit counts here even when nothing was changed, whereas the search looks only at
    // changed values.
    if (!resolveAlteracoes(TBAltNota.modificada() || TBAltNota.editando(), [this] { return BtnGravaClick(); },
                           [this] { BtnCancelaClick(); }))
        return;
    // This waits until the changes are settled, because BtnGravaClick still needs both queries.
    ModuloDados::FechaQuery(*this);
    QDialog::done(resultado);
}

bool TFrmManutencaoNotas::eventFilter(QObject *watched, QEvent *event)
{
    // Only a document typed by the user is formatted. setText clears the modified flag, so leaving
    // the edit again without typing does not format it twice.
    if (event->type() == QEvent::FocusOut && watched == EditCpfCnpj && EditCpfCnpj->isModified()) {
        EditCpfCnpj->setText(text::backoffice::MascaraCNPJCPF(EditCpfCnpj->text()));
    } else if (event->type() == QEvent::FocusOut) {
        // Of the values that can be typed, these five enter the total. Leaving the ICMS base, the
        // ICMS value or the ST base does not start the sum, though their signs are checked when it
        // runs.
        for (QLineEdit *valor : {HHFValorICMSST, HHFFrete, HHFSeguro, HHFOutros, HHFDesconto})
            if (watched == valor)
                CalculaTotal();
    } else if (event->type() == QEvent::KeyPress) {
        const auto &tecla = *static_cast<QKeyEvent *>(event);
        // A key that AvancaComEnter has handled stops here. Focus changes are not held back: they
        // go on to the control, which still has to do its own work on them.
        if (AvancaComEnter::trata(*this, watched, tecla))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dolvero::retaguarda
