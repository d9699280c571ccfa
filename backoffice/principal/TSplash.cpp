/*
 * Joins the program's name and version once, at construction, and hands the text to JanelaSplash.
 */
#include "backoffice/principal/TSplash.h"

#include "backoffice/dialogos/VersaoOrtiven.h"

namespace dolvero::retaguarda {

TSplash::TSplash(QWidget *parent)
    : JanelaSplash(parent)
{
    defineTextos(QStringLiteral("Brevatina ") + VersaoSobre(), QString());
}

} // namespace dolvero::retaguarda
