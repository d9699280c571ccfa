/*
 * Sets up a PainelAviso as a yes/no question with 12-point text.
 */
#include "pos/dialogos/TAguarde.h"


#include <QSize>

namespace dolvero::pos {

TAguarde::TAguarde(QWidget *parent)
    : PainelAviso(QStringLiteral("Aguarde"), QStringLiteral("ENTER = SIM                               ESC = NÃO"), 12,
                  QSize(520, 160), parent)
{
    textoDoChamador();
    fechaSoPorTecla();
}

void TAguarde::FormKeyDown(QKeyEvent *event)
{
    // The returned value is not needed: a key other than ENTER or ESC does nothing.
    respondeSimNao(event);
}

} // namespace dolvero::pos
