/*
 * Joins three build-time numbers into the version text, "0.0.0" when the build defines none.
 */
#include "backoffice/main/VersaoOrtiven.h"

#ifndef ORTIVEN_VERSAO_MAIOR
// Only the major number is tested, so a build that defines it must define the other two.
#define ORTIVEN_VERSAO_MAIOR 0
#define ORTIVEN_VERSAO_MENOR 0
#define ORTIVEN_VERSAO_BUILD 0
#endif

namespace dolvero::retaguarda {

QString VersaoOrtiven()
{
    return QStringLiteral("%1.%2.%3").arg(ORTIVEN_VERSAO_MAIOR).arg(ORTIVEN_VERSAO_MENOR).arg(ORTIVEN_VERSAO_BUILD);
}

} // namespace dolvero::retaguarda
