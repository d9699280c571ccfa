/*
 * Finds the folder the program runs from, or the one set in the environment, and builds the paths
 * of its settings files on it.
 */
#include "common/configuracao/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>

namespace dolvero {

QString withTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString programFolder()
{
    const QString configured = qEnvironmentVariable("DOLVERO_DIR");
    // A relative folder is taken from the current directory; cleanPath() drops a closing slash,
    // which is then put back.
    if (!configured.isEmpty())
        return withTrailingSlash(QDir::cleanPath(QDir(configured).absolutePath()));
    // Works before the application object exists, unlike applicationDirPath().
    const QFileInfo executable(QStringLiteral("/proc/self/exe"));
    return withTrailingSlash(QFileInfo(executable.canonicalFilePath()).absolutePath());
}

QString dolveroIniPath()
{
    return programFolder() + DolveroIniName;
}

QString confCaixaIniPath()
{
    return programFolder() + ConfCaixaIniName;
}

} // namespace dolvero
