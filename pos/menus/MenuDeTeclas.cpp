/*
 * Turns key presses and double clicks on a two-column grid into calls of executa, which a derived
 * class supplies. The derived constructor adds its rows with ItemMenu and then calls ajustaJanela,
 * which measures them. A key reaches trataTecla from the grid's event filter or from the dialog's
 * own handler, becomes a key name, and Tecla looks that name up in the hidden VALOR column. ENTER
 * and a double click take the name from the selected row instead and join the same path. The flag
 * ocupado_ keeps one action from starting inside another.
 */
#include "pos/menus/MenuDeTeclas.h"

#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

namespace {

constexpr int ColunaDescricao = 0;
constexpr int ColunaValor = 1;
constexpr int LarguraDescricao = 379;

} // namespace

MenuDeTeclas::MenuDeTeclas(TDatacliente &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    TBMenu = new QStandardItemModel(this);
    TBMenu->setObjectName(QStringLiteral("TBMenu"));
    TBMenu->setHorizontalHeaderLabels({QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")});

    DBGMenu = new QTableView(this);
    DBGMenu->setObjectName(QStringLiteral("DBGMenu"));
    DBGMenu->setModel(TBMenu);
    DBGMenu->setColumnHidden(ColunaValor, true);
    DBGMenu->setColumnWidth(ColunaDescricao, LarguraDescricao);
    DBGMenu->horizontalHeader()->hide();
    DBGMenu->verticalHeader()->hide();
    DBGMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGMenu->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGMenu->setShowGrid(false);
    DBGMenu->setTabKeyNavigation(false);
    DBGMenu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Bold white rows on teal; the highlighted row black on white, focused or not.
    QPalette cores = DBGMenu->palette();
    const QColor teal(0, 128, 128);
    // setColor without a colour group changes the active, inactive and disabled groups alike,
    // which is what keeps the look the same when the grid loses the focus.
    cores.setColor(QPalette::Base, teal);
    cores.setColor(QPalette::Window, teal);
    cores.setColor(QPalette::Text, Qt::white);
    cores.setColor(QPalette::Highlight, Qt::white);
    cores.setColor(QPalette::HighlightedText, Qt::black);
    DBGMenu->setPalette(cores);
    QFont negrito = DBGMenu->font();
    negrito.setBold(true);
    DBGMenu->setFont(negrito);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGMenu);

    // The grid holds the focus and would handle keys such as ENTER itself, so they are taken here
    // before it sees them.
    DBGMenu->installEventFilter(this);
    connect(DBGMenu, &QTableView::doubleClicked, this, safeSlot(this, [this](const QModelIndex &linha) {
        // Selected first, because TeclaDaLinha reads the key from the selection and not from the
        // row clicked.
        DBGMenu->selectRow(linha.row());
        TeclaDaLinha();
    }));
    DBGMenu->setFocus(Qt::OtherFocusReason);
}

void MenuDeTeclas::ItemMenu(const QString &descricao, const QString &valor)
{
    TDatacliente::ItemMenu(*TBMenu, descricao, valor);
    // Applied again after each append, so that the key name stays hidden and the caption keeps its
    // width whatever the append does to the columns.
    DBGMenu->setColumnHidden(ColunaValor, true);
    DBGMenu->setColumnWidth(ColunaDescricao, LarguraDescricao);
}

// The height is the sum of the row heights plus the frame on both sides: ten rows of 30 pixels
// with a frame of 1 give 302, and the width is 379 + 2 = 381. The size is fixed, so a row added
// later would not enlarge the window.
void MenuDeTeclas::ajustaJanela(int left, int top)
{
    DBGMenu->resizeRowsToContents();
    int altura = 2 * DBGMenu->frameWidth();
    for (int linha = 0; linha < TBMenu->rowCount(); ++linha)
        altura += DBGMenu->rowHeight(linha);
    setFixedSize(LarguraDescricao + 2 * DBGMenu->frameWidth(), altura);
    if (TBMenu->rowCount() > 0)
        DBGMenu->selectRow(0);
    move(left, top);
}

QString MenuDeTeclas::NomeDaTecla(int key)
{
    // Qt numbers F1 to F12 consecutively, so the distance from F1 gives the name: F11 is 10 + 1,
    // "F11".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    if (key == Qt::Key_Escape)
        return QStringLiteral("ESC");
    return {};
}

// Exact comparison, first match wins, -1 when there is none. Each row needs an item in the VALOR
// column, since item() gives null for a cell without one.
int MenuDeTeclas::linhaDaTecla(const QString &valor) const
{
    for (int linha = 0; linha < TBMenu->rowCount(); ++linha) {
        if (TBMenu->item(linha, ColunaValor)->text() == valor)
            return linha;
    }
    return -1;
}

QString MenuDeTeclas::teclaSelecionada() const
{
    const QModelIndexList linhas = DBGMenu->selectionModel()->selectedRows(ColunaValor);
    return linhas.isEmpty() ? QString() : linhas.front().data().toString();
}

void MenuDeTeclas::Tecla(const QString &valor)
{
    const int linha = linhaDaTecla(valor);
    if (linha < 0 || ocupado_)
        return;
    // Set before processEvents, which can deliver another key, and held while executa runs, which
    // may open a window with its own event loop. The destructor of libera clears it on return and
    // on an exception alike; it writes to a member, so the menu must still exist then.
    ocupado_ = true;
    struct Libera
    {
        bool &ocupado;
        ~Libera() { ocupado = false; }
    } libera{ocupado_};
    DBGMenu->selectRow(linha);
    QCoreApplication::processEvents();
    executa(valor);
}

void MenuDeTeclas::TeclaDaLinha()
{
    const QString valor = teclaSelecionada();
    if (!valor.isEmpty())
        Tecla(valor);
}

// A function key or ESC counts as taken even when no row has it. ESC therefore never reaches
// QDialog's own closing: a menu closes on it through its ESC row and executa.
bool MenuDeTeclas::trataTecla(int key)
{
    if (ehEnter(key)) {
        guardHandler(this, [this] { TeclaDaLinha(); });
        return true;
    }
    const QString valor = NomeDaTecla(key);
    if (valor.isEmpty())
        return false;
    guardHandler(this, [&] { Tecla(valor); });
    return true;
}

bool MenuDeTeclas::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the event here; other keys, such as the arrows, go on to the grid and
    // move the highlight.
    if (watched == DBGMenu && event->type() == QEvent::KeyPress
        && trataTecla(static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void MenuDeTeclas::keyPressEvent(QKeyEvent *event)
{
    if (!trataTecla(event->key()))
        QDialog::keyPressEvent(event);
}

} // namespace dolvero::pos
