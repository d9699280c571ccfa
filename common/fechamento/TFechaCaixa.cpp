/*
 * Runs the dialog that lists till sessions, shows one session's cash book and totals, and prints
 * it as a report or as plain text. Pesquisa fills TBSessao and the combo box, then CBSessaoChange
 * moves TBSessao to the chosen row. That current row is the shared state: sessaoEscolhida reads
 * it, and parametrosDaSessao hands its terminal and session number to the other queries.
 * AtualizarValores stores the totals in totais_ and writes them to the labels, from which the
 * synthetic printout takes its summary. The queries are closed when the dialog finishes and again
 * when it is destroyed.
 */
#include "common/fechamento/TFechaCaixa.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/fechamento/ConsultasFechamento.h"
#include "common/fechamento/RelatorioFechamento.h"
#include "common/impressora/ImprimeMatricial.h"
#include "common/relatorio/RelatorioTexto.h"
#include "common/texto/TextLayout.h"
#include "common/processo/Clock.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/texto/FormatoData.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace dolvero {

namespace {

// Every value label starts with this text and keeps it until the first mostraTotais.
const QString TextoInicial = QStringLiteral("R$ 0,00");

// Gives no date when the trimmed text does not fit FormatoData or names a day that does not exist,
// such as 31 February, so Pesquisa can tell bad input from a real date.
std::optional<QDate> dataDigitada(const QLineEdit &edit)
{
    const QDate dia = QDate::fromString(edit.text().trimmed(), FormatoData);
    return dia.isValid() ? std::optional<QDate>(dia) : std::nullopt;
}

// Writes today's date with the same FormatoData that dataDigitada parses, so an untouched field
// always passes the check in Pesquisa.
QLineEdit *campoDataHoje(QWidget *dono, const QString &nome)
{
    QLineEdit *edit = campoData(dono, nome);
    edit->setText(Clock::today().toString(FormatoData));
    return edit;
}

// A row of a summary group: caption, sign and value.
QLabel *linhaResumo(QGridLayout &grade, QWidget *dono, const QString &titulo, const QString &sinal,
                    const QString &nome, QLabel **legenda = nullptr)
{
    // rowCount() lies just past the rows in use, so each call appends below the previous one and
    // the order of the calls is the order on the screen.
    const int linha = grade.rowCount();
    auto *rotulo = new QLabel(titulo, dono);
    grade.addWidget(rotulo, linha, 0);
    // Without a sign, column 1 stays empty in this row and the value still goes to column 2, which
    // keeps the amounts aligned.
    if (!sinal.isEmpty())
        grade.addWidget(new QLabel(sinal, dono), linha, 1);
    auto *valor = new QLabel(TextoInicial, dono);
    valor->setObjectName(nome);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grade.addWidget(valor, linha, 2);
    // Only a caller that must reach the caption later passes legenda; the Farmácia Popular row
    // does, because its caption is hidden along with its value.
    if (legenda)
        *legenda = rotulo;
    return valor;
}

} // namespace

// IBTFechamento is declared before the queries that use it, so it is built first and destroyed
// last; keep that order in the class. Each query gets this dialog as its parent, which is how
// fechaConsultas finds it. QuerySoma starts with a placeholder statement, since each use sets its
// own SQL first.
TFechaCaixa::TFechaCaixa(fb::Attachment &conexao, std::optional<UsuarioSessao> usuario, QString pastaPrograma,
                         QWidget *parent)
    : QDialog(parent)
    , IBTFechamento(conexao, QStringLiteral("IBTFechamento"), fb::TransactionOptions::reading(), false)
    , TBSessao(conexao, IBTFechamento, QStringLiteral("TBSessao"), fechamento::sqlSessoes(), {}, {}, this)
    , QMovimentoCaixa(conexao, IBTFechamento, QStringLiteral("QMovimentoCaixa"), fechamento::sqlMovimento(), {}, {},
                      this)
    , QuerySoma(conexao, IBTFechamento, QStringLiteral("QuerySoma"), QStringLiteral("SELECT 0 FROM RDB$DATABASE"),
                {}, {}, this)
    , QResumoVista(conexao, IBTFechamento, QStringLiteral("QResumoVista"), fechamento::sqlResumoVista(), {}, {}, this)
    , QResumoPrazo(conexao, IBTFechamento, QStringLiteral("QResumoPrazo"), fechamento::sqlResumoPrazo(), {}, {}, this)
    , QResumoRecebimentos(conexao, IBTFechamento, QStringLiteral("QResumoRecebimentos"),
                          fechamento::sqlResumoRecebimentos(), {}, {}, this)
    , QResumoCartao(conexao, IBTFechamento, QStringLiteral("QResumoCartao"), fechamento::sqlResumoCartao(), {}, {},
                    this)
    , QResumoCheques(conexao, IBTFechamento, QStringLiteral("QResumoCheques"), fechamento::sqlResumoCheques(), {},
                     {}, this)
    , QResumoReforco(conexao, IBTFechamento, QStringLiteral("QResumoReforco"), fechamento::sqlResumoReforco(), {},
                     {}, this)
    , QResumoRetiradas(conexao, IBTFechamento, QStringLiteral("QResumoRetiradas"), fechamento::sqlResumoRetiradas(),
                       {}, {}, this)
    , QResumoFarmaPopVista(conexao, IBTFechamento, QStringLiteral("QResumoFarmaPopVista"),
                           fechamento::sqlResumoFarmaPopVista(), {}, {}, this)
    , QResumoFarmaPopPrazo(conexao, IBTFechamento, QStringLiteral("QResumoFarmaPopPrazo"),
                           fechamento::sqlResumoFarmaPopPrazo(), {}, {}, this)
    , QResumoCancVendas(conexao, IBTFechamento, QStringLiteral("QResumoCancVendas"),
                        fechamento::sqlResumoCancVendas(), {}, {}, this)
    , QResumoCancRec(conexao, IBTFechamento, QStringLiteral("QResumoCancRec"), fechamento::sqlResumoCancRec(), {},
                     {}, this)
    , conexao_(conexao)
    , usuario_(std::move(usuario))
    , pastaPrograma_(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("FechaCaixa"));
    setWindowTitle(QStringLiteral("Fechamento do Caixa"));
    // The widgets must exist before the edition check below, which shows or hides two of the
    // labels. The queries already exist here, as montaTela binds the grid's model to
    // QMovimentoCaixa.
    montaTela();

    // The Farmácia Popular total is shown only in the edition that sells
    // through the programme.
    QuerySoma.setSql(QStringLiteral("SELECT FIRST 1 MODULO FROM PADRAO ORDER BY CODIGO"));
    QuerySoma.abre();
    // An empty PADRAO leaves no current row, which counts as an edition without the programme.
    // Blanks around MODULO do not matter, but the case of its letters does.
    const bool farmaciaPopular = QuerySoma.linhaAtual()
                                 && text::trimBlanks(QuerySoma.linhaAtual()->string(QStringLiteral("MODULO")))
                                        == QLatin1String("BREVATINA");
    // The same query serves the totals later, so it is closed here before TotaisCaixa::apura gives
    // it other statements.
    QuerySoma.fecha();
    // Caption and value are switched together; hiding only one would leave half a row in the
    // summary. The setting touches just these labels: mostraTotais goes on filling the hidden
    // value.
    LblTituloFarmPopular->setVisible(farmaciaPopular);
    LblFarmPopular->setVisible(farmaciaPopular);
}

// Covers a dialog destroyed without passing through done. The body runs before the members are
// destroyed, so the queries and their transaction still exist while they are being closed.
TFechaCaixa::~TFechaCaixa()
{
    fechaConsultas();
}

// Builds the widgets first and connects the signals last, so nothing done to the combo box or the
// buttons during construction can start a handler. It runs once, from the constructor.
void TFechaCaixa::montaTela()
{
    MaskEdit1 = campoDataHoje(this, QStringLiteral("MaskEdit1"));
    MaskEdit2 = campoDataHoje(this, QStringLiteral("MaskEdit2"));
    BtnPesquisa = botao(this, QStringLiteral("BtnPesquisa"), QStringLiteral("Pesquisar"));
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("De"), this));
    periodo->addWidget(MaskEdit1);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(MaskEdit2);
    periodo->addWidget(BtnPesquisa);
    periodo->addStretch();

    CBSessao = new QComboBox(this);
    CBSessao->setObjectName(QStringLiteral("CBSessao"));
    // The drop-down list is given more width than the box itself, 420 against 300, to leave room
    // for long session descriptions.
    CBSessao->view()->setMinimumWidth(420);
    CBSessao->setMinimumWidth(300);
    LblOperador = new QLabel(QStringLiteral("TODOS OS OPERADORES"), this);
    LblOperador->setObjectName(QStringLiteral("LblOperador"));
    auto *sessao = new QHBoxLayout;
    sessao->addWidget(new QLabel(QStringLiteral("Selecione a sessão desejada"), this));
    sessao->addWidget(CBSessao, 1);
    sessao->addWidget(LblOperador);

    DBGrid1 = gradeLeitura(this, QStringLiteral("DBGrid1"));
    const QString dinheiro = QStringLiteral("0.00");
    modeloMovimento_ = new ModeloConsulta(QMovimentoCaixa,
                                          {{QStringLiteral("DATA"), QStringLiteral("Data"), QStringLiteral("DD/MM/YYYY"), 80},
                                           {QStringLiteral("HORA"), QStringLiteral("Hora"), {}, 70},
                                           {QStringLiteral("NATUREZADAOPERACAO"), QStringLiteral("Descrição"), {}, 200},
                                           {QStringLiteral("DINHEIRO"), QStringLiteral("Dinheiro"), dinheiro, 80},
                                           {QStringLiteral("CHEQUE"), QStringLiteral("Cheque"), dinheiro, 80},
                                           {QStringLiteral("CARTAO"), QStringLiteral("Cartão"), dinheiro, 80},
                                           {QStringLiteral("TROCO"), QStringLiteral("Troco"), dinheiro, 80},
                                           {QStringLiteral("TOTAL"), QStringLiteral("Total"), dinheiro, 80}},
                                          this);
    modeloMovimento_->acompanha(*DBGrid1);

    auto *caixa = new QGroupBox(QStringLiteral("Resumo do Caixa"), this);
    auto *gradeCaixa = new QGridLayout(caixa);
    const QString mais = QStringLiteral("(+)");
    LblTroco = linhaResumo(*gradeCaixa, caixa, QStringLiteral("Troco:"), mais, QStringLiteral("LblTroco"));
    LblReforco = linhaResumo(*gradeCaixa, caixa, QStringLiteral("Reforço de Caixa:"), mais, QStringLiteral("LblReforco"));
    LblDinheiro = linhaResumo(*gradeCaixa, caixa, QStringLiteral("Dinheiro:"), mais, QStringLiteral("LblDinheiro"));
    LblCheque = linhaResumo(*gradeCaixa, caixa, QStringLiteral("Cheque:"), mais, QStringLiteral("LblCheque"));
    LblTotalBruto = linhaResumo(*gradeCaixa, caixa, QStringLiteral("Total Bruto:"), {}, QStringLiteral("LblTotalBruto"));
    LblRetiradas = linhaResumo(*gradeCaixa, caixa, QStringLiteral("Retiradas:"), QStringLiteral("(-)"),
                               QStringLiteral("LblRetiradas"));
    LblValorEmCaixa = linhaResumo(*gradeCaixa, caixa, QStringLiteral("Valor em Caixa:"), {},
                                  QStringLiteral("LblValorEmCaixa"));
    LblCartao = linhaResumo(*gradeCaixa, caixa, QStringLiteral("Mov. c/ Cartões:"), mais, QStringLiteral("LblCartao"));
    LblTotalRealizado = linhaResumo(*gradeCaixa, caixa, QStringLiteral("Total Realizado:"), {},
                                    QStringLiteral("LblTotalRealizado"));

    auto *vendas = new QGroupBox(QStringLiteral("Resumo das Vendas"), this);
    auto *gradeVendas = new QGridLayout(vendas);
    LblVendasVista = linhaResumo(*gradeVendas, vendas, QStringLiteral("Vendas a Vista:"), {},
                                 QStringLiteral("LblVendasVista"));
    LblVendasPrazo = linhaResumo(*gradeVendas, vendas, QStringLiteral("Vendas a Prazo:"), {},
                                 QStringLiteral("LblVendasPrazo"));
    // The extra argument stores the caption in LblTituloFarmPopular, which the constructor needs
    // for showing or hiding the whole row.
    LblFarmPopular = linhaResumo(*gradeVendas, vendas, QStringLiteral("Farm. Popular:"), {},
                                 QStringLiteral("LblFarmPopular"), &LblTituloFarmPopular);
    LblTotalVendas = linhaResumo(*gradeVendas, vendas, QStringLiteral("Total das Vendas:"), {},
                                 QStringLiteral("LblTotalVendas"));
    LblRecebimentos = linhaResumo(*gradeVendas, vendas, QStringLiteral("Recebimentos:"), {},
                                  QStringLiteral("LblRecebimentos"));
    LblEntradas = linhaResumo(*gradeVendas, vendas, QStringLiteral("Entradas:"), {}, QStringLiteral("LblEntradas"));
    LblCancelamentos = linhaResumo(*gradeVendas, vendas, QStringLiteral("Cancelamentos:"), {},
                                   QStringLiteral("LblCancelamentos"));
    // This group has seven rows and its neighbour nine. The stretch goes to an unused row below
    // the last one, so the spare height collects at the bottom instead of spreading the rows
    // apart.
    gradeVendas->setRowStretch(gradeVendas->rowCount(), 1);

    auto *resumos = new QHBoxLayout;
    resumos->addWidget(caixa);
    resumos->addWidget(vendas);

    BtnAtualizarValores = botao(this, QStringLiteral("BtnAtualizarValores"), QStringLiteral("Atualizar Valores"));
    BtnAnalitico = botao(this, QStringLiteral("BtnAnalitico"), QStringLiteral("Analítico"));
    BtnSintetico = botao(this, QStringLiteral("BtnSintetico"), QStringLiteral("Sintético"));
    BtnSintetico->setToolTip(QStringLiteral("Diagramado para impressoras com bobinas"));
    BtnFechar = botao(this, QStringLiteral("BtnFechar"), QStringLiteral("&Fechar"));
    // These buttons act on a session and none is listed yet; CBSessaoChange enables them once a
    // search finds one. BtnFechar is left out, so the dialog can be closed at any time.
    for (QPushButton *b : {BtnAtualizarValores, BtnAnalitico, BtnSintetico})
        b->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnAtualizarValores);
    botoes->addWidget(BtnAnalitico);
    botoes->addWidget(BtnSintetico);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(periodo);
    layout->addLayout(sessao);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(resumos);
    layout->addLayout(botoes);
    // Wide enough for every column of the cash book.
    const QMargins margens = layout->contentsMargins();
    // The grid sits inside the layout's margins, so they are added to the width its columns need;
    // 760 is the lower limit.
    resize(std::max(760, larguraParaColunas(*DBGrid1) + margens.left() + margens.right()), 600);

    connect(BtnPesquisa, &QPushButton::clicked, this, safeSlot(this, [this] { Pesquisa(); }));
    connect(CBSessao, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { CBSessaoChange(); }));
    connect(BtnAtualizarValores, &QPushButton::clicked, this, safeSlot(this, [this] { AtualizarValores(); }));
    connect(BtnAnalitico, &QPushButton::clicked, this, safeSlot(this, [this] { Analitico(); }));
    connect(BtnSintetico, &QPushButton::clicked, this, safeSlot(this, [this] { Sintetico(); }));
    // reject ends in the overridden done, so closing by this button also closes the queries.
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// The first search waits for the first show instead of running in the constructor, because the
// caller may still clear flag after creating the dialog. Later shows keep the list as it is,
// without a new search or a new operator name.
void TFechaCaixa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    if (flag && usuario_)
        LblOperador->setText(usuario_->nome);
    guardHandler(this, [this] { Pesquisa(); });
}

// Both dates are checked before any parameter is set, so after an invalid one the previous list
// and values stay on the screen and the focus goes to the field to correct.
void TFechaCaixa::Pesquisa()
{
    const std::optional<QDate> inicial = dataDigitada(*MaskEdit1);
    if (!inicial) {
        showNotice(QStringLiteral("Data Inicial inválida!!!"));
        MaskEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<QDate> final = dataDigitada(*MaskEdit2);
    if (!final) {
        showNotice(QStringLiteral("Data Final inválida!!!"));
        MaskEdit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    std::int64_t codigoInicial = 0;
    std::int64_t codigoFinal = 999999;
    // One operator is selected by making both limits equal: user 12 searches from 12 to 12, while
    // a cleared flag leaves the range at 0 to 999999.
    if (flag) {
        // Without a session user nobody's sessions are listed.
        codigoInicial = usuario_ ? usuario_->codigo : -1;
        codigoFinal = codigoInicial;
    }
    TBSessao.parametro(QStringLiteral("CODIGOINICIAL"), codigoInicial);
    TBSessao.parametro(QStringLiteral("CODIGOFINAL"), codigoFinal);
    TBSessao.parametro(QStringLiteral("DATAINICIAL"), *inicial);
    TBSessao.parametro(QStringLiteral("DATAFINAL"), *final);
    // The query is run again only after all four parameters are set, so it never mixes the old
    // period with the new operator range.
    TBSessao.atualiza();
    preencheLista();
    // preencheLista silences the combo box, so the change of session has to be handled by this
    // direct call. It also covers an empty result, where the totals must go to zero and the
    // buttons must be disabled.
    CBSessaoChange();
}

// Adds one item per row of TBSessao, in row order. CBSessaoChange uses the item index as the row
// number, so sorting or filtering the items here would make it pick the wrong session.
void TFechaCaixa::preencheLista()
{
    // clear, the first addItem and setCurrentIndex can each change the index. Unblocked, they
    // would run CBSessaoChange on a half-filled list and read the totals several times.
    const QSignalBlocker bloqueio(CBSessao);
    CBSessao->clear();
    for (const fb::Row &linha : TBSessao.linhas())
        CBSessao->addItem(SessaoCaixa::deLinha(linha).descricao());
    CBSessao->setCurrentIndex(TBSessao.vazia() ? -1 : 0);
}

void TFechaCaixa::CBSessaoChange()
{
    // Before the first search and after done there are no sessions to move through, so the change
    // is ignored.
    if (!TBSessao.aberta())
        return;
    // The move must come before AtualizarValores, which reads the session from the query's current
    // row and not from the combo box. With an empty list the index is -1 and there is nothing to
    // move to.
    if (CBSessao->currentIndex() >= 0)
        TBSessao.move(CBSessao->currentIndex());
    AtualizarValores();
    const bool haSessao = !TBSessao.vazia();
    BtnAtualizarValores->setEnabled(haSessao);
    BtnAnalitico->setEnabled(haSessao);
    BtnSintetico->setEnabled(haSessao);
}

// Builds the session anew from the current row of TBSessao on each call, so the result follows the
// last move and holds the values read by the last search.
std::optional<SessaoCaixa> TFechaCaixa::sessaoEscolhida() const
{
    if (!TBSessao.aberta() || !TBSessao.linhaAtual())
        return std::nullopt;
    return SessaoCaixa::deLinha(*TBSessao.linhaAtual());
}

// Without a session both parameters become 0 instead of keeping the numbers of the session chosen
// before. Every query passed here must have the parameters TERMINAL and IDSESSAO.
void TFechaCaixa::parametrosDaSessao(Consulta &consulta)
{
    const std::optional<SessaoCaixa> sessao = sessaoEscolhida();
    consulta.parametro(QStringLiteral("TERMINAL"), sessao ? sessao->terminal : std::int64_t(0));
    consulta.parametro(QStringLiteral("IDSESSAO"), sessao ? sessao->idsessao : std::int64_t(0));
}

// Reads the cash book and the totals again but not TBSessao, so the opening float comes from the
// session row as the last search read it.
void TFechaCaixa::AtualizarValores()
{
    const std::optional<SessaoCaixa> sessao = sessaoEscolhida();
    parametrosDaSessao(QMovimentoCaixa);
    QMovimentoCaixa.atualiza();
    totais_ = TotaisCaixa::apura(QuerySoma, sessao ? sessao->terminal : 0, sessao ? sessao->idsessao : 0,
                                 sessao ? sessao->trocoInicial : Money());
    mostraTotais();
}

// Writes stored and derived totals alike. With a float of 100,00, supplies of 50,00, cash of
// 300,00 and cheques of 20,00, the gross total is 470,00; withdrawals of 200,00 leave 270,00 in
// the till, and cards of 80,00 bring the total to 350,00.
void TFechaCaixa::mostraTotais()
{
    const TotaisCaixa &t = totais_;
    const std::pair<QLabel *, Money> valores[] = {
        {LblTroco, t.troco},
        {LblReforco, t.reforco},
        {LblDinheiro, t.dinheiro},
        {LblCheque, t.cheque},
        {LblTotalBruto, t.totalBruto()},
        {LblRetiradas, t.retiradas},
        {LblValorEmCaixa, t.valorEmCaixa()},
        {LblCartao, t.cartao},
        {LblTotalRealizado, t.totalRealizado()},
        {LblVendasVista, t.vendasVista},
        {LblVendasPrazo, t.vendasPrazo},
        {LblFarmPopular, t.farmaciaPopular},
        {LblTotalVendas, t.totalVendas()},
        {LblRecebimentos, t.recebimentos},
        {LblEntradas, t.entradas},
        {LblCancelamentos, t.cancelamentos},
    };
    for (const auto &[rotulo, valor] : valores)
        rotulo->setText(valor.format(2)); // two decimals, half away from zero
}

// Copies the label texts instead of formatting totais_ again, so the printout carries exactly the
// figures on the screen.
ResumoTela TFechaCaixa::resumoTela() const
{
    ResumoTela r;
    r.troco = LblTroco->text();
    r.reforco = LblReforco->text();
    r.dinheiro = LblDinheiro->text();
    r.cheque = LblCheque->text();
    r.totalBruto = LblTotalBruto->text();
    r.retiradas = LblRetiradas->text();
    r.valorEmCaixa = LblValorEmCaixa->text();
    r.cartao = LblCartao->text();
    r.totalRealizado = LblTotalRealizado->text();
    r.vendasVista = LblVendasVista->text();
    r.vendasPrazo = LblVendasPrazo->text();
    r.farmaciaPopular = LblFarmPopular->text();
    // isHidden tells what the constructor chose for this label. isVisible would also be false
    // whenever the dialog itself is not showing, and the line would drop out of the printout.
    r.farmaciaPopularVisivel = !LblFarmPopular->isHidden();
    r.totalVendas = LblTotalVendas->text();
    r.recebimentos = LblRecebimentos->text();
    r.entradas = LblEntradas->text();
    r.cancelamentos = LblCancelamentos->text();
    return r;
}

// Points all eleven detail queries at the chosen session and runs them again. A query missing from
// this list would keep the rows of an earlier session, or none.
void TFechaCaixa::AbreDetalhes()
{
    for (Consulta *consulta : {&QResumoVista, &QResumoPrazo, &QResumoRecebimentos, &QResumoCartao, &QResumoCheques,
                               &QResumoReforco, &QResumoRetiradas, &QResumoFarmaPopVista, &QResumoFarmaPopPrazo,
                               &QResumoCancVendas, &QResumoCancRec}) {
        parametrosDaSessao(*consulta);
        consulta->atualiza();
    }
}

Relatorio TFechaCaixa::frxReport1()
{
    AbreDetalhes();
    // The list is positional and its order differs from the one in AbreDetalhes. All the entries
    // have the same type, so two swapped queries would still compile and put rows in the wrong
    // place.
    return relatorioFechamento({QResumoVista, QResumoFarmaPopVista, QResumoPrazo, QResumoFarmaPopPrazo,
                                QResumoRecebimentos, QResumoCartao, QResumoCheques, QResumoRetiradas, QResumoReforco,
                                QResumoCancVendas, QResumoCancRec});
}

// The buttons are disabled without a session, but the method is public, so it checks for itself
// before opening the detail queries.
void TFechaCaixa::Analitico()
{
    if (!sessaoEscolhida())
        return;
    frxReport1().visualiza(this);
}

void TFechaCaixa::Sintetico()
{
    const std::optional<SessaoCaixa> sessao = sessaoEscolhida();
    if (!sessao)
        return;
    const DolveroConfig ini = DolveroConfig(pastaPrograma_).snapshot();
    // The port has no default here: a terminal that names none prints nothing.
    const QString porta = ini.readString(QStringLiteral("PortaMatricial"), QString()).trimmed();
    // The check comes before the choice of printing path, so a blank port stops the text report as
    // well as the raw printout.
    if (porta.isEmpty()) {
        showNotice(QStringLiteral("Impressora Matricial não configurada neste terminal!!!"));
        return;
    }
    try {
        // Of the detail queries only the receipts are needed here. They are read at this moment,
        // while the summary comes from the labels and dates from the last AtualizarValores.
        parametrosDaSessao(QResumoRecebimentos);
        QResumoRecebimentos.atualiza();
        // Memo1 is filled before anything is sent, so the lines remain available even if the
        // printing below fails.
        Memo1 = linhasSintetico(*sessao, resumoTela(), QResumoRecebimentos.linhas(), Clock::now());
        if (ini.imprimeMatricial()) {
            ImprimeMatricial(Memo1, porta);
        } else {
            RelatorioTexto texto;
            texto.imprimeLinhas(Memo1, MargemTexto);
        }
    } catch (const std::exception &erro) {
        // The try block spans the query as well as the printing, so a failed read of the receipts
        // is reported under this same message.
        showError(QStringLiteral("Falha na Impressão: ") + exceptionText(erro));
    }
}

// Finds the queries through their parent, so one added later with this dialog as its parent is
// closed without a change here. It can run twice, from done and then from the destructor, so
// closing must tolerate a query that is already closed.
void TFechaCaixa::fechaConsultas() noexcept
{
    for (Consulta *consulta : findChildren<Consulta *>()) {
        consulta->fecha();
        consulta->desprepara();
    }
}

void TFechaCaixa::done(int resultado)
{
    // The queries are closed before the base class hides the dialog and emits finished, so whoever
    // reacts to that signal finds them closed.
    fechaConsultas();
    QDialog::done(resultado);
}

} // namespace dolvero
