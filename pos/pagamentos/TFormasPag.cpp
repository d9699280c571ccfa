/*
 * Turns a key or a button press into the type of the sale and reports it by signal before the
 * dialog ends. Keys from the children and from the dialog itself meet in FormKeyDown, which calls
 * the method for F3, F4 or ENTER and says whether the key was used. The credit paths pass through
 * escolheClienteAPrazo, and its answer decides between Ok and Cancel.
 */
#include "pos/pagamentos/TFormasPag.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

namespace {

// The TIPO of a cash type, as the sale screen names a cash sale.
const QString TipoAVista = QStringLiteral("Venda à Vista");

} // namespace

// The query is kept by reference and belongs to the caller, so it must outlive the form.
TFormasPag::TFormasPag(TDatacliente &dm, Consulta &formas, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
    , formas_(formas)
{
    setObjectName(QStringLiteral("FormasPag"));
    setWindowTitle(QStringLiteral("Vendas Personalizadas"));

    DBGrid1 = gradeLeitura(this, QStringLiteral("DBGrid1"));
    auto *modelo = new ModeloConsulta(formas_,
                                      {{QStringLiteral("NOME"), QStringLiteral("Venda Personalizada"), {}, 260},
                                       {QStringLiteral("TIPO"), QStringLiteral("Tipo"), {}, 130},
                                       {QStringLiteral("DESCONTO"), QStringLiteral("Desconto %"), QStringLiteral("0.00"), 90}},
                                      DBGrid1);
    modelo->acompanha(*DBGrid1);
    Label1 = new QLabel(QStringLiteral("F3 - Venda à Vista             F4 - Venda a Prazo"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Selecionar Venda Personalizada"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Label1);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(540, 320);

    // The grid has the focus at the start and would see the keys first; the filter lets
    // FormKeyDown take them before it.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool TFormasPag::escolheClienteAPrazo()
{
    return dolvero::ChamaFormulario(QStringLiteral("TSelClientes"), ModoFormulario::Modal, this) == ModalResult::Ok;
}

void TFormasPag::F3VendaAVista()
{
    emit vendaAVista();
    endModal(*this, ModalResult::Ok);
}

void TFormasPag::F4VendaAPrazo()
{
    // This goes out before the customer is chosen, so it stands even when the choice is abandoned
    // and the form ends with Cancel. BitBtn1Click does the reverse for a credit type.
    emit semVendaPersonalizada();
    endModal(*this, escolheClienteAPrazo() ? ModalResult::Ok : ModalResult::Cancel);
}

void TFormasPag::BitBtn1Click()
{
    const fb::Row *atual = formas_.linhaAtual();
    // With no row to choose, the form stays open and F3 and F4 still work.
    if (!atual)
        return;
    // A copy of the row, so that nothing below depends on the query's pointer while the customer
    // form is running.
    const fb::Row tipo = *atual;
    const QString nome = tipo.string(QStringLiteral("NOME"));
    const int codigo = int(tipo.integer(QStringLiteral("CODIGO")).value_or(0));
    // The comparison is exact, without trimming or change of case: whatever differs from the cash
    // text, a blank TIPO included, takes the credit path.
    if (tipo.string(QStringLiteral("TIPO")) != TipoAVista) {
        // A credit type: only once its customer is chosen.
        if (!escolheClienteAPrazo()) {
            // No signal has been sent at this point, so the receiver hears nothing of the type.
            endModal(*this, ModalResult::Cancel);
            return;
        }
        emit vendaPersonalizada(nome, codigo, true);
        endModal(*this, ModalResult::Ok);
        return;
    }
    emit vendaPersonalizada(nome, codigo, false);
    endModal(*this, ModalResult::Ok);
}

bool TFormasPag::FormKeyDown(int tecla)
{
    switch (tecla) {
    case Qt::Key_F3:
        F3VendaAVista();
        return true;
    case Qt::Key_F4:
        F4VendaAPrazo();
        return true;
    // Qt tells the main ENTER from the one on the numeric keypad, so both are listed.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BitBtn1Click();
        return true;
    default:
        return false;
    }
}

bool TFormasPag::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        bool tomou = false;
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        guardHandler(this, [&] { tomou = FormKeyDown(tecla); });
        // A key that was used stops here; otherwise ENTER could also press the default button and
        // choose the type twice.
        if (tomou)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormasPag::keyPressEvent(QKeyEvent *event)
{
    bool tomou = false;
    guardHandler(this, [&] { tomou = FormKeyDown(event->key()); });
    // Keys not used keep QDialog's own behaviour, such as ESC closing the form.
    if (!tomou)
        QDialog::keyPressEvent(event);
}

} // namespace dolvero::pos
