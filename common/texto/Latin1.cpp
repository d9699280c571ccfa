#include "common/texto/Latin1.h"

#include <QFile>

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

std::optional<QString> readLatin1File(const QString &path, QString *error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // readAll() gives what it got before a failure: a cut text is no text.
        if (file.error() == QFileDevice::NoError)
            return QString::fromLatin1(bytes);
    }
    if (error)
        *error = file.errorString();
    return std::nullopt;
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lineFeed = text.indexOf(u'\n', start);
        const qsizetype end = lineFeed < 0 ? text.size() : lineFeed;
        QStringView line = text.sliced(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines << line.toString();
        start = end + 1;
    }
    return lines;
}

} // namespace dolvero
