/*
 * Sets up a PainelAviso that takes a single answer, ENTER, from the main keyboard or the keypad.
 */
#include "pos/dialogos/TAguardeAviso.h"

#include "common/janelas/DialogHost.h"

#include <QKeyEvent>
#include <QSize>

namespace dolvero::pos {

TAguardeAviso::TAguardeAviso(QWidget *parent)
    : PainelAviso(QStringLiteral("AguardeAviso"), QStringLiteral("TECLE ENTER PARA CONTINUAR"), 12, QSize(520, 160),
                  parent)
{
    textoDoChamador();
    fechaSoPorTecla();
}

void TAguardeAviso::FormKeyDown(QKeyEvent *event)
{
    // ESC has no effect here, unlike in notices that use respondeSimNao.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        endModal(*this, ModalResult::Ok);
}

} // namespace dolvero::pos
