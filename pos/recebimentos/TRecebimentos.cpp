/*
 * Prepares the receipt of a customer's debt, or of a whole remittance, and hands it to the sale
 * screen. Enter on the search loads the debt; the function keys then change what is to be paid, by
 * chosen instalments, a discount or surcharge, the total settlement or a remittance. Button1Click
 * checks the amount, writes it to QuadroVenda and PDV and closes with Ok; the payment itself is
 * not recorded here. The steps share devido_, multa_, ajuste_, convenio_ and seletivo_, while the
 * labels tell whether a customer is loaded and owes anything.
 */
#include "pos/recebimentos/TRecebimentos.h"

#include "common/dados/RepeteTransacao.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/texto/SaleScreenText.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/processo/Clock.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/pagamentos/TDescontos.h"
#include "pos/recebimentos/Demonstrativo.h"
#include "pos/recebimentos/TFrmDetClientes.h"
#include "pos/venda/QuadroVenda.h"
#include "pos/venda/TPDV.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

namespace dolvero::pos {

// Doubles as a state: clienteCarregado compares Label11 with this text, so code that drops the
// customer has to write exactly this.
const QString TRecebimentos::Nenhum = QStringLiteral("Nenhum");

namespace {

// Made by formatCurrency itself, because temDebito compares it with a text that formatCurrency
// wrote into Label8; a literal typed by hand could differ in a space.
const QString ZeroReais = Money().formatCurrency(); // "R$ 0,00"
const QString NenhumSelecionado = QStringLiteral("Não há nenhum cliente selecionado !!!");
// Only the order QDemo starts with. The detailed statement replaces it, and the simplified one
// keeps whatever order it finds.
const QString OrdemDemo = QStringLiteral("ORDER BY DATA, SEQUENCIAL");

QLabel *rotulo(QWidget *pai, const QString &texto, const char *nome = nullptr)
{
    auto *label = new QLabel(texto, pai);
    if (nome)
        label->setObjectName(QString::fromLatin1(nome));
    return label;
}

void cor(QLabel *label, bool vermelho)
{
    label->setStyleSheet(vermelho ? QStringLiteral("color: red;") : QStringLiteral("color: navy;"));
}

// Both tests take the parents into account, so a field in a hidden panel or in a disabled form
// fails as well. Callers use it to choose another widget for the focus.
bool podeFocar(const QWidget *w)
{
    return w->isVisible() && w->isEnabled();
}

// A column without a value counts as zero, so the sums and comparisons below need no separate test
// for null.
Money coluna(const fb::Row &linha, const char *nome)
{
    return linha.money(QString::fromLatin1(nome)).value_or(Money());
}

} // namespace

// ProcRetornaDebito and QExec run in IBTRetornaDebito, a read-write transaction of this window's
// own; the other queries built here read through the data module's IB_TransPrincipal. That is why
// only those two are wrapped in IniciarTransacao and FinalizarTransacao further down.
TRecebimentos::TRecebimentos(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , IBTRetornaDebito(dm.IBDolvero, QStringLiteral("IBTRetornaDebito"), fb::TransactionOptions::readWrite(), false)
    , ProcRetornaDebito(dm.IBDolvero, IBTRetornaDebito, QStringLiteral("ProcRetornaDebito"),
                        // The debt for the server's day, and that day: one date for the window and the
                        // recording, whatever the terminal's clock says.
                        QStringLiteral("SELECT D.SOMAVALOR, D.SOMAMULTA, CURRENT_DATE AS DATA"
                                       " FROM PROC_RETORNADEBITOCLIENTE(:CODIGOCLIENTE, CURRENT_DATE) D"),
                        {}, {}, this)
    , QDemo(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("QDemo"),
            QStringLiteral("SELECT VENDA, DATA, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL"
                           " FROM PROC_ITENSDEBITOCLIENTE(:CODIGOCLIENTE)"),
            {}, OrdemDemo, this)
    , QDemoParc(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("QDemoParc"),
                QStringLiteral("SELECT P.CODIGOVENDA, P.VENCIMENTO, P.DESCRICAO, P.VALOR, P.MULTA, P.VALORPAGO,"
                               " P.VALORRESTANTE FROM PARCELADECOMPRA P"),
                {QStringLiteral("WHERE (CODIGOCLIENTE = :CODIGOCLIENTE) AND EXISTS (SELECT PC.CODIGOVENDA FROM "
                                "PARCELADECOMPRA PC WHERE (PC.CODIGOCLIENTE = :CODIGOCLIENTE) AND "
                                "(PC.VALORRESTANTE <> 0))")},
                QStringLiteral("ORDER BY P.CODIGOVENDA, P.VENCIMENTO"), this)
    , QExec(dm.IBDolvero, IBTRetornaDebito, QStringLiteral("QExec"),
            QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = NULL"),
            {QStringLiteral("WHERE (PAGAMENTOSELETIVO IS NOT NULL) AND (CODIGOCLIENTE = :CODIGOCLIENTE)")}, {}, this)
    , TBQuitacaoTotal(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBQuitacaoTotal"),
                      QStringLiteral("SELECT COALESCE(SUM(VALORRESTANTE), 0.00) AS VALORTOTAL FROM PARCELADECOMPRA"),
                      {QStringLiteral("WHERE CODIGOCLIENTE = :CODIGOCLIENTE AND VENCIMENTO >= CURRENT_DATE AND "
                                      "VALORRESTANTE <> 0.00")},
                      {}, this)
    , TBItensParcelas(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBItensParcelas"),
                      QStringLiteral("SELECT VENDA, DATA, HORA, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO,"
                                     " PRECOTOTAL FROM VENDAS"),
                      {QStringLiteral("WHERE VENDA = :VENDA")}, QStringLiteral("ORDER BY SEQUENCIAL"), this)
    , TBRemessa(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBRemessa"),
                QStringLiteral("SELECT R.REMESSA, C.NOME, R.CONVENIO, R.DATALIMITE, R.VALORTOTAL, R.STATUS FROM "
                               "REMESSACONVENIO R LEFT JOIN CONVENIOS C ON (R.CONVENIO = C.CODIGO)"),
                {QStringLiteral("WHERE CAST(R.REMESSA AS VARCHAR(60)) = :REMESSA OR C.NOME CONTAINING :REMESSA")},
                QStringLiteral("ORDER BY R.REMESSA DESC"), this)
    , TBItensRemessa(dm.IBDolvero, dm.IB_TransPrincipal, QStringLiteral("TBItensRemessa"),
                     QStringLiteral("SELECT REMESSA, CODIGOCLIENTE, CLIENTE, VALOR FROM ITENSREMESSACONVENIO"),
                     {QStringLiteral("WHERE REMESSA = :REMESSA")}, QStringLiteral("ORDER BY CLIENTE"), this)
    , dm_(dm)
{
    setObjectName(QStringLiteral("Recebimentos"));
    setWindowTitle(QStringLiteral("Recebimentos"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setGeometry(12, 165, 780, 374);
    // Has to come first: Edit1Change reads the search field and zeraCliente writes to the labels,
    // and both exist only after this call.
    montaTela();

    // FormCreate: the customers read anew, nothing received yet.
    carregando_ = true;
    Edit1Change();
    carregando_ = false;
    zeraCliente();
    hhfCurrencyEdit2->setEnabled(false); // until a debt is loaded
    IB_SearchEdit1->setFocus(Qt::OtherFocusReason);
}

// Builds the search, the totals and the key list in a grid layout, then three panels that stay
// outside it: the statement, the instalments and the remittances. Those start hidden and get their
// geometry when they are shown, over the rest of the form. The event filters and connections come
// last, when the widgets they name exist.
void TRecebimentos::montaTela()
{
    auto *busca = rotulo(this, QStringLiteral("Digite o código, nome ou convênio do cliente"));
    IB_SearchEdit1 = new QLineEdit(this);
    IB_SearchEdit1->setObjectName(QStringLiteral("IB_SearchEdit1"));
    busca->setBuddy(IB_SearchEdit1);

    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    auto *modeloClientes = new ModeloConsulta(dm_.TBClientes,
                                              {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 70},
                                               {QStringLiteral("NOME"), QStringLiteral("Nome"), {}, 280},
                                               {QStringLiteral("CONVENIO"), QStringLiteral("Convênio"), {}, 150},
                                               {QStringLiteral("MATRICULA"), QStringLiteral("Matrícula"), {}, 90}},
                                              IB_Grid1);
    modeloClientes->acompanha(*IB_Grid1);

    auto *totais = new QFrame(this);
    totais->setObjectName(QStringLiteral("PnTotais"));
    auto *grade = new QGridLayout(totais);
    grade->addWidget(rotulo(totais, QStringLiteral("Cliente selecionado:")), 0, 0);
    Label11 = rotulo(totais, Nenhum, "Label11");
    grade->addWidget(Label11, 0, 1, 1, 3);
    grade->addWidget(rotulo(totais, QStringLiteral("Compra:")), 1, 0);
    Label6 = rotulo(totais, ZeroReais, "Label6");
    grade->addWidget(Label6, 1, 1);
    grade->addWidget(rotulo(totais, QStringLiteral("Multa:")), 2, 0);
    Label7 = rotulo(totais, ZeroReais, "Label7");
    grade->addWidget(Label7, 2, 1);
    // Caption and amount of the adjustment stay blank until mostraAjuste fills them, first through
    // zeraCliente in the constructor.
    Label15 = rotulo(totais, {}, "Label15");
    grade->addWidget(Label15, 3, 0);
    Label16 = rotulo(totais, {}, "Label16");
    grade->addWidget(Label16, 3, 1);
    grade->addWidget(rotulo(totais, QStringLiteral("Total:")), 4, 0);
    Label8 = rotulo(totais, ZeroReais, "Label8");
    grade->addWidget(Label8, 4, 1);
    auto *aPagar = rotulo(totais, QStringLiteral("Valor a pagar:"));
    grade->addWidget(aPagar, 5, 0);
    hhfCurrencyEdit2 = new CurrencyEdit(totais);
    hhfCurrencyEdit2->setObjectName(QStringLiteral("hhfCurrencyEdit2"));
    aPagar->setBuddy(hhfCurrencyEdit2);
    grade->addWidget(hhfCurrencyEdit2, 5, 1);
    Button1 = new QPushButton(QStringLiteral("Confirmar"), totais);
    Button1->setObjectName(QStringLiteral("Button1"));
    // A push button in a QDialog is auto-default, and Enter in a field would then press it. Here
    // Enter belongs to FormKeyDown, which loads the customer, and to AvancaComEnter.
    Button1->setAutoDefault(false);
    grade->addWidget(Button1, 6, 1);
    for (QLabel *valor : {Label6, Label7, Label16, Label8})
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *teclas = new QFrame(this);
    auto *listaTeclas = new QVBoxLayout(teclas);
    for (const char16_t *texto :
         {u"ESC - Cancelar o Recebimento   F5 - Pagamento Seletivo",
          u"F6 - Demonstrativo Detalhado   F7 - Demonstrativo Simplificado",
          u"F9 - Recebimento de remessas de convênio", u"F10 - Plano de Quitação Total", u"F11 - Desconto/Acréscimo"})
        listaTeclas->addWidget(rotulo(teclas, QString::fromUtf16(texto)));
    auto *dica = rotulo(teclas, QStringLiteral("Para imprimir os demonstrativos, pressione ESPAÇO após visualizá-lo na "
                                               "tela. Para sair pressione ESC."));
    dica->setWordWrap(true);
    listaTeclas->addWidget(dica);

    auto *layout = new QGridLayout(this);
    layout->addWidget(busca, 0, 0);
    layout->addWidget(IB_SearchEdit1, 1, 0);
    layout->addWidget(IB_Grid1, 2, 0, 2, 1);
    layout->addWidget(totais, 0, 1, 3, 1);
    layout->addWidget(teclas, 3, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    // The statement over the whole form.
    Richedit1 = new QPlainTextEdit(this);
    Richedit1->setObjectName(QStringLiteral("Richedit1"));
    Richedit1->setReadOnly(true);
    // Wrapping would break the statement's wide lines and with them its columns; a line that does
    // not fit is scrolled instead.
    Richedit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The columns line up only in a fixed-pitch font. The style hint asks for one where no family
    // of this name is installed.
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    Richedit1->setFont(fixa);
    Richedit1->hide();

    // The selective payment.
    PnSeletivo = new QFrame(this);
    PnSeletivo->setObjectName(QStringLiteral("PnSeletivo"));
    PnSeletivo->setFrameShape(QFrame::Box);
    PnSeletivo->setAutoFillBackground(true);
    DBGParcelas = gradeLeitura(PnSeletivo, QStringLiteral("DBGParcelas"));
    // Cells, not rows, are selected, since F5PagamentoSeletivo puts the cursor on the cell of the
    // amount to pay.
    DBGParcelas->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Typing a figure opens the editor at once, without a separate key to begin editing.
    DBGParcelas->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::DoubleClicked);
    // PAGAMENTOSELETIVO is the one column with the final true; the user types into it, and
    // BitBtn1Click checks and adds up its values.
    auto *modeloParcelas = new ModeloConsulta(dm_.TBParcelas,
                                              {{QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento"), {}, 90},
                                               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}, 260},
                                               {QStringLiteral("VALORRESTANTE"), QStringLiteral("Valor Devido"),
                                                QStringLiteral("0.00"), 100},
                                               {QStringLiteral("MULTA"), QStringLiteral("Multa"),
                                                QStringLiteral("0.00"), 80},
                                               {QStringLiteral("PAGAMENTOSELETIVO"), QStringLiteral("Valor a Pagar"),
                                                QStringLiteral("0.00"), 100, true}},
                                              DBGParcelas);
    modeloParcelas->acompanha(*DBGParcelas);
    DBGItensParcelas = gradeLeitura(PnSeletivo, QStringLiteral("DBGItensParcelas"));
    // The items only follow the current instalment, so the focus stays out of them and the arrow
    // keys go on working in DBGParcelas.
    DBGItensParcelas->setFocusPolicy(Qt::NoFocus);
    auto *modeloItens = new ModeloConsulta(TBItensParcelas,
                                           {{QStringLiteral("DATA"), QStringLiteral("Data"), {}, 90},
                                            {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 260},
                                            {QStringLiteral("QUANTIDADE"), QStringLiteral("Quant."), QStringLiteral("0.000"), 70},
                                            {QStringLiteral("PRECOTOTAL"), QStringLiteral("V. Total"), QStringLiteral("0.00"), 90}},
                                           DBGItensParcelas);
    modeloItens->acompanha(*DBGItensParcelas);
    BitBtn1 = new QPushButton(QStringLiteral("F12 - Concluir Seleção"), PnSeletivo);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    // Without focus of its own, a click on the button does not end an open cell editor.
    // BitBtn1Click therefore moves the focus itself before it reads the values.
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    auto *seletivo = new QVBoxLayout(PnSeletivo);
    seletivo->addWidget(rotulo(PnSeletivo, QStringLiteral("Digite o valor a pagar de cada parcela")));
    seletivo->addWidget(DBGParcelas, 2);
    seletivo->addWidget(DBGItensParcelas, 1);
    seletivo->addWidget(BitBtn1, 0, Qt::AlignRight);
    PnSeletivo->hide();

    // The remittances.
    PnRemessa = new QFrame(this);
    PnRemessa->setObjectName(QStringLiteral("PnRemessa"));
    PnRemessa->setFrameShape(QFrame::Box);
    PnRemessa->setAutoFillBackground(true);
    auto *buscaRemessa = rotulo(PnRemessa, QStringLiteral("Digite o número da remessa ou nome do convênio"));
    EdRemessa = new QLineEdit(PnRemessa);
    EdRemessa->setObjectName(QStringLiteral("EdRemessa"));
    buscaRemessa->setBuddy(EdRemessa);
    DBGRemessa = gradeLeitura(PnRemessa, QStringLiteral("DBGRemessa"));
    auto *modeloRemessa = new ModeloConsulta(TBRemessa,
                                             {{QStringLiteral("REMESSA"), QStringLiteral("Remessa"), {}, 70},
                                              {QStringLiteral("NOME"), QStringLiteral("Convênio"), {}, 240},
                                              {QStringLiteral("DATALIMITE"), QStringLiteral("Data Limite"), {}, 90},
                                              {QStringLiteral("VALORTOTAL"), QStringLiteral("Valor Total"),
                                               QStringLiteral("0.00"), 90},
                                              {QStringLiteral("STATUS"), QStringLiteral("Status"), {}, 90}},
                                             DBGRemessa);
    modeloRemessa->acompanha(*DBGRemessa);
    DBGItensRemessa = gradeLeitura(PnRemessa, QStringLiteral("DBGItensRemessa"));
    // As with the instalments' items: the list follows the current remittance and takes no keys.
    DBGItensRemessa->setFocusPolicy(Qt::NoFocus);
    auto *modeloItensRemessa = new ModeloConsulta(TBItensRemessa,
                                                  {{QStringLiteral("CODIGOCLIENTE"), QStringLiteral("Código"), {}, 70},
                                                   {QStringLiteral("CLIENTE"), QStringLiteral("Cliente"), {}, 280},
                                                   {QStringLiteral("VALOR"), QStringLiteral("Valor"),
                                                    QStringLiteral("0.00"), 90}},
                                                  DBGItensRemessa);
    modeloItensRemessa->acompanha(*DBGItensRemessa);
    Button2 = new QPushButton(QStringLiteral("F12 - RECEBER CONVÊNIO"), PnRemessa);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    Button2->setFocusPolicy(Qt::NoFocus);
    auto *remessa = new QVBoxLayout(PnRemessa);
    remessa->addWidget(buscaRemessa);
    remessa->addWidget(EdRemessa);
    remessa->addWidget(DBGRemessa, 2);
    remessa->addWidget(DBGItensRemessa, 1);
    remessa->addWidget(Button2, 0, Qt::AlignRight);
    PnRemessa->hide();

    // Must run after the panels are built, because findChildren returns only the widgets that
    // exist at this moment, at whatever depth. A widget created further down would not get the
    // filter from this loop.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(IB_SearchEdit1, &QLineEdit::textChanged, this, safeSlot(this, [this] { Edit1Change(); }));
    connect(EdRemessa, &QLineEdit::textChanged, this, safeSlot(this, [this] { EdRemessaChange(); }));
    // Leaving the loaded customer's row drops his figures. Button1Click takes the customer from
    // the current row but the debt from devido_ and multa_, so without this one customer's debt
    // could be charged to another. A remittance is left alone, as its figures do not come from the
    // customer list.
    connect(&dm_.TBClientes, &Consulta::posicaoMudou, this, safeSlot(this, [this] {
                if (!carregando_ && clienteCarregado() && !convenio_)
                    zeraCliente();
            }));
    // Keeps the items of the current instalment's sale beside it. Closing comes before the test,
    // so that with no instalment the list is left empty instead of showing the items of the
    // previous sale.
    connect(&dm_.TBParcelas, &Consulta::posicaoMudou, this, safeSlot(this, [this] {
                const fb::Row *parcela = dm_.TBParcelas.aberta() ? dm_.TBParcelas.linhaAtual() : nullptr;
                TBItensParcelas.fecha();
                if (!parcela)
                    return;
                TBItensParcelas.parametro(QStringLiteral("VENDA"), (*parcela)[QStringLiteral("CODIGOVENDA")]);
                TBItensParcelas.abre();
            }));
    // The same for the remittances: the customers listed below are those of the current one, and
    // none when the search finds nothing.
    connect(&TBRemessa, &Consulta::posicaoMudou, this, safeSlot(this, [this] {
                const fb::Row *r = TBRemessa.aberta() ? TBRemessa.linhaAtual() : nullptr;
                TBItensRemessa.fecha();
                if (!r)
                    return;
                TBItensRemessa.parametro(QStringLiteral("REMESSA"), (*r)[QStringLiteral("REMESSA")]);
                TBItensRemessa.abre();
            }));
    connect(Button1, &QPushButton::clicked, this, safeSlot(this, [this] { Button1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    connect(Button2, &QPushButton::clicked, this, safeSlot(this, [this] { Button2Click(); }));
    connect(IB_Grid1, &QTableView::doubleClicked, this, safeSlot(this, [this] { IB_Grid1DblClick(); }));
}

// Runs at each change of the search text. The parameter is set between fecha and abre, as in
// EdRemessaChange, so that the query is read again with the new text.
void TRecebimentos::Edit1Change()
{
    Consulta &clientes = dm_.TBClientes;
    clientes.fecha();
    clientes.parametro(QStringLiteral("PROCURA"), IB_SearchEdit1->text());
    clientes.abre();
}

void TRecebimentos::EdRemessaChange()
{
    TBRemessa.fecha();
    TBRemessa.parametro(QStringLiteral("REMESSA"), EdRemessa->text());
    TBRemessa.abre();
}

// Also true for a remittance, because Button2Click writes its name into the same label. Callers
// that need a real customer have to test convenio_ besides.
bool TRecebimentos::clienteCarregado() const
{
    return Label11->text() != Nenhum;
}

// Reads the total as shown, adjustment included, and not devido_ and multa_ alone. Label8 must
// therefore be brought up to date by mostraTotal whenever one of the three amounts changes.
bool TRecebimentos::temDebito() const
{
    return Label8->text() != ZeroReais;
}

// Only shows the adjustment; ajuste_ has to be set by the caller. The amount is expected without
// its sign, since the caption and the colour tell a discount (red) from a surcharge (navy).
void TRecebimentos::mostraAjuste(const QString &legenda, Money valor, bool vermelho)
{
    Label15->setText(legenda);
    Label16->setText(valor.formatCurrency());
    cor(Label15, vermelho);
    cor(Label16, vermelho);
}

// ajuste_ carries its sign, negative for a discount. A debt of 100,00 with a fine of 2,00 and an
// adjustment of -10,00 shows R$ 92,00.
void TRecebimentos::mostraTotal()
{
    Label8->setText((devido_ + multa_ + ajuste_).formatCurrency());
}

// Clears the amounts, the remittance flag and the labels together, so that none is left from the
// previous customer. It leaves seletivo_ and the enabled and read-only state of the amount field
// as they are; callers that need those reset do it themselves, as Esc does.
void TRecebimentos::zeraCliente()
{
    devido_ = Money();
    multa_ = Money();
    ajuste_ = Money();
    convenio_ = false;
    hhfCurrencyEdit2->setValue(Money());
    for (QLabel *valor : {Label6, Label7, Label8})
        valor->setText(ZeroReais);
    mostraAjuste(QStringLiteral("Desc./Acrésc.:"), Money(), false);
    Label11->setText(Nenhum);
}

// Loads the debt of the list's current customer and makes him the selected one. Enter in the
// search or in the list comes here, and so does Esc when it leaves the remittances, which had
// cleared the customer.
void TRecebimentos::IB_SearchEdit1KeyPress()
{
    const fb::Row *atual = dm_.TBClientes.aberta() ? dm_.TBClientes.linhaAtual() : nullptr;
    if (!atual) {
        Label11->setText(Nenhum);
        showNotice(QStringLiteral("Nenhum cliente foi selecionado!!!"));
        IB_SearchEdit1->setFocus(Qt::OtherFocusReason);
        IB_SearchEdit1->selectAll();
        return;
    }
    // A copy, so that the code and the name used below do not hang on a pointer into the list's
    // current row.
    const fb::Row cliente = *atual;
    {
        // The row is read between the two calls of FinalizarTransacao. The amounts wait in locals
        // and reach devido_, multa_ and diaDebito_ only when both calls succeeded, so a failure
        // never leaves a new debt beside an old fine or day.
        auto transacao = dm_.IniciarTransacao(ProcRetornaDebito);
        ProcRetornaDebito.parametro(QStringLiteral("CODIGOCLIENTE"), cliente[QStringLiteral("CODIGO")]);
        if (!dm_.FinalizarTransacao(ProcRetornaDebito, false, true))
            return;
        const fb::Row *debito = ProcRetornaDebito.linhaAtual();
        // No row at all counts as no debt, the same as a row with empty sums.
        const Money devido = debito ? coluna(*debito, "SOMAVALOR") : Money();
        const Money multa = debito ? coluna(*debito, "SOMAMULTA") : Money();
        const QDate dia = debito ? debito->date(QStringLiteral("DATA")).value_or(QDate()) : QDate();
        hhfCurrencyEdit2->setValue(devido + multa);
        if (!dm_.FinalizarTransacao(ProcRetornaDebito, true, false))
            return;
        devido_ = devido;
        multa_ = multa;
        // The server's day on which the fine was worked out; Button1Click passes it on to the sale
        // screen. It is an invalid date if the query gave no row.
        diaDebito_ = dia;
    }
    convenio_ = false;
    // Loading starts afresh, even for the same customer: an earlier selective payment, discount or
    // remittance no longer holds.
    seletivo_ = QStringLiteral("N");
    ajuste_ = Money();
    mostraAjuste(QStringLiteral("Desc./Acrésc.:"), Money(), false);
    Label6->setText(devido_.formatCurrency());
    Label7->setText(multa_.formatCurrency());
    mostraTotal();
    // From here on clienteCarregado is true, even if he owes nothing; temDebito then makes the
    // function keys refuse.
    Label11->setText(cliente.string(QStringLiteral("NOME")));
    // Undoes the lock that the total settlement puts on the field.
    hhfCurrencyEdit2->setReadOnly(false);
    // The field was filled with debt plus fine above. With nothing owed it is disabled and the
    // search gets the focus back for the next customer.
    if (hhfCurrencyEdit2->value() != Money()) {
        hhfCurrencyEdit2->setEnabled(true);
        hhfCurrencyEdit2->setFocus(Qt::OtherFocusReason);
        hhfCurrencyEdit2->selectAll();
    } else {
        hhfCurrencyEdit2->setEnabled(false);
        IB_SearchEdit1->setFocus(Qt::OtherFocusReason);
    }
}

// Gives the window back after a refusal. The amount field returns to the state it had before the
// click and is not simply enabled, because a disabled field is what marks a selective payment.
void TRecebimentos::liberaControles(bool editavel)
{
    Button1->setEnabled(true);
    IB_SearchEdit1->setEnabled(true);
    IB_Grid1->setEnabled(true);
    hhfCurrencyEdit2->setEnabled(editavel);
    if (podeFocar(hhfCurrencyEdit2))
        hhfCurrencyEdit2->setFocus(Qt::OtherFocusReason);
    else
        Button1->setFocus(Qt::OtherFocusReason);
}

// Validates the receipt and delivers it. The controls are disabled while the checks run; a refusal
// enables them again through liberaControles, and an accepted receipt leaves them disabled because
// the window closes.
void TRecebimentos::Button1Click()
{
    // Has to be read before the loop below disables the field, since it later decides between N
    // and S.
    const bool editavel = hhfCurrencyEdit2->isEnabled();
    for (QWidget *w : std::initializer_list<QWidget *>{Button1, IB_SearchEdit1, IB_Grid1, hhfCurrencyEdit2})
        w->setEnabled(false);
    const auto recusa = [&](const QString &mensagem) {
        showNotice(mensagem);
        liberaControles(editavel);
    };
    const Money valor = hhfCurrencyEdit2->value();
    if (valor == Money())
        return recusa(QStringLiteral("O valor a pagar não pode ser igual a zero!!!"));
    if (valor < Money())
        return recusa(QStringLiteral("O valor a pagar não pode ser negativo!!!"));

    QuadroVenda quadro(dm_.pastaPrograma());
    // A remittance is handled before the customer's checks, which do not apply to it. Its value is
    // taken again from the current row of TBRemessa and not from the amount field, and it goes out
    // without adjustment or selection.
    if (convenio_) {
        const fb::Row *r = TBRemessa.aberta() ? TBRemessa.linhaAtual() : nullptr;
        if (!r)
            return recusa(QStringLiteral("Não foi selecionado nenhum convênio!!!"));
        const Money total = coluna(*r, "VALORTOTAL");
        const int remessa = int(r->integer(QStringLiteral("REMESSA")).value_or(0));
        quadro.grava(QuadroVenda::StatusVenda, QStringLiteral("RecebimentoConvênio"));
        quadro.grava(QuadroVenda::ValorPagamento, total);
        quadro.grava(QuadroVenda::RemessaConvenio, remessa);
        quadro.grava(QuadroVenda::RecebimentoBaixado, false);
        // The window also works without a sale screen; QuadroVenda gets the receipt in either
        // case.
        if (PDV) {
            PDV->Label8->setText(TPDV::Convenio);
            PDV->ValorRecebimento = total;
            PDV->ValorAcrescimoDesconto = Money();
            PDV->RemessaRecebimento = remessa;
            PDV->SeletivoRecebimento = QStringLiteral("N");
            PDV->MostraPagamentoRecebimento(QStringLiteral("Valor a pagar"), total);
        }
        endModal(*this, ModalResult::Ok);
        return;
    }

    // Compares the debt without the adjustment, so a surcharge alone cannot turn into a receipt.
    if (devido_ + multa_ == Money()) {
        showNotice(QStringLiteral("Não há compra para ser recebida"));
        liberaControles(editavel);
        IB_SearchEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The raw unit is a ten-thousandth, so 100 is one centavo and a smaller excess still passes.
    // With a debt of 100,00, a fine of 2,00 and a discount of 10,00 the limit is 92,00: 92,00 is
    // accepted and 92,01 refused.
    if (valor - (devido_ + multa_ + ajuste_) >= Money::fromRaw(100))
        return recusa(QStringLiteral("O Valor a ser recebido não pode ser maior que o valor devido !!!"));
    // Something has to remain for the debt itself once the surcharge is covered. With a surcharge
    // of 5,00, a payment of 5,00 is refused and one of 5,01 goes on.
    if (ajuste_ > Money() && valor <= ajuste_)
        return recusa(QStringLiteral("O Valor a pagar deve ser maior que o valor do acréscimo!!!"));
    // The field's state decides: BitBtn1Click disables it, whereas the total settlement only makes
    // it read-only and so remains N. Disabling the field for another reason would turn an ordinary
    // receipt into a selective one.
    seletivo_ = editavel ? QStringLiteral("N") : QStringLiteral("S");

    const fb::Row *atual = dm_.TBClientes.aberta() ? dm_.TBClientes.linhaAtual() : nullptr;
    if (!atual)
        return recusa(QStringLiteral("Nenhum cliente foi selecionado!!!"));
    const fb::Row cliente = *atual;
    const std::int64_t codigo = cliente.integer(QStringLiteral("CODIGO")).value_or(0);

    // The remittance guard: an open instalment already in a remittance (a
    // chosen one, for a selective payment).
    Consulta &guarda = dm_.QEXEC;
    // QEXEC belongs to the data module and gets its whole statement here, so it is closed before
    // the change and again once the answer is known. FIRST 1 is enough, as only the existence of
    // such an instalment matters.
    guarda.fecha();
    guarda.setSql(QStringLiteral("SELECT FIRST 1 REMESSACONVENIO FROM PARCELADECOMPRA"));
    QStringList where{QStringLiteral("WHERE (CODIGOCLIENTE = :CODIGOCLIENTE)"),
                      QStringLiteral("AND (VALORRESTANTE <> 0) AND (REMESSACONVENIO IS NOT NULL)")};
    // A selective payment is held back only by the instalments that were given an amount; COALESCE
    // makes an empty PAGAMENTOSELETIVO count as not chosen.
    if (seletivo_ == QLatin1String("S"))
        where << QStringLiteral("AND (COALESCE(PAGAMENTOSELETIVO, 0) <> 0)");
    guarda.setWhere(where);
    guarda.parametro(QStringLiteral("CODIGOCLIENTE"), codigo);
    guarda.abre();
    // Taken before the query is closed, as the refusal comes after it.
    const bool emRemessa = !guarda.vazia();
    guarda.fecha();
    if (emRemessa)
        return recusa(QStringLiteral("Recebimento não permitido!!! Já foi emitida um remessa para convênio que inclui "
                                     "este cliente!!!"));

    const QString nome = cliente.string(QStringLiteral("NOME"));
    quadro.grava(QuadroVenda::StatusVenda, QStringLiteral("Recebimento"));
    quadro.grava(QuadroVenda::NumeroCliente, int(codigo));
    quadro.grava(QuadroVenda::NomeCliente, nome);
    // The amount already includes the adjustment, which is written beside it with its sign. A debt
    // of 102,00 paid whole with a discount of 10,00 gives 92,00 here and -10,00 in ValorDesconto,
    // so a reader must not subtract it again.
    quadro.grava(QuadroVenda::ValorPagamento, valor);
    quadro.grava(QuadroVenda::ValorDesconto, ajuste_);
    quadro.grava(QuadroVenda::PagamentoSeletivo, seletivo_);
    quadro.grava(QuadroVenda::RecebimentoBaixado, false);
    // The sale screen gets the same receipt directly, plus the day of the debt, which is not
    // written to the QuadroVenda above.
    if (PDV) {
        PDV->ValorRecebimento = valor;
        PDV->ValorAcrescimoDesconto = ajuste_;
        PDV->ClienteRecebimento = int(codigo);
        PDV->DiaRecebimento = diaDebito_;
        PDV->SeletivoRecebimento = seletivo_;
        PDV->Label8->setText(TPDV::Recebimento);
        PDV->Label6->setText(QString::number(codigo) + QStringLiteral(" - ") + nome);
        PDV->MostraPagamentoRecebimento(QStringLiteral("Valor a Pagar"), valor);
    }
    endModal(*this, ModalResult::Ok);
}

// Lets the discount form set ajuste_, for the whole debt or for the chosen instalments. Cancelling
// that form leaves the adjustment as it was.
void TRecebimentos::F11DescontoAcrescimo()
{
    if (!clienteCarregado())
        return showNotice(NenhumSelecionado);
    if (!temDebito())
        return showNotice(QStringLiteral("O cliente selecionado não possui contas!!!"));
    if (convenio_)
        return showNotice(QStringLiteral("Não é permitido descontos ou acréscimos para convênios!!!"));
    if (!dm_.ExibeTeladeSenha(false))
        return;
    // Opened here, not through the sale screen, which holds this form open.
    const bool seletivo = !hhfCurrencyEdit2->isEnabled() && !convenio_;
    TDescontos descontos(dm_, this);
    descontos.setModo(2);
    descontos.defineRecebimento(seletivo ? hhfCurrencyEdit2->value() : devido_ + multa_, seletivo);
    // The sale screen hears of the adjustment as soon as the discount form stores it, before any
    // receipt is confirmed. That is why done has to take it back when this window closes without
    // Ok.
    if (PDV)
        connect(&descontos, &TDescontos::ajusteGravado, PDV, &TPDV::AjusteGravado);
    if (DialogHost::exec(descontos) == ModalResult::Ok) {
        ajuste_ = descontos.ajuste();
        // A discount comes back negative and is shown without the sign: -10,00 appears as a red
        // Desconto of R$ 10,00.
        if (ajuste_ < Money())
            mostraAjuste(QStringLiteral("Desconto:"), -ajuste_, true);
        else
            mostraAjuste(QStringLiteral("Acréscimo:"), ajuste_, false);
        mostraTotal();
        // Starts again from the full base, so a partial amount typed earlier is replaced. Chosen
        // instalments of 40,00 with a surcharge of 2,00 give 42,00; without a selection the base
        // is the whole debt with its fine.
        hhfCurrencyEdit2->setValue(seletivo ? totalSeletivo_ + ajuste_ : devido_ + multa_ + ajuste_);
    }
    activateWindow();
    if (podeFocar(hhfCurrencyEdit2)) {
        hhfCurrencyEdit2->setFocus(Qt::OtherFocusReason);
        hhfCurrencyEdit2->selectAll();
    } else {
        Button1->setFocus(Qt::OtherFocusReason);
    }
}

// Opens the panel where an amount is typed for each instalment. The amounts are kept in the
// database, in PAGAMENTOSELETIVO, so those of an earlier selection must be gone before the grid is
// read.
void TRecebimentos::F5PagamentoSeletivo()
{
    if (!clienteCarregado())
        return showNotice(NenhumSelecionado);
    if (!temDebito())
        return showNotice(QStringLiteral("O cliente não possui contas a pagar !!!"));
    // An adjustment made so far was worked out on another base than the instalments about to be
    // chosen, so it is dropped and the total shown anew.
    if (ajuste_ != Money()) {
        ajuste_ = Money();
        mostraAjuste(QStringLiteral("Desc./Acrésc.:"), Money(), false);
        mostraTotal();
        showNotice(QStringLiteral("Em caso de pagamento seletivo, o DESCONTO/ACRÉSCIMO deve ser feito após a seleção dos "
                                  "pagamentos, portanto, o Desconto/Acréscimo foi cancelado!!!"));
    }
    const fb::Row *atual = dm_.TBClientes.linhaAtual();
    if (!atual)
        return;
    // Copied as a value, so that each repetition below uses the same customer.
    const fb::Value codigo = (*atual)[QStringLiteral("CODIGO")];
    // Run again when it loses an instalment's row to another terminal.
    if (!RepeteTransacao([&] {
            // The transaction begins inside the repeated block, so that each attempt has one of
            // its own.
            auto transacao = dm_.IniciarTransacao(QExec);
            QExec.parametro(QStringLiteral("CODIGOCLIENTE"), codigo);
            return dm_.FinalizarTransacao(QExec, true, true);
        }))
        return;
    // Read only after the clearing has succeeded; opened earlier, the grid could still show the
    // old amounts and BitBtn1Click would add them up.
    dm_.TBParcelas.fecha();
    dm_.TBParcelas.parametro(QStringLiteral("CODIGO"), codigo);
    dm_.TBParcelas.abre();
    // Leaves a margin of 20 pixels on each side: a form of 780 by 374 gives a panel of 740 by 334.
    PnSeletivo->setGeometry(rect().adjusted(20, 20, -20, -20));
    PnSeletivo->show();
    PnSeletivo->raise();
    DBGParcelas->setFocus(Qt::OtherFocusReason);
    if (!dm_.TBParcelas.vazia()) {
        // Holds only while the ModeloConsulta made in montaTela is the grid's direct model. With a
        // proxy model between them the cast would be wrong.
        auto *modelo = static_cast<ModeloConsulta *>(DBGParcelas->model());
        // Found by name, so the cursor still lands on the amount if the columns are rearranged.
        const int aPagar = modelo->coluna(QStringLiteral("PAGAMENTOSELETIVO"));
        DBGParcelas->setCurrentIndex(modelo->index(dm_.TBParcelas.posicao(), aPagar));
    }
}

// Closes the selection: stores the value being typed, checks the amount of each instalment and
// puts their sum into the amount field.
void TRecebimentos::BitBtn1Click()
{
    Consulta &parcelas = dm_.TBParcelas;
    // A value still being typed goes in first.
    // (the editor hands it over when it loses the focus).
    QWidget *foco = QApplication::focusWidget();
    if (foco && foco != DBGParcelas && DBGParcelas->isAncestorOf(foco))
        DBGParcelas->setFocus(Qt::OtherFocusReason);
    // The row must be stored and not just typed, because the remittance guard in Button1Click
    // reads PAGAMENTOSELETIVO from the database. If storing fails the panel stays open.
    if (parcelas.editando() && !parcelas.grava())
        return;
    const int lembrada = parcelas.posicao();
    // Kept in a member because F11DescontoAcrescimo adds the adjustment to it later. A refusal
    // sets it back to zero, so that no partial sum remains.
    totalSeletivo_ = Money();
    const auto recusa = [&](const QString &mensagem) {
        showNotice(mensagem);
        parcelas.move(lembrada);
        DBGParcelas->setFocus(Qt::OtherFocusReason);
        totalSeletivo_ = Money();
    };
    for (const fb::Row &p : parcelas.linhas()) {
        // An instalment left empty counts as zero and is simply not chosen. Amounts of 30,00,
        // empty and 20,00 make a total of 50,00.
        const Money aPagar = coluna(p, "PAGAMENTOSELETIVO");
        if (aPagar < Money())
            return recusa(QStringLiteral("O valor a pagar não pode ser negativo !!!"));
        // The limit holds for each instalment on its own, fine included; what is too much on one
        // cannot be made up by another.
        if (aPagar != Money()
            && aPagar > TDatacliente::DevidoComMulta(p[QStringLiteral("VALORRESTANTE")], p[QStringLiteral("MULTA")]))
            return recusa(QStringLiteral("O valor a pagar não pode ser maior que o valor devido !!!"));
        totalSeletivo_ += aPagar;
    }
    parcelas.move(lembrada);
    if (totalSeletivo_ == Money()) {
        showNotice(QStringLiteral("Não foi cadastrado nenhum pagamento seletivo!!!"));
        DBGParcelas->setFocus(Qt::OtherFocusReason);
        return;
    }
    hhfCurrencyEdit2->setValue(totalSeletivo_);
    // More than a lock: Button1Click and F11DescontoAcrescimo recognise the selective payment by
    // this disabled field.
    hhfCurrencyEdit2->setEnabled(false);
    PnSeletivo->hide();
    convenio_ = false;
    seletivo_ = QStringLiteral("S");
    Button1->setFocus(Qt::OtherFocusReason);
}

// Settles the whole debt with a percentage off the part that is not yet due. It replaces an
// adjustment made before, and it is refused for a remittance or after a selective payment.
void TRecebimentos::F10QuitacaoTotal()
{
    if (!clienteCarregado())
        return showNotice(NenhumSelecionado);
    if (!temDebito())
        return showNotice(QStringLiteral("O cliente selecionado não possui contas!!!"));
    dm_.TBPadrao.abre();
    const fb::Row *padrao = dm_.TBPadrao.linhaAtual();
    // The percentage comes from the shop's settings row; no row, an empty column or zero means
    // that the plan is switched off.
    const Money percentual = padrao ? coluna(*padrao, "DESCONTORECEBIMENTO") : Money();
    if (percentual == Money())
        return showNotice(QStringLiteral("Este plano não foi ativado!!!"));
    if (convenio_)
        return showNotice(QStringLiteral("Não é permitido descontos ou acréscimos para convênios!!!"));
    if (seletivo_ == QLatin1String("S"))
        return showNotice(QStringLiteral("Cancele o pagamento seletivo antes de fazer de executar a quitação total!!!"));
    const fb::Row *atual = dm_.TBClientes.linhaAtual();
    if (!atual)
        return;
    // Adds up what remains of the instalments due today or later. Those already overdue earn no
    // discount, and if nothing else is open the plan is refused.
    TBQuitacaoTotal.fecha();
    TBQuitacaoTotal.parametro(QStringLiteral("CODIGOCLIENTE"), (*atual)[QStringLiteral("CODIGO")]);
    TBQuitacaoTotal.abre();
    const Money aVencer = TBQuitacaoTotal.linhaAtual() ? coluna(*TBQuitacaoTotal.linhaAtual(), "VALORTOTAL") : Money();
    TBQuitacaoTotal.fecha();
    if (aVencer == Money())
        return showNotice(QStringLiteral("Todas as parcelas vencidas!!!"));
    // Both raw values are in ten-thousandths, so dividing by 10000 and by 100 turns the percentage
    // into a factor. With 200,00 not yet due and 5 percent: 2000000 * 50000 / 1000000 = 100000,
    // which is 10,00 before TruncaValor.
    const Money desconto =
        text::salescreen::TruncaValor(aVencer.mulDiv(percentual.raw(), 100 * 10000, Rounding::HalfAwayFromZero));
    ajuste_ = -desconto;
    mostraAjuste(QStringLiteral("Desconto:"), desconto, true);
    mostraTotal();
    // The discount is worked out on the part not yet due but taken from the whole debt. With
    // 300,00 owed, a fine of 4,00 and a discount of 10,00 the customer pays 294,00.
    hhfCurrencyEdit2->setValue(devido_ + multa_ - desconto);
    // The discount stands for paying everything, so the amount cannot be changed. Read-only and
    // not disabled, because a disabled field would make Button1Click treat this as a selective
    // payment.
    hhfCurrencyEdit2->setReadOnly(true);
    Button1->setFocus(Qt::OtherFocusReason);
}

// Covers the form with the statement. The focus has to go to Richedit1, since the space bar prints
// only when the key arrives there.
void TRecebimentos::mostraDemonstrativo(const QStringList &linhas)
{
    Richedit1->setPlainText(linhas.join(u'\n'));
    Richedit1->setGeometry(rect());
    Richedit1->show();
    Richedit1->raise();
    Richedit1->moveCursor(QTextCursor::Start);
    Richedit1->setFocus(Qt::OtherFocusReason);
}

namespace {

// Joins the shop's data, the moment and the customer. The current row of TBPadrao may be missing;
// empresaDaLinha takes the null pointer and leaves the shop blank.
CabecalhoDemonstrativo cabecalhoDe(TDatacliente &dm, const fb::Row &cliente)
{
    CabecalhoDemonstrativo c;
    dm.TBPadrao.abre();
    c.empresaDaLinha(dm.TBPadrao.linhaAtual());
    c.momento = Clock::now();
    c.codigoCliente = int(cliente.integer(QStringLiteral("CODIGO")).value_or(0));
    c.nomeCliente = cliente.string(QStringLiteral("NOME"));
    return c;
}

// The choice belongs to the sale screen; without one the subtotals are printed.
bool ocultaSubtotal()
{
    return PDV && PDV->OcultarSubtotal;
}

} // namespace

// Checks the selection and opens both queries of the statements for the customer. The caller
// builds the text from QDemo and QDemoParc only if a row comes back; the notices for no customer
// and no debt have been shown by then. An empty order leaves the one QDemo already has.
std::optional<fb::Row> TRecebimentos::leDemonstrativo(const QString &ordem)
{
    if (!clienteCarregado()) {
        showNotice(NenhumSelecionado);
        return std::nullopt;
    }
    if (!temDebito()) {
        showNotice(QStringLiteral("O cliente selecionado não possui contas!!!"));
        return std::nullopt;
    }
    const fb::Row *atual = dm_.TBClientes.linhaAtual();
    if (!atual)
        return std::nullopt;
    const fb::Row cliente = *atual;
    const fb::Value codigo = cliente[QStringLiteral("CODIGO")];
    QDemo.fecha();
    if (!ordem.isEmpty())
        QDemo.setOrdem(ordem);
    QDemo.parametro(QStringLiteral("CODIGOCLIENTE"), codigo);
    QDemo.abre();
    QDemoParc.fecha();
    QDemoParc.parametro(QStringLiteral("CODIGOCLIENTE"), codigo);
    QDemoParc.abre();
    return cliente;
}

void TRecebimentos::F6DemonstrativoDetalhado()
{
    // The sale has to come before SEQUENCIAL, because the detailed statement expects the items of
    // each sale in one run. Ordered by date and SEQUENCIAL alone, two sales of the same day could
    // alternate, such as 10, 11, 10, and sale 10 would then appear in two pieces.
    if (const std::optional<fb::Row> cliente = leDemonstrativo(QStringLiteral("ORDER BY DATA, VENDA, SEQUENCIAL")))
        mostraDemonstrativo(DemonstrativoDetalhado(cabecalhoDe(dm_, *cliente), QDemo.linhas(), QDemoParc.linhas(),
                                                   ocultaSubtotal()));
}

void TRecebimentos::F7DemonstrativoSimplificado()
{
    // With the order it has (the detailed statement's, once it was shown).
    if (const std::optional<fb::Row> cliente = leDemonstrativo({}))
        mostraDemonstrativo(DemonstrativoSimplificado(cabecalhoDe(dm_, *cliente), QDemo.linhas(), QDemoParc.linhas(),
                                                      ocultaSubtotal()));
}

void TRecebimentos::ImprimeDemonstrativo()
{
    if (!askYesNo(QStringLiteral("Confirma a impressão ???")))
        return;
    // Prints the text on the screen and does not query again, so the paper shows the same amounts
    // the customer was shown.
    const QStringList linhas = Richedit1->toPlainText().split(u'\n');
    try {
        // The settings are read at each printing, inside the try, so a failure to read them ends
        // in the same message as a printer failure. The statement stays on the screen and can be
        // printed again.
        const DolveroConfig config(dm_.pastaPrograma());
        if (config.imprimeMatricial())
            dm_.ImprimeMatricial(linhas, config.portaMatricial());
        else
            dm_.ImprimeMemo(linhas, 2);
    } catch (...) {
        showError(QStringLiteral("Falha na Impressão !!!"));
    }
}

void TRecebimentos::F9Remessas()
{
    // A remittance and a single customer exclude each other, so the customer's figures go first,
    // along with a lock left by the total settlement.
    if (clienteCarregado()) {
        zeraCliente();
        hhfCurrencyEdit2->setReadOnly(false);
    }
    // Searches even if the text is the same as before, so that the values and states of the
    // remittances are read anew each time the panel opens.
    EdRemessaChange();
    PnRemessa->setGeometry(rect().adjusted(20, 20, -20, -20));
    PnRemessa->show();
    PnRemessa->raise();
    EdRemessa->setFocus(Qt::OtherFocusReason);
}

// Takes the current remittance as what is to be received, in place of a customer's debt. The whole
// value goes into devido_, without fine or adjustment.
void TRecebimentos::Button2Click()
{
    const fb::Row *r = TBRemessa.aberta() ? TBRemessa.linhaAtual() : nullptr;
    if (!r) {
        showNotice(QStringLiteral("Não foi selecionado nenhum convênio!!!"));
        return;
    }
    // Trimmed and in capitals, so padding or another case in the column does not matter. Any other
    // status is refused.
    if (r->string(QStringLiteral("STATUS")).trimmed().toUpper() != QLatin1String("EM ABERTO")) {
        showNotice(QStringLiteral("Esta remessa já foi baixada ou cancelada!!!"));
        return;
    }
    const Money total = coluna(*r, "VALORTOTAL");
    // From here on, moves in the customer list no longer clear the figures, and Button1Click
    // follows the remittance's path.
    convenio_ = true;
    Label11->setText(QStringLiteral("Convênio ") + r->string(QStringLiteral("NOME")));
    devido_ = total;
    multa_ = Money();
    ajuste_ = Money();
    Label6->setText(total.formatCurrency());
    Label7->setText(ZeroReais);
    Label16->setText(ZeroReais);
    Label8->setText(total.formatCurrency());
    PnRemessa->hide();
    hhfCurrencyEdit2->setValue(total);
    // A remittance is received whole. The disabled field does not make it a selective payment,
    // because convenio_ is tested first.
    hhfCurrencyEdit2->setEnabled(false);
    Button1->setFocus(Qt::OtherFocusReason);
}

// isHidden looks only at the panel's own state, whereas isVisible would also be false while the
// form itself is not on the screen.
bool TRecebimentos::painelAberto() const
{
    return !Richedit1->isHidden() || !PnRemessa->isHidden() || !PnSeletivo->isHidden();
}

// Each press takes back one layer: first an open panel, then the loaded customer or remittance,
// and only then the window. The order matters, since a customer can be loaded beneath an open
// panel.
void TRecebimentos::Esc()
{
    if (!PnRemessa->isHidden()) {
        convenio_ = false;
        PnRemessa->hide();
        // Opening the remittances had cleared the customer, so the debt of the list's current one
        // is loaded again.
        IB_SearchEdit1KeyPress();
        return;
    }
    if (!PnSeletivo->isHidden()) {
        // Only the row still being edited is undone. Amounts already stored stay in the table
        // until F5PagamentoSeletivo clears them at its next opening.
        if (dm_.TBParcelas.editando())
            dm_.TBParcelas.cancela();
        PnSeletivo->hide();
        hhfCurrencyEdit2->setValue(Money());
        // Enabling the field again also ends the selective state, as Button1Click goes by it; the
        // amount starts from zero.
        hhfCurrencyEdit2->setEnabled(true);
        hhfCurrencyEdit2->setReadOnly(false);
        hhfCurrencyEdit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!Richedit1->isHidden()) {
        Richedit1->hide();
        hhfCurrencyEdit2->setReadOnly(false);
        if (podeFocar(hhfCurrencyEdit2))
            hhfCurrencyEdit2->setFocus(Qt::OtherFocusReason);
        else
            Button1->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With a customer or remittance loaded, the window stays open and returns to the search, ready
    // for another.
    if (clienteCarregado()) {
        zeraCliente();
        seletivo_ = QStringLiteral("N");
        hhfCurrencyEdit2->setReadOnly(false);
        hhfCurrencyEdit2->setEnabled(true);
        IB_SearchEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (PDV && PDV->Edit1->isVisible())
        PDV->Edit1->setFocus(Qt::OtherFocusReason);
    endModal(*this, ModalResult::Cancel);
}

void TRecebimentos::IB_Grid1DblClick()
{
    const fb::Row *atual = dm_.TBClientes.aberta() ? dm_.TBClientes.linhaAtual() : nullptr;
    if (!atual)
        return;
    // Not deleted here, because the panel frees itself when it closes. It must not be used after
    // exec.
    auto *detalhes = new TFrmDetClientes(*atual, this);
    DialogHost::exec(*detalhes);
}

void TRecebimentos::done(int resultado)
{
    // Left without a receipt: the discount or surcharge the discount form
    // gave the sale screen goes too, so that the next sale does not take it
    // for its own (it would keep the customer's automatic discount out).
    if (resultado != int(ModalResult::Ok) && PDV && PDV->ValorAcrescimoDesconto != Money()) {
        PDV->ValorAcrescimoDesconto = Money();
        PDV->quadro().grava(QuadroVenda::ValorDesconto, Money());
    }
    TDatacliente::FechaQuery(*this);
    // Closed by name, because this query belongs to the data module and not to this window.
    dm_.TBParcelas.fecha();
    QDialog::done(resultado);
}

// Serves the event filter and keyPressEvent alike. True means that the key is used up; the
// function keys give true even when their action was refused, so they go no further.
bool TRecebimentos::FormKeyDown(QObject *alvo, int tecla)
{
    const bool naBusca = alvo == IB_SearchEdit1 || alvo == IB_Grid1;
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter loads the customer only from the search or the list. Elsewhere it is given back,
        // so that AvancaComEnter can deal with it.
        if (naBusca && !painelAberto()) {
            IB_SearchEdit1KeyPress();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // An open panel keeps its arrows, and in the customer list they move the row. From any
        // other field the first press only brings the focus to the list and is used up there, so
        // the current customer does not change.
        if (!PnRemessa->isHidden() || !PnSeletivo->isHidden() || alvo == IB_Grid1 || !Richedit1->isHidden())
            return false;
        IB_Grid1->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Space:
        // Space prints only while the statement has the focus; in the search fields it remains an
        // ordinary character.
        if (alvo == Richedit1 && !Richedit1->isHidden()) {
            ImprimeDemonstrativo();
            return true;
        }
        return false;
    case Qt::Key_F5:
        F5PagamentoSeletivo();
        return true;
    case Qt::Key_F6:
        F6DemonstrativoDetalhado();
        return true;
    case Qt::Key_F7:
        F7DemonstrativoSimplificado();
        return true;
    case Qt::Key_F9:
        F9Remessas();
        return true;
    case Qt::Key_F10:
        F10QuitacaoTotal();
        return true;
    case Qt::Key_F11:
        F11DescontoAcrescimo();
        return true;
    case Qt::Key_F12:
        // Confirms whichever of the two selection panels is open, and does nothing when both are
        // hidden.
        if (!PnRemessa->isHidden())
            Button2Click();
        else if (!PnSeletivo->isHidden())
            BitBtn1Click();
        return true;
    case Qt::Key_Escape:
        Esc();
        return true;
    default:
        return false;
    }
}

// Sees the keys of the child widgets before they do. FormKeyDown has the first choice, then
// AvancaComEnter, and what neither takes goes on to the widget.
bool TRecebimentos::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        // A value being typed in the instalment grid's editor keeps its keys.
        const bool editorDaGrade = watched != DBGParcelas && DBGParcelas->isAncestorOf(qobject_cast<QWidget *>(watched));
        // F12 and Esc are let through even while a value is being typed, because they conclude or
        // abandon the selection. The other keys would otherwise be caught, Enter and the function
        // keys among them.
        if (editorDaGrade && tecla->key() != Qt::Key_F12 && tecla->key() != Qt::Key_Escape)
            return QDialog::eventFilter(watched, event);
        bool tomou = false;
        guardHandler(this, [&] { tomou = FormKeyDown(watched, tecla->key()); });
        // The instalment grid is left out, so that Enter there keeps its meaning for the grid and
        // does not move on to the next field.
        if (!tomou && watched != DBGParcelas && !editorDaGrade)
            tomou = AvancaComEnter::trata(*this, watched, *tecla);
        if (tomou)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Handles the keys that reach the form itself, where no filter is installed. Esc never goes on to
// QDialog, which would reject the dialog at once and skip the step-by-step retreat of Esc.
void TRecebimentos::keyPressEvent(QKeyEvent *event)
{
    bool tomou = false;
    guardHandler(this, [&] { tomou = FormKeyDown(this, event->key()); });
    if (!tomou && event->key() != Qt::Key_Escape)
        QDialog::keyPressEvent(event);
}

} // namespace dolvero::pos
