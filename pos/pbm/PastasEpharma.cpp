/*
 * Reads the two exchange folders from the ini file, with defaults under the given folder.
 */
#include "pos/pbm/PastasEpharma.h"

#include "common/configuracao/IniFile.h"
#include "common/configuracao/ProgramPaths.h"

namespace dolvero::pos {

PastasEpharma PastasEpharma::daPasta(const QString &pasta)
{
    const QString base = withTrailingSlash(pasta);
    const IniFile ini(base + DolveroIniName);
    const QString secao = QStringLiteral("EPHARMA");
    const auto le = [&](const QString &chave, const QString &padrao) {
        // A missing key and a blank value both fall back to the default. A configured path is used
        // as written, without the base folder before it.
        const QString valor = ini.readString(secao, chave, QString()).trimmed();
        return withTrailingSlash(valor.isEmpty() ? base + padrao : valor);
    };
    return {le(QStringLiteral("PastaEnvio"), QStringLiteral("e-Pharma/ENV")),
            le(QStringLiteral("PastaRetorno"), QStringLiteral("e-Pharma/REC"))};
}

} // namespace dolvero::pos
