#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace dolvero {

// The text as single-byte Latin-1, or nullopt when it holds a character Latin-1 cannot;
// such a character is refused, never replaced by "?".
std::optional<QByteArray> encodeLatin1(QStringView text);

// The whole file as Latin-1 text, one character per byte. nullopt when the file
// cannot be opened or read (a missing file, a folder, no rights); *error, when
// given, then receives the reason as the system words it.
std::optional<QString> readLatin1File(const QString &path, QString *error = nullptr);

// The lines of a text, without their line ends: lines end with LF or CR LF, and
// the line end after the last line does not start an empty one. An empty text
// has no lines.
QStringList splitLines(QStringView text);

} // namespace dolvero
