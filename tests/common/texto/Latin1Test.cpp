#include "common/texto/Latin1.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Latin1, EncodesSingleBytesAndRefusesOtherCharacters)
{
    EXPECT_EQ(dolvero::encodeLatin1(u"AÇÃO ÿ"), QByteArray("A\xC7\xC3O \xFF"));
    EXPECT_EQ(dolvero::encodeLatin1(u""), QByteArray());
    EXPECT_FALSE(dolvero::encodeLatin1(u"R€").has_value());
    EXPECT_FALSE(dolvero::encodeLatin1(u"a\u2192b").has_value());
}

} // namespace

namespace {

TEST(Latin1, SplitLinesDropsLineEndsAndTheBreakAfterTheLastLine)
{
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

class Latin1FileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("texto.txt"));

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
    QString error = QStringLiteral("untouched");
    const std::optional<QString> empty = dolvero::readLatin1File(path, &error);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(error, QStringLiteral("untouched"));
    EXPECT_TRUE(dolvero::splitLines(*empty).isEmpty());

    for (const QString &unreadable : {dir.filePath(QStringLiteral("missing.txt")), dir.path()}) {
        SCOPED_TRACE(unreadable.toStdString());
        QString reason;
        EXPECT_FALSE(dolvero::readLatin1File(unreadable, &reason).has_value());
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(dolvero::readLatin1File(unreadable).has_value()); // no reason asked for
    }
}

} // namespace
