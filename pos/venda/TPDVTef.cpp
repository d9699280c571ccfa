// The sale screen's part of the card-payment (TEF) module: the card and
// cheque submenu of the payment page, what is still payable by TEF, and the
// panels the client's messages show on. Nothing in the program shows the
// submenu, so all of it waits for a TEF build.

#include "pos/venda/TPDV.h"

#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "pos/dados/TDatacliente.h"

#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

const QString TPDV::ValorMaximoUltrapassado = QStringLiteral("Valor máximo permitido ultrapassado!!!");

namespace {

// Columns of TBMenuCC: the text the operator reads and, kept hidden, the value that
// DBGMenuKeyPress compares with the key pressed.
constexpr int ColunaDescricaoMenuCC = 0;
constexpr int ColunaValorMenuCC = 1;
const QColor AzulMenuCC(0, 64, 128);

} // namespace

void TPDV::montaMenuCC(QWidget &pagina)
{
    PNMenuCC = new QFrame(&pagina);
    PNMenuCC->setObjectName(QStringLiteral("PNMenuCC"));
    PNMenuCC->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PNMenuCC->setLineWidth(3);
    // A child widget does not fill its own background by default; without this the blue set below
    // would not show.
    PNMenuCC->setAutoFillBackground(true);
    QPalette fundo = PNMenuCC->palette();
    fundo.setColor(QPalette::Window, AzulMenuCC);
    PNMenuCC->setPalette(fundo);

    Label52 = new QLabel(QStringLiteral("Selecione o tipo de venda com cartão"), PNMenuCC);
    Label52->setObjectName(QStringLiteral("Label52"));
    Label52->setAlignment(Qt::AlignCenter);
    QFont titulo = Label52->font();
    titulo.setBold(true);
    titulo.setPixelSize(19);
    Label52->setFont(titulo);
    QPalette branco = Label52->palette();
    branco.setColor(QPalette::WindowText, Qt::white);
    Label52->setPalette(branco);

    TBMenuCC = new QStandardItemModel(this);
    TBMenuCC->setObjectName(QStringLiteral("TBMenuCC"));
    DBGMenu = new QTableView(PNMenuCC);
    DBGMenu->setObjectName(QStringLiteral("DBGMenu"));
    DBGMenu->setModel(TBMenuCC);
    DBGMenu->setFrameStyle(QFrame::NoFrame);
    DBGMenu->horizontalHeader()->hide();
    DBGMenu->verticalHeader()->hide();
    DBGMenu->setShowGrid(false);
    DBGMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGMenu->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGMenu->setTabKeyNavigation(false);
    // Every cell bold; white on the panel's blue, the selected row black on
    // white, shown even when the grid has lost the focus.
    QPalette cores = DBGMenu->palette();
    for (QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive}) {
        cores.setColor(grupo, QPalette::Base, AzulMenuCC);
        cores.setColor(grupo, QPalette::Text, Qt::white);
        cores.setColor(grupo, QPalette::Highlight, Qt::white);
        cores.setColor(grupo, QPalette::HighlightedText, Qt::black);
    }
    DBGMenu->setPalette(cores);
    QFont negrito = DBGMenu->font();
    negrito.setBold(true);
    negrito.setPixelSize(19);
    DBGMenu->setFont(negrito);

    auto *layout = new QVBoxLayout(PNMenuCC);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(0);
    layout->addWidget(Label52);
    layout->addWidget(DBGMenu, 1);
}

// Panel13 and the central widget must exist before this runs, since they become the parents.
// Positions are fixed and count from each parent's own corner: (25, 20) inside Panel13, (25, 100)
// inside the central widget.
void TPDV::montaPaineisTEF()
{
    const auto painel = [](QWidget *pai, const QString &nome, const QString &texto) {
        auto *rotulo = new QLabel(texto, pai);
        rotulo->setObjectName(nome);
        rotulo->setAlignment(Qt::AlignCenter);
        rotulo->setWordWrap(true);
        rotulo->setFrameStyle(QFrame::Panel | QFrame::Raised);
        rotulo->hide();
        return rotulo;
    };
    PnMensTEFInicio = painel(Panel13, QStringLiteral("PnMensTEFInicio"), QString());
    PnMensTEFInicio->setGeometry(25, 20, 600, 60);
    PnMensTEF = painel(centralWidget(), QStringLiteral("PnMensTEF"), QStringLiteral("MENSAGENS TEF"));
    PnMensTEF->setGeometry(25, 100, 600, 60);
    MemoTEF = new QPlainTextEdit(centralWidget());
    MemoTEF->setObjectName(QStringLiteral("MemoTEF"));
    MemoTEF->hide();
    EdtIpSiTef = new QLineEdit(centralWidget());
    EdtIpSiTef->setObjectName(QStringLiteral("EdtIpSiTef"));
    EdtIpSiTef->hide();
}

// Only the exact text "Cheque" gives the cheque rows, while Menu_Cheque_Cartao_TEF takes every
// text but "Cartão" as cheque. Pass one of these two, and the same one to both methods.
void TPDV::MontaMenuCC(const QString &tipo)
{
    TBMenuCC->clear();
    if (tipo == QLatin1String("Cheque")) {
        TDatacliente::ItemMenu(*TBMenuCC, QStringLiteral("1 - CHEQUE SOB CONSULTA"), QStringLiteral("1"));
        TDatacliente::ItemMenu(*TBMenuCC, QStringLiteral("2 - CHEQUE SEM CONSULTA"), QStringLiteral("2"));
    } else {
        TDatacliente::ItemMenu(*TBMenuCC, QStringLiteral("1 - VENDA COM CARTÃO T.E.F."), QStringLiteral("1"));
        TDatacliente::ItemMenu(*TBMenuCC, QStringLiteral("2 - VENDA COM CARTÃO OFF-LINE"), QStringLiteral("2"));
    }
    TDatacliente::ItemMenu(*TBMenuCC, QStringLiteral("ESC - ABANDONAR A OPERAÇÃO"), QStringLiteral("ESC"));
    // clear() removed the columns too, so they are hidden and sized again after each filling, once
    // the rows have brought them back.
    DBGMenu->setColumnHidden(ColunaValorMenuCC, true);
    DBGMenu->setColumnWidth(ColunaDescricaoMenuCC, 379);
    // selectRow also moves the current cell, which LinhaMenuCC reads: a newly filled menu answers
    // 1.
    DBGMenu->selectRow(0);
}

// Counts from 1 to match the numbers in the menu, so the ESC row is 3. With no current row it
// gives 0, and Menu_Cheque_Cartao_TEF then opens nothing.
int TPDV::LinhaMenuCC() const
{
    const QModelIndex atual = DBGMenu->currentIndex();
    return atual.isValid() ? atual.row() + 1 : 0;
}

// The amount due follows the kind of sale, read from the text of Label8; an unlisted text gives
// zero. What was received is taken off, with DiferencaTEF given back: 100.00 due, 20.00 in the
// edit, 30.00 in cheques, 10.00 in cards and a difference of 5.00 leave 100.00 - 55.00 = 45.00.
// The result can be negative.
Money TPDV::ValorMaximoPermitidoTEF() const
{
    const QString tipo = Label8->text();
    Money base;
    if (tipo == VendaAVista)
        base = TotalVenda;
    else if (tipo == VendaAPrazo)
        base = ValorEntrada;
    else if (tipo == Recebimento || tipo == Convenio)
        base = ValorRecebimento;
    else
        return Money();
    return base - (hhfCurrencyEdit1->value() + TotalCheques + TotalCartoes - DiferencaTEF);
}

int TPDV::NumeroTransacoesTEF() const
{
    return int(dm_.TEF->respostasPendentes().size());
}

void TPDV::Menu_Cheque_Cartao_TEF(const QString &tipo)
{
    // Read before a form opens, so the test at the end still refers to the row the operator chose.
    const int linha = LinhaMenuCC();
    const bool dedicado = dm_.TEF->tipo() == int(TipoTef::CliSiTef);
    // The limit must be above zero: with exactly 0.00 left the operator gets the message and no
    // form opens.
    const auto abreTef = [&](const QString &classe) {
        if (ValorMaximoPermitidoTEF() > Money())
            ChamaFormulario(classe, ModoFormulario::Modal);
        else
            dm_.MensagemErro(ValorMaximoUltrapassado);
    };
    if (tipo == QStringLiteral("Cartão")) {
        if (linha == 1) {
            abreTef(dedicado ? QStringLiteral("TFrmTefDedicado") : QStringLiteral("TFrmTefDiscado"));
        } else if (linha == 2) {
            ChamaFormulario(QStringLiteral("TCartao"), ModoFormulario::Modal);
            MostraValorRecebido();
        }
    } else {
        if (linha == 1) {
            abreTef(dedicado ? QStringLiteral("TFrmTefDedCheque") : QStringLiteral("TFrmConsultaCheque"));
        } else if (linha == 2) {
            ChamaFormulario(QStringLiteral("TCheque"), ModoFormulario::Modal);
            MostraValorRecebido();
        }
    }
    // Runs for every row, ESC included. The page is enabled before it gets the focus, because a
    // disabled widget cannot take it.
    PNMenuCC->hide();
    PageControl1->setEnabled(true);
    PageControl1->setFocus(Qt::OtherFocusReason);
    // TEF covered the whole amount: the payment is confirmed and the sale
    // recorded as by the operator's two ENTERs.
    if (linha == 1 && NumeroTransacoesTEF() > 0 && ValorMaximoPermitidoTEF() <= Money()) {
        for (int i = 0; i < 2; ++i) {
            // Set again in each pass, so a change FormKeyDown might make to its argument does not
            // reach the second ENTER.
            int enter = Qt::Key_Return;
            FormKeyDown(enter);
        }
    }
}

// Qt's codes for the digit keys equal their characters, so the key converts directly to the text
// stored in the row: "2" selects the second row and sends ENTER. A digit with no row, such as 7,
// is still taken and changes nothing; other keys are left to the caller.
bool TPDV::DBGMenuKeyPress(int Key)
{
    QString valor;
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9)
        valor = QString(QChar(Key));
    else if (Key == Qt::Key_Escape)
        valor = QStringLiteral("ESC");
    else
        return false;
    for (int linha = 0; linha < TBMenuCC->rowCount(); ++linha) {
        if (TBMenuCC->item(linha, ColunaValorMenuCC)->text() == valor) {
            DBGMenu->selectRow(linha);
            int enter = Qt::Key_Return;
            FormKeyDown(enter);
            break;
        }
    }
    return true;
}

// The free panel shows only after CancelaVenda succeeds; on failure the screen stays as it was and
// the caller gets false.
bool TPDV::CancelaVendaPeloTEF()
{
    if (!CancelaVenda())
        return false;
    mostraPainelLivre();
    return true;
}

} // namespace dolvero::pos
