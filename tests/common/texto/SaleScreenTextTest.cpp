/*
 * Pins down the text helpers of the sale screen: centring, left padding, zero-filled amounts and
 * rounding to two decimals. The text helpers give exactly the width asked for, cutting what is too
 * long, while the amount field throws when a number is negative or too wide. Two functions share
 * their names with back office ones that cut decimals; these round half away from zero, so the two
 * sets aren't interchangeable.
 */
#include "common/texto/SaleScreenText.h"

#include <gtest/gtest.h>

#include <stdexcept>

using dolvero::Money;
using namespace dolvero::text::salescreen;

namespace {

// Reads amounts with a decimal comma, as in "12,34".
Money moneyOf(const char16_t *text)
{
    return Money::parse(text).value();
}

TEST(CentralizaTexto, CentresTheTrimmedTextInExactlyTheWidth)
{
    // 48 - 3 leaves 45 blanks: 22 go left and the odd one makes 23 on the right.
    EXPECT_EQ(CentralizaTexto(u"abc", 48), QString(22, u' ') + "abc" + QString(23, u' '));
    // The leading 'y' shows which end is cut: the first 48 characters stay.
    const QString long49 = QStringLiteral("y") + QString(48, u'x');
    EXPECT_EQ(CentralizaTexto(long49, 48), long49.left(48));
    EXPECT_EQ(CentralizaTexto(u"  abc  ", 9), "   abc   ");
    EXPECT_EQ(CentralizaTexto(u"abcd", 7), " abcd  ");
    EXPECT_EQ(CentralizaTexto(u"abc", 0), "");
}

TEST(CentralizaTexto, EdgesOfTheWidth)
{
    const struct {
        const char16_t *text;
        int width;
        const char16_t *expected;
    } cases[] = {
        {u"abc", 3, u"abc"},                  // fits exactly: no blanks
        {u" abc ", 3, u"abc"},                // fits once trimmed
        {u"abcd", 3, u"abc"},                 // cut, never grows
        {u"ab", 3, u"ab "},                   // one blank to spare goes to the right
        {u"", 4, u"    "},                    // nothing to centre: blanks
        {u"   ", 2, u"  "},
        {u"COMPROVANTE", -1, u""},
        {u"NAO E DOCUMENTO FISCAL", 48, u"             NAO E DOCUMENTO FISCAL             "},
        {u"ASSINATURA", 48, u"                   ASSINATURA                   "},
        {u"São João", 10, u" São João "}, // counted in characters, not bytes
    };
    for (const auto &c : cases) {
        const QString result = CentralizaTexto(c.text, c.width);
        EXPECT_EQ(result, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString() << " / " << c.width;
        // A negative width counts as 0 and gives an empty text.
        EXPECT_EQ(result.size(), qMax(c.width, 0));
    }
}

TEST(PreencheCaracter, LeftPadsOrCutsTheTextAsGiven)
{
    // Nothing is trimmed here, so the blank in " a" takes up a place and gives "0 a". Too long a
    // text keeps its left end: "123456" in 4 becomes "1234", which loses the low digits of a
    // number.
    EXPECT_EQ(PreencheCaracter(u"12", 5, u'0'), "00012");
    EXPECT_EQ(PreencheCaracter(u"123456", 4, u'*'), "1234");
    EXPECT_EQ(PreencheCaracter(u"", 3, u'-'), "---");
    EXPECT_EQ(PreencheCaracter(u" a", 3, u'0'), "0 a");
    EXPECT_EQ(PreencheCaracter(u"a", 0, u'0'), "");
}

TEST(SaleScreenPreenchezeros, WritesWholeUnitsOfTheGivenDecimals)
{
    // The amount is scaled by the decimals, rounded and written without a comma: 12,345 with two
    // decimals is 1234,5 cents, so 1235; 1,5 with three is 1500.
    const struct {
        int width;
        int decimals;
        const char16_t *amount;
        const char *expected;
    } cases[] = {
        {10, 2, u"12,34", "0000001234"},
        {10, 2, u"12,345", "0000001235"},  // rounded half away from zero, no decimal comma
        {10, 2, u"12,3449", "0000001234"},
        {8, 3, u"1,5", "00001500"},
        {6, 0, u"12,5", "000013"},
        {4, 2, u"0", "0000"},
        {4, 2, u"-0,004", "0000"},  // negative only before rounding: zero cents
        {5, 3, u"-0,0004", "00000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(preenchezeros(c.width, c.decimals, moneyOf(c.amount)).toStdString(), c.expected);
    // The sign is judged after rounding, which is why -0,004 passes above as zero.
    EXPECT_THROW(preenchezeros(10, 2, moneyOf(u"-1")), std::invalid_argument);
    EXPECT_THROW(preenchezeros(10, 2, moneyOf(u"-0,005")), std::invalid_argument);  // rounds to -1 cent
    // 10 is 1000 cents, four digits for a field of three.
    EXPECT_THROW(preenchezeros(3, 2, moneyOf(u"10")), std::length_error);
}

TEST(SaleScreenTruncaValor, RoundsToTwoDecimalsHalfAwayFromZero)
{
    // Despite the name nothing is cut: 1,2350 goes up to 1,24, and the back office function of the
    // same name would give 1,23. A carry may run through all the digits, as from 99999999,995 to
    // 100000000.
    const struct {
        const char16_t *value;
        const char16_t *expected;
    } cases[] = {
        {u"1,2350", u"1,24"}, {u"1,2349", u"1,23"}, {u"-1,235", u"-1,24"},
        {u"2,005", u"2,01"},  {u"1,2", u"1,20"},    {u"-1,2349", u"-1,23"},
        {u"0", u"0"},         {u"0,005", u"0,01"},  {u"-0,005", u"-0,01"},  {u"0,0049", u"0"},
        {u"99999999,995", u"100000000"},           {u"12,34", u"12,34"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dolvero::text::salescreen::TruncaValor(moneyOf(c.value)), moneyOf(c.expected))
            << QString::fromUtf16(c.value).toStdString();
}

} // namespace
