#pragma once

#include <QString>
#include <QStringList>

namespace dolvero {

// The names of the files of a folder that match a mask ("*.RET", "*.ych"),
// letters matched ignoring case, as they were found on a case-blind file
// system; folders are left out. Sorted by name ignoring case; empty when the
// folder does not exist.
QStringList filesByMask(const QString &folder, const QString &mask);

} // namespace dolvero
