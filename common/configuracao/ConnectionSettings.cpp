/*
 * Derives the server name and the engine choice from keys already read.
 */
#include "common/configuracao/ConnectionSettings.h"

namespace dolvero {

QString ConnectionSettings::serverName() const
{
    if (porta == QStringLiteral("3050"))
        return servidor;
    // "srv" with port "3051" gives "srv/3051".
    return servidor + u'/' + porta;
}

bool ConnectionSettings::isLocal() const
{
    return protocolo.compare(QStringLiteral("LOCAL"), Qt::CaseInsensitive) == 0;
}

} // namespace dolvero
