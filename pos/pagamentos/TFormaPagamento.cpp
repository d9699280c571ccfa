/*
 * Collects the number of instalments and the entry of a credit sale and stores them as its plan.
 * SpinEdit1Change decides whether an entry can be typed, hhfCurrencyEdit1Exit checks it against
 * the purchase, and BitBtn1Click repeats that check before it writes the plan, signals it and ends
 * the dialog. F12 arrives either through the event filter on the child widgets or through the
 * dialog's own keyPressEvent, and both lead to the custom plan.
 */
#include "pos/pagamentos/TFormaPagamento.h"

#include "common/janelas/AvancaComEnter.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/TDatacliente.h"
#include "pos/pagamentos/Parcelamento.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace dolvero::pos {

TFormaPagamento::TFormaPagamento(TDatacliente &dm, const parcelamento::Venda &venda, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
    , venda_(venda)
{
    setObjectName(QStringLiteral("FormaPagamento"));
    setWindowTitle(QStringLiteral("Forma de Pagamento"));

    Label1 = new QLabel(QStringLiteral("Número de Parcelas"), this);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 999999);
    SpinEdit1->setValue(1);
    Label1->setBuddy(SpinEdit1);
    Label2 = new QLabel(QStringLiteral("Valor da Entrada"), this);
    hhfCurrencyEdit1 = new CurrencyEdit(this);
    hhfCurrencyEdit1->setObjectName(QStringLiteral("hhfCurrencyEdit1"));
    hhfCurrencyEdit1->setDisplayFormat(QStringLiteral("R$ 0.00;(R$ 0.00)"));
    Label2->setBuddy(hhfCurrencyEdit1);
    auto *nota = new QLabel(QStringLiteral("Caso haja ENTRADA, ela deverá ser considerada 1 parcela."), this);
    auto *teclas = new QLabel(QStringLiteral("F12 - Parcelamento Personalizado"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Selecionar"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Without this, QDialog could take ENTER in a field as a press of the button.
    BitBtn1->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(SpinEdit1, 1, 0);
    layout->addWidget(Label2, 0, 1);
    layout->addWidget(hhfCurrencyEdit1, 1, 1);
    layout->addWidget(nota, 2, 0, 1, 2);
    layout->addWidget(teclas, 3, 0);
    layout->addWidget(BitBtn1, 3, 1, Qt::AlignRight);
    resize(420, 160);

    new AvancaComEnter(*this);
    // The focused child gets a key before the dialog does, so the filter goes on the children, and
    // only after all of them exist: a widget created below this loop would not be covered.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, safeSlot(this, [this] { SpinEdit1Change(); }));
    connect(hhfCurrencyEdit1, &CurrencyEdit::exited, this, safeSlot(this, [this] { hhfCurrencyEdit1Exit(); }));
    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    // The value was set to 1 before the signal was connected, so the entry's first state has to be
    // worked out here.
    SpinEdit1Change();
}

void TFormaPagamento::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    SpinEdit1->setFocus(Qt::OtherFocusReason);
    SpinEdit1->selectAll();
}

bool TFormaPagamento::clienteSemConvenio() const
{
    const fb::Row *cliente = dm_.TBClientes.aberta() ? dm_.TBClientes.linhaAtual() : nullptr;
    // Case and surrounding blanks do not matter, but a blank CONVENIO is not NENHUM and so counts
    // as an agreement. With no current customer the answer is true.
    return !cliente || cliente->string(QStringLiteral("CONVENIO")).trimmed().toUpper() == QLatin1String("NENHUM");
}

void TFormaPagamento::SpinEdit1Change()
{
    hhfCurrencyEdit1->setEnabled(SpinEdit1->value() >= 2 && clienteSemConvenio());
    // Going back to one instalment drops the entry: 3 instalments with 50.00, then 1, then 3 again
    // starts from zero.
    if (SpinEdit1->value() == 1)
        hhfCurrencyEdit1->setValue(Money());
}

bool TFormaPagamento::hhfCurrencyEdit1Exit()
{
    // An empty text means that the entry is accepted.
    const QString recusa = parcelamento::recusaDaEntrada(hhfCurrencyEdit1->value(), venda_.compra);
    if (recusa.isEmpty())
        return true;
    showNotice(recusa);
    hhfCurrencyEdit1->setValue(venda_.recebido);
    hhfCurrencyEdit1->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFormaPagamento::BitBtn1Click()
{
    // An entry typed and not left is checked all the same.
    if (hhfCurrencyEdit1->isEnabled() && !hhfCurrencyEdit1Exit())
        return;
    // A disabled field may still hold an amount, so its value is ignored and the plan gets a zero
    // entry.
    const Money entrada = hhfCurrencyEdit1->isEnabled() ? hhfCurrencyEdit1->value() : Money();
    // The custom rows go first, since their presence would tell the sale that a custom plan
    // stands.
    parcelamento::apagaParcelas(dm_, venda_.terminal);
    parcelamento::gravaPlano(dm_, SpinEdit1->value(), entrada);
    emit planoGravado(SpinEdit1->value(), entrada);
    endModal(*this, ModalResult::Ok);
}

void TFormaPagamento::F12PagamentoPersonalizado()
{
    // Any other result leaves this form open, with its fields as they were.
    if (dolvero::ChamaFormulario(QStringLiteral("TPagPersonalizado"), ModoFormulario::Modal, this) == ModalResult::Ok)
        endModal(*this, ModalResult::Cancel);
}

bool TFormaPagamento::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12) {
        guardHandler(this, [this] { F12PagamentoPersonalizado(); });
        // Taking the key here keeps it from travelling up to keyPressEvent, which would open the
        // custom plan a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormaPagamento::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        guardHandler(this, [this] { F12PagamentoPersonalizado(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dolvero::pos
