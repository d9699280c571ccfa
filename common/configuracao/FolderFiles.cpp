#include "common/configuracao/FolderFiles.h"

#include <QDir>

namespace dolvero {

QStringList filesByMask(const QString &folder, const QString &mask)
{
    // Without QDir::CaseSensitive the name filters ignore case.
    return QDir(folder).entryList({mask}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace dolvero
