/*
 * Prints lines to a temporary file standing in for the printer and compares the bytes that arrive.
 * Page printing must send set-up codes, the lines and a form feed, while continuous printing uses
 * its own set-up and no form feed. The refusal tests also look at the file afterwards, since a
 * rejected job must leave it as it was.
 */
#include "common/impressora/ImprimeMatricial.h"
#include "common/impressora/PrintingError.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using dolvero::ImprimeMatricial;
using dolvero::ImprimeMatricialContinuo;
using dolvero::PrintingError;
using dolvero::test::readBytes;
using dolvero::test::writeBytes;

namespace {

class ImprimeMatricialTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The marker keeps a file that was never created distinct from an empty one.
    QByteArray contents() const { return QFile::exists(path) ? readBytes(path) : QByteArray("<missing>"); }

    void writeOld(const QByteArray &bytes) const { writeBytes(path, bytes); }

    QTemporaryDir dir;
    // Declared after dir because members are initialised in that order and the path is built from
    // it.
    QString path = dir.filePath(QStringLiteral("printer.prn"));
};

TEST_F(ImprimeMatricialTest, WritesSetUpLinesAndFormFeedOverAnyOldContents)
{
    // Longer than the new output, so that writing without truncating would leave a tail of Z.
    writeOld(QByteArray(100, 'Z'));
    ImprimeMatricial({QStringLiteral("AB"), QStringLiteral("C")}, path);
    // Five set-up bytes, then AB and C each ended by 0d 0a, then the form feed 0c.
    EXPECT_EQ(contents().toHex(' '), "1b 40 1b 4d 14 41 42 0d 0a 43 0d 0a 0c");
}

TEST_F(ImprimeMatricialTest, SendsAccentsAsLatin1AndAnEmptyListAsSetUpAndFormFeed)
{
    ImprimeMatricial({QStringLiteral("AÇÃO"), QString()}, path);
    EXPECT_EQ(contents(), QByteArray("\x1B@\x1BM\x14" "A\xC7\xC3O\r\n\r\n\f"));
    ImprimeMatricial({}, path);
    EXPECT_EQ(contents(), QByteArray("\x1B@\x1BM\x14\f"));
}

// Continuous labels: reset and condensed print, the lines, and no form feed.
TEST_F(ImprimeMatricialTest, ContinuousPrintCondensesAndFeedsNoPage)
{
    writeOld(QByteArray(100, 'Z'));
    ImprimeMatricialContinuo({QStringLiteral("AÇ"), QString()}, path);
    EXPECT_EQ(contents(), QByteArray("\x1B@\x0F" "A\xC7\r\n\r\n"));
    EXPECT_THROW(ImprimeMatricialContinuo({QStringLiteral("R€ 5")}, path), PrintingError);
    EXPECT_EQ(contents(), QByteArray("\x1B@\x0F" "A\xC7\r\n\r\n"));
}

TEST_F(ImprimeMatricialTest, RefusesALineLatin1CannotHoldAndWritesNothing)
{
    writeOld("old");
    // The first line is printable; the old contents survive only if all lines are converted before
    // the file is opened.
    EXPECT_THROW(ImprimeMatricial({QStringLiteral("ok"), QStringLiteral("R€ 5")}, path), PrintingError);
    EXPECT_EQ(contents(), "old");

    const QString fresh = dir.filePath(QStringLiteral("fresh.prn"));
    EXPECT_THROW(ImprimeMatricial({QStringLiteral("\u2192")}, fresh), PrintingError);
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(ImprimeMatricialTest, AMissingFolderRaises)
{
    EXPECT_THROW(ImprimeMatricial({QStringLiteral("AB")}, dir.filePath(QStringLiteral("none/printer.prn"))),
                 PrintingError);
}

} // namespace
