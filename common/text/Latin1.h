#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace dolvero {

// The text as single-byte Latin-1, or nullopt when it holds a character Latin-1 cannot;
// such a character is refused, never replaced by "?".
std::optional<QByteArray> encodeLatin1(QStringView text);

} // namespace dolvero
