/*
 * Narrows a text to one byte per character, giving up at the first code unit above FF.
 */
#include "common/text/Latin1.h"

namespace dolvero {

std::optional<QByteArray> encodeLatin1(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
        bytes.append(static_cast<char>(c.unicode()));
    }
    return bytes;
}

} // namespace dolvero
