/*
 * Runs the product search as the text changes and hands the chosen code back to the order. Each
 * change of the search box closes Q, gives it the new text and opens it again, and the grid and
 * the stock label are both bound to that one query. A change of ordering takes the same path, so
 * the search box is read again each time. Selecting a row writes its code into the order's Edit1
 * and ends the dialog, and done() then closes Q. Keys reach FormKeyDown either through the event
 * filter on the child widgets or through the dialog's own keyPressEvent.
 */
#include "pos/farmaciapopular/TPesqProdutosFP.h"

#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/consulta/VinculoCampo.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/farmaciapopular/ConsultasFP.h"
#include "pos/farmaciapopular/TFrmCadAutorizacao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

// Q is declared before dm_, so it is initialised first and has to be built from the parameter dm;
// the member dm_ is not bound yet at that point.
TPesqProdutosFP::TPesqProdutosFP(TDatacliente &dm, TFrmCadAutorizacao &pedido, QWidget *parent)
    : QDialog(parent), Q(dm.cria(consultas::PesqProdutosFP, *this)), dm_(dm), pedido_(pedido)
{
    setObjectName(QStringLiteral("PesqProdutosFP"));
    setWindowTitle(QStringLiteral("Pesquisa de Produtos"));
    // Qt deletes the form once it closes, so it must live on the heap and its pointer must not be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(860, 500);

    Label1 = new QLabel(QStringLiteral("Digite o código ou nome do produto"), this);
    IB_IncSearch1 = new QLineEdit(this);
    IB_IncSearch1->setObjectName(QStringLiteral("IB_IncSearch1"));
    // The bar-code reader clears a search box and types the code into it.
    IB_IncSearch1->setProperty("CaixaPesquisa", true);
    Label1->setBuddy(IB_IncSearch1);

    auto *ordem = new QGroupBox(QStringLiteral("Ordenar por"), this);
    RBNome = new QRadioButton(QStringLiteral("Nome"), ordem);
    RBNome->setObjectName(QStringLiteral("RBNome"));
    RBCodigo = new QRadioButton(QStringLiteral("Código"), ordem);
    RBCodigo->setObjectName(QStringLiteral("RBCodigo"));
    // Checked before the toggled signal is connected below, so this does not start a search while
    // the form is still being built.
    RBNome->setChecked(true);
    auto *ordemLayout = new QHBoxLayout(ordem);
    ordemLayout->addWidget(RBNome);
    ordemLayout->addWidget(RBCodigo);

    IB_Grid1 = gradeLeitura(this, QStringLiteral("IB_Grid1"));
    auto *modelo = new ModeloConsulta(Q,
                                      {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}, 120},
                                       {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 290},
                                       {QStringLiteral("LABORATORIO"), QStringLiteral("Laboratório"), {}, 140},
                                       {QStringLiteral("SUBCLASSE"), QStringLiteral("Subclasse"), {}, 120},
                                       {QStringLiteral("FRACAO"), QStringLiteral("Fração"), {}, 60},
                                       {QStringLiteral("VALOR"), QStringLiteral("Valor"), QStringLiteral("0.00"), 75}},
                                      IB_Grid1);
    modelo->acompanha(*IB_Grid1);

    Label2 = new QLabel(QStringLiteral("ESTOQUE ATUAL:"), this);
    LblEstoque = new QLabel(this);
    LblEstoque->setObjectName(QStringLiteral("LblEstoque"));
    VinculoCampo::liga(Q, QStringLiteral("ESTOQUE"), *LblEstoque, QStringLiteral("0.000"));

    BitBtn1 = new QPushButton(QStringLiteral("&Selecionar Produto"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto *topo = new QHBoxLayout;
    auto *busca = new QVBoxLayout;
    busca->addWidget(Label1);
    busca->addWidget(IB_IncSearch1);
    topo->addLayout(busca, 1);
    topo->addWidget(ordem);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(Label2);
    rodape->addWidget(LblEstoque, 1);
    rodape->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(IB_Grid1, 1);
    layout->addLayout(rodape);

    // Runs after the widgets and layouts exist, because findChildren sees just what has been
    // created so far. A widget added later needs its own filter, or ENTER, ESC and the arrows
    // would skip FormKeyDown while it has the focus.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(IB_IncSearch1, &QLineEdit::textChanged, this, safeSlot(this, [this] { IB_IncSearch1Change(); }));
    // The two buttons exclude each other within the group box, so RBNome toggles whichever one is
    // chosen. Connecting RBCodigo as well would run the search twice for each change.
    connect(RBNome, &QRadioButton::toggled, this, safeSlot(this, [this] { ordena(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));

    // FormCreate: the company's search mode, then the products.
    dm_.ConfiguraPesquisa(Q);
    // The signals are already connected here, so text set from now on, by pesquisa or by typing,
    // searches at once.
    Q.abre();
    IB_IncSearch1->setFocus(Qt::OtherFocusReason);
}

void TPesqProdutosFP::pesquisa(const QString &texto)
{
    // setText emits textChanged only when the text differs. Searching for what the box already
    // holds, such as an empty text just after opening, would otherwise do nothing, so that case
    // calls the handler itself.
    if (IB_IncSearch1->text() == texto)
        IB_IncSearch1Change();
    else
        IB_IncSearch1->setText(texto);
}

void TPesqProdutosFP::IB_IncSearch1Change()
{
    const QString texto = IB_IncSearch1->text();
    // The query is closed first so that opening it runs it again with the new parameter.
    Q.fecha();
    Q.parametro(QStringLiteral("PRODUTO"), texto);
    Q.abre();
    if (texto.isEmpty())
        return;
    // The first row whose ordering column starts with the text.
    Q.localizaInicio(RBCodigo->isChecked() ? QStringLiteral("CODIGO") : QStringLiteral("PRODUTO"), texto);
}

void TPesqProdutosFP::ordena()
{
    // The new order is set first, then the search handler reopens Q with it and looks for the text
    // in the column that now orders the rows.
    Q.setOrdem(RBCodigo->isChecked() ? consultas::OrdemCodigoProdutosFP : consultas::PesqProdutosFP.ordem);
    IB_IncSearch1Change();
}

void TPesqProdutosFP::BitBtn1Click()
{
    // With no current row, as when nothing matched, the dialog stays open and Edit1 keeps its
    // text.
    const fb::Row *linha = Q.linhaAtual();
    if (!linha)
        return;
    const QString codigo = linha->string(QStringLiteral("CODIGO"));
    QLineEdit *entrada = pedido_.Edit1;
    const QString digitado = entrada->text().trimmed();
    // A quantity and "*" typed before the search stay in front of the code.
    if (digitado.endsWith(QLatin1Char('*'))) {
        // With "3*" in Edit1 and code 789 chosen, the field becomes "3*789".
        entrada->setText(digitado + codigo);
    } else {
        // Anything not ending in "*" is replaced, so a mistyped code does not stay in front of the
        // chosen one. The cursor goes to the start, where typing "2*" before 789 gives "2*789".
        entrada->setText(codigo);
        entrada->setCursorPosition(0);
    }
    entrada->setFocus(Qt::OtherFocusReason);
    endModal(*this, ModalResult::Ok);
}

void TPesqProdutosFP::done(int resultado)
{
    // accept() and reject() both end in done(), so the query is closed and the focus goes back to
    // Edit1 after a choice and after a cancel alike.
    Q.fecha();
    pedido_.Edit1->setFocus(Qt::OtherFocusReason);
    QDialog::done(resultado);
}

// Returns true when the key was used, and the callers then keep it from Qt's own handling.
bool TPesqProdutosFP::FormKeyDown(QWidget *alvo, int tecla)
{
    switch (tecla) {
    case Qt::Key_Escape:
        endModal(*this, ModalResult::Cancel);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alvo == IB_Grid1)
            return false; // the grid moves between its rows
        // From another widget, the first arrow press just moves the focus to the grid. The key is
        // consumed, so the current row does not change until the next press.
        IB_Grid1->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (qobject_cast<QPushButton *>(alvo))
            return false; // a button takes ENTER as a click
        if (alvo == IB_Grid1)
            BitBtn1Click();
        else
            focusNextChild();
        return true;
    default:
        return false;
    }
}

bool TPesqProdutosFP::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int codigo = static_cast<QKeyEvent *>(event)->key();
        // Other keys skip FormKeyDown and go straight to the focused widget, so typing in the
        // search box is untouched.
        if (codigo == Qt::Key_Escape || codigo == Qt::Key_Up || codigo == Qt::Key_Down || ehEnter(codigo)) {
            // Starts as false, so the key counts as used only when FormKeyDown returned true.
            bool tomou = false;
            auto *alvo = qobject_cast<QWidget *>(watched);
            guardHandler(this, [&] { tomou = FormKeyDown(alvo, codigo); });
            if (tomou)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPesqProdutosFP::keyPressEvent(QKeyEvent *event)
{
    // Gets the keys that the focused child left unhandled, or that arrive while the dialog itself
    // has the focus. QDialog sees just those FormKeyDown did not use.
    bool tomou = false;
    guardHandler(this, [&] { tomou = FormKeyDown(this, event->key()); });
    if (!tomou)
        QDialog::keyPressEvent(event);
}

} // namespace dolvero::pos
