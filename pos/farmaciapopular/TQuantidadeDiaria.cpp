/*
 * Asks for two quantities and writes them into variables of the caller through references. ENTER
 * in the package field moves to the daily field, and ENTER there stores both and ends the dialog
 * with Ok. The caller's variables must outlive the dialog, which deletes itself on closing.
 */
#include "pos/farmaciapopular/TQuantidadeDiaria.h"

#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QFormLayout>
#include <QKeyEvent>

namespace dolvero::pos {

namespace {

// The field's amount as four-decimal quantity; 0 when it cannot be read.
farmaciapopular::QuantidadeFP quantidadeDoCampo(const CurrencyEdit &campo)
{
    if (!campo.legivel())
        return {};
    // The raw number is carried over without conversion, so both types must keep the same number
    // of decimals; a change in one alone would shift the decimal point.
    return farmaciapopular::QuantidadeFP::fromRaw(campo.value().raw());
}

} // namespace

TQuantidadeDiaria::TQuantidadeDiaria(farmaciapopular::QuantidadeFP &diaria, farmaciapopular::QuantidadeFP &embalagem,
                                     QWidget *parent)
    : QDialog(parent), diaria_(diaria), embalagem_(embalagem)
{
    setObjectName(QStringLiteral("QuantidadeDiaria"));
    setWindowTitle(QStringLiteral("Quantidade Diária"));
    setAttribute(Qt::WA_DeleteOnClose);
    hhfCurrencyEdit1 = new CurrencyEdit(this);
    hhfCurrencyEdit1->setObjectName(QStringLiteral("hhfCurrencyEdit1"));
    hhfCurrencyEdit2 = new CurrencyEdit(this);
    hhfCurrencyEdit2->setObjectName(QStringLiteral("hhfCurrencyEdit2"));
    for (CurrencyEdit *campo : {hhfCurrencyEdit1, hhfCurrencyEdit2}) {
        campo->setDisplayFormat(QStringLiteral("0.00;(0.00)"));
        campo->installEventFilter(this);
    }
    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Quantidade por embalagem"), hhfCurrencyEdit2);
    layout->addRow(QStringLiteral("Quantidade diária prescrita "), hhfCurrencyEdit1);
    // hhfCurrencyEdit2 comes first on the screen although it is created second, so the tab order
    // is set explicitly.
    setTabOrder(hhfCurrencyEdit2, hhfCurrencyEdit1);
    hhfCurrencyEdit2->setFocus();
}

bool TQuantidadeDiaria::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        // ENTER is consumed in both fields, so QDialog does not also act on it.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == hhfCurrencyEdit2) {
                hhfCurrencyEdit1->setFocus();
                return true;
            }
            if (watched == hhfCurrencyEdit1) {
                guardHandler(this, [&] { hhfCurrencyEdit1KeyPress(); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TQuantidadeDiaria::hhfCurrencyEdit1KeyPress()
{
    // Both values are stored before the dialog ends, so they are ready when the caller sees Ok.
    diaria_ = quantidadeDoCampo(*hhfCurrencyEdit1);
    embalagem_ = quantidadeDoCampo(*hhfCurrencyEdit2);
    endModal(*this, ModalResult::Ok);
}

} // namespace dolvero::pos
