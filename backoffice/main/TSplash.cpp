/*
 * Fills the shared splash window with the program's name followed by the text of VersaoSobre().
 */
#include "backoffice/main/TSplash.h"

#include "backoffice/dialogs/VersaoOrtiven.h"

namespace dolvero::retaguarda {

TSplash::TSplash(QWidget *parent)
    : JanelaSplash(parent)
{
    defineTextos(QStringLiteral("Brevatina ") + VersaoSobre(), QString());
}

} // namespace dolvero::retaguarda
