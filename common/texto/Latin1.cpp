/*
 * Converts between Latin-1 bytes and Qt strings, cuts text into lines and tells Latin-1 from
 * binary or UTF-8 input. Latin1TextCheck keeps its state between calls of add, so a sequence split
 * over two pieces is still found, and its first fault is final.
 */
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
        // Only one CR before the LF goes: "a\r\n\nb" gives "a", "" and "b".
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines << line.toString();
        start = end + 1;
    }
    return lines;
}

bool Latin1TextCheck::add(QByteArrayView bytes)
{
    if (fault_ != Fault::None)
        return false;
    const auto continuation = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
    for (const char c : bytes) {
        // Where char is signed, bytes from 80 up would be negative and fail the range tests below.
        const auto b = static_cast<unsigned char>(c);
        // C3 A9 faults at its second byte, E2 82 AC at its third.
        if ((sequence_ == 1 || sequence_ == 3) && continuation(b)) {
            fault_ = Fault::Utf8;
            return false;
        }
        // One such byte after E0-EF is still valid Latin-1, so judgement waits for the next.
        if (sequence_ == 2 && continuation(b)) {
            sequence_ = 3;
            continue;
        }
        // The byte did not continue a sequence, but may start one itself: in C3 C3 A9 the second
        // C3 does.
        sequence_ = 0;
        if (b == '\n' && lineEnds_) {
            ++line_;
            continue;
        }
        if (b < 0x20 && b != '\t' && !(b == '\r' && lineEnds_)) {
            fault_ = Fault::ControlByte;
            controlByte_ = b;
            return false;
        }
        if (b >= 0xC2 && b <= 0xDF)
            sequence_ = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            sequence_ = 2;
    }
    return true;
}

bool isLatin1Line(QByteArrayView line)
{
    return Latin1TextCheck().add(line);
}

} // namespace dolvero
