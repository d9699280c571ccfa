#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// Tells single-byte Latin-1 text from bytes that are not, fed piece by piece
// as a file is read. Not Latin-1 text: a control byte other than TAB (CR and
// LF too, unless the text is of several lines) - binary data, a UTF-16 text -
// and the byte pairs and triples of UTF-8 (each accented letter taking two
// bytes): in Latin-1 text a capital letter of C2-DF is never followed by a C1
// control or a symbol of 80-BF, nor a small letter of E0-EF by two of them.
class Latin1TextCheck
{
public:
    enum class Lines { One, Several };
    enum class Fault { None, ControlByte, Utf8 };

    explicit Latin1TextCheck(Lines lines = Lines::One) : lineEnds_(lines == Lines::Several) {}

    // False once the bytes fed so far are not Latin-1 text; nothing more is
    // looked at then.
    bool add(QByteArrayView bytes);

    Fault fault() const { return fault_; }
    // Where the fault is: its line (from 1, counting the LFs before it) and,
    // for a control byte, the byte.
    qint64 line() const { return line_; }
    unsigned char controlByte() const { return controlByte_; }

private:
    bool lineEnds_;
    Fault fault_ = Fault::None;
    qint64 line_ = 1;
    unsigned char controlByte_ = 0;
    // The UTF-8 sequence that may be under way: 0 none, 1 after a byte of
    // C2-DF, 2 after a byte of E0-EF, 3 after such a byte and one of 80-BF.
    int sequence_ = 0;
};

// A line (without its line end) of single-byte Latin-1 text: Latin1TextCheck
// of one line.
bool isLatin1Line(QByteArrayView line);

} // namespace dolvero
