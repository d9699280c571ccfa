/*
 * Asks a yes/no question on a PainelAviso and turns the key pressed into the modal result the
 * caller reads.
 */
#include "pos/data/TAguarde.h"

#include "common/ui/DialogHost.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QSize>

namespace dolvero::pos {

TAguarde::TAguarde(QWidget *parent)
    : PainelAviso(QStringLiteral("Aguarde"), QStringLiteral("ENTER = SIM                               ESC = NÃO"), 12,
                  QSize(520, 160), parent)
{
    textoDoChamador();
}

void TAguarde::FormKeyDown(QKeyEvent *event)
{
    // Return and the keypad's Enter are distinct keys in Qt, so both are listed; other keys leave
    // the question open.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        endModal(*this, ModalResult::Yes);
        break;
    case Qt::Key_Escape:
        endModal(*this, ModalResult::No);
        break;
    default:
        break;
    }
}

void TAguarde::closeEvent(QCloseEvent *event)
{
    // Only ENTER and ESC end it.
    event->ignore();
}

} // namespace dolvero::pos
