#include "backoffice/main/TSplash.h"

#include "backoffice/main/VersaoOrtiven.h"

namespace dolvero::retaguarda {

TSplash::TSplash(QWidget *parent)
    : JanelaSplash(parent)
{
    defineTextos(QStringLiteral("Brevatina ") + VersaoOrtiven(), QString());
}

} // namespace dolvero::retaguarda
