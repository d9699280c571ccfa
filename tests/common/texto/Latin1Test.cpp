/*
 * Follows Latin-1 text between files, bytes and lines: encoding a string, checking raw bytes,
 * reading a file and splitting the result into lines. The byte check is stateful, so it's fed each
 * sample whole, in two pieces and byte by byte, and must report the same fault each time. The file
 * tests write into a temporary directory of their own and pass what they read on to splitLines.
 */
#include "common/texto/Latin1.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Latin1, EncodesSingleBytesAndRefusesOtherCharacters)
{
    EXPECT_EQ(dolvero::encodeLatin1(u"AÇÃO ÿ"), QByteArray("A\xC7\xC3O \xFF"));
    EXPECT_EQ(dolvero::encodeLatin1(u""), QByteArray());
    // One character without a Latin-1 byte refuses the whole text; no substitute such as '?' is
    // written.
    EXPECT_FALSE(dolvero::encodeLatin1(u"R€").has_value());
    EXPECT_FALSE(dolvero::encodeLatin1(u"a\u2192b").has_value());
}

} // namespace

namespace {

TEST(Latin1, SplitLinesDropsLineEndsAndTheBreakAfterTheLastLine)
{
    // A break ends a line instead of separating two, so "\r\n" is one blank line while an empty
    // text has no lines. CR goes away just as part of CR LF: "a\rb\n" stays one line with its CR
    // inside.
    const struct {
        const char *what;
        QString text;
        QStringList lines;
    } cases[] = {
        {"CR LF", QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"LF", QStringLiteral("a\nb\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"no final break", QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"mixed", QStringLiteral("a\nb\r\nc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"blank lines kept", QStringLiteral("a\r\n\r\n\nb\r\n"),
         {QStringLiteral("a"), QString(), QString(), QStringLiteral("b")}},
        {"one blank line", QStringLiteral("\r\n"), {QString()}},
        {"empty", QString(), {}},
        {"no break at all", QStringLiteral("  a  "), {QStringLiteral("  a  ")}},
        {"CR inside a line stays", QStringLiteral("a\rb\n"), {QStringLiteral("a\rb")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dolvero::splitLines(c.text), c.lines);
    }
}

// The check gives the same answer however the bytes are cut into pieces:
// where a UTF-8 pair or triple, or a control byte, is, and on which line.
TEST(Latin1, TheTextCheckFindsControlBytesAndUtf8InAnyPiecesAndSaysWhere)
{
    using Check = dolvero::Latin1TextCheck;
    using F = Check::Fault;
    // High bytes count as UTF-8 when the sequence is complete. C3 A7 is a full pair, but C3
    // followed by 'O' is two Latin-1 characters, and E9 A9 followed by 'x' lacks the third byte of
    // a triple.
    const struct
    {
        const char *what;
        QByteArray bytes;
        Check::Lines lines;
        F fault;
        // Counted from 1, and compared only for samples with a fault.
        qint64 line;
        // Stays 0 without a control fault. The UTF-16 sample also expects 0, there as the NUL byte
        // found, so fault() has to be asked first.
        unsigned char controlByte;
    } cases[] = {
        {"Latin-1 lines", "Opera\xE7\xE3o\r\n\xC0 vista\tfim\r\n", Check::Lines::Several, F::None, 3, 0},
        {"a capital before a letter", "\xC3O \xC9\x41", Check::Lines::One, F::None, 1, 0},
        {"a small letter before one symbol", "\xE9\xA9x", Check::Lines::One, F::None, 1, 0},
        {"DEL and a C1 control alone", "\x7F a\x85", Check::Lines::One, F::None, 1, 0},
        {"a UTF-8 pair", "ok\r\nOpera\xC3\xA7\xC3\xA3o", Check::Lines::Several, F::Utf8, 2, 0},
        {"a UTF-8 triple", "\n\n\xE2\x82\xAC", Check::Lines::Several, F::Utf8, 3, 0},
        {"a UTF-16 text", QByteArray("A\0B\0", 4), Check::Lines::Several, F::ControlByte, 1, 0x00},
        {"an end of file mark", "x\r\ny\x1A", Check::Lines::Several, F::ControlByte, 2, 0x1A},
        {"a line end in one line", "x\r\n", Check::Lines::One, F::ControlByte, 1, '\r'},
        {"a lone LF in one line", "x\ny", Check::Lines::One, F::ControlByte, 1, '\n'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto expect = [&](const Check &check, bool result) {
            EXPECT_EQ(result, c.fault == F::None);
            EXPECT_EQ(check.fault(), c.fault);
            if (c.fault != F::None) {
                EXPECT_EQ(check.line(), c.line);
            }
            EXPECT_EQ(check.controlByte(), c.controlByte);
        };
        Check whole(c.lines);
        expect(whole, whole.add(c.bytes));
        // Both ends are included, so either piece may be empty. A cut inside E2 82 AC makes the
        // check carry the unfinished triple over to the next call.
        for (qsizetype cut = 0; cut <= c.bytes.size(); ++cut) {
            Check pieces(c.lines);
            const bool first = pieces.add(QByteArrayView(c.bytes).first(cut));
            // Called even when the first piece already failed: a later piece must not replace or
            // clear the fault found earlier.
            const bool second = pieces.add(QByteArrayView(c.bytes).sliced(cut));
            expect(pieces, first && second);
        }
        Check bytes(c.lines);
        // In the loop add() stands before "&& all", since the other order would stop feeding bytes
        // after the first failure.
        bool all = true;
        for (char b : c.bytes)
            all = bytes.add(QByteArrayView(&b, 1)) && all;
        expect(bytes, all);
        if (c.lines == Check::Lines::One) {
            EXPECT_EQ(dolvero::isLatin1Line(c.bytes), c.fault == F::None);
        }
    }
}

class Latin1FileTest : public ::testing::Test
{
protected:
    // Must stay declared above path, whose initialiser calls dir.filePath(); members are
    // initialised in declaration order.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("texto.txt"));

    // Replaces the file's whole content, so a test may call it again. The QFile closes on return,
    // which flushes the bytes before they are read back. A failed ASSERT leaves this helper, not
    // the test that called it.
    void write(const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

TEST_F(Latin1FileTest, EveryByteIsOneCharacter)
{
    QByteArray bytes;
    // Each byte's position equals its value, so the character at b must have code b. Byte 0x80
    // must become U+0080, not the euro sign of Windows-1252, and the NUL must not end the text.
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    write(bytes);
    const std::optional<QString> text = dolvero::readLatin1File(path);
    ASSERT_TRUE(text.has_value());
    ASSERT_EQ(text->size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text->at(b).unicode(), b) << b;

    write("Opera\xE7\xE3o\r\n\xC0 vista\r\n");
    EXPECT_EQ(dolvero::splitLines(*dolvero::readLatin1File(path)),
              (QStringList{QStringLiteral("Operação"), QStringLiteral("À vista")}));
}

TEST_F(Latin1FileTest, AnEmptyFileIsAnEmptyTextAndAFileThatCannotBeReadIsNone)
{
    write(QByteArray());
    // A successful read must leave the caller's error text alone, even when the file is empty.
    QString error = QStringLiteral("untouched");
    const std::optional<QString> empty = dolvero::readLatin1File(path, &error);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(error, QStringLiteral("untouched"));
    EXPECT_TRUE(dolvero::splitLines(*empty).isEmpty());

    // A path that doesn't exist and a directory both fail to read, and the reason pointer may be
    // left out.
    for (const QString &unreadable : {dir.filePath(QStringLiteral("missing.txt")), dir.path()}) {
        SCOPED_TRACE(unreadable.toStdString());
        QString reason;
        EXPECT_FALSE(dolvero::readLatin1File(unreadable, &reason).has_value());
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(dolvero::readLatin1File(unreadable).has_value()); // no reason asked for
    }
}

} // namespace
