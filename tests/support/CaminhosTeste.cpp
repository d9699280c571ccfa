/*
 * Builds absolute paths for the tests by joining a build-defined folder, a slash and the relative
 * UTF-8 path.
 */
#include "tests/support/CaminhosTeste.h"

namespace dolvero::test {

QString caminhoFonte(const char *relativo)
{
    return QStringLiteral(DOLVERO_FONTES "/") + QString::fromUtf8(relativo);
}

QString caminhoBinario(const char *relativo)
{
    return QStringLiteral(DOLVERO_BINARIOS "/") + QString::fromUtf8(relativo);
}

} // namespace dolvero::test
