/*
 * Takes the version from four macros, all zero when the build sets none.
 */
#include "backoffice/dialogos/VersaoOrtiven.h"

#ifndef ORTIVEN_VERSAO_MAIOR
// Only the first macro is tested, so a build that defines it must define all four.
#define ORTIVEN_VERSAO_MAIOR 0
#define ORTIVEN_VERSAO_MENOR 0
#define ORTIVEN_VERSAO_RELEASE 0
#define ORTIVEN_VERSAO_BUILD 0
#endif

namespace dolvero::retaguarda {

Versao versaoOrtiven()
{
    return Versao{ORTIVEN_VERSAO_MAIOR, ORTIVEN_VERSAO_MENOR, ORTIVEN_VERSAO_RELEASE, ORTIVEN_VERSAO_BUILD};
}

QString VersaoSobre()
{
    const Versao v = versaoOrtiven();
    // 3, 1, 4 and 27 give 3.1.27.
    return QStringLiteral("%1.%2.%3").arg(v.maior).arg(v.menor).arg(v.build);
}

} // namespace dolvero::retaguarda
