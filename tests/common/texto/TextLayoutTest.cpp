/*
 * Covers the shared text layout functions: repeating, extracting digits, padding, wrapping and
 * filling numeric fields. Their treatment of input that is too long differs and is the main thing
 * to keep: ajustaespaco cuts, quebraTexto goes on to another line, ajustanumero and
 * Preenchezerosnumerointeiro let the field grow, and the zeroFilled functions throw. Swapping one
 * for another can therefore lose digits or shift the columns of a record.
 */
#include "common/texto/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace dolvero::text;

namespace {

TEST(Replicate, RepeatsOrGivesNothing)
{
    // The count is of copies, not of characters: "ab" twice is four characters long.
    EXPECT_EQ(Replicate(u"-", 3), "---");
    EXPECT_EQ(Replicate(u"ab", 2), "abab");
    EXPECT_EQ(Replicate(u"x", 0), "");
    EXPECT_EQ(Replicate(u"x", -1), "");
}

TEST(ExtraiNumero, KeepsOnlyTheDigits)
{
    EXPECT_EQ(ExtraiNumero(u"12.345.678/0001-95"), "12345678000195");
    // The decimal comma goes too, so 1,5 turns into 15; the result can't be read back as an
    // amount.
    EXPECT_EQ(ExtraiNumero(u"R$ 1,5"), "15");
    EXPECT_EQ(ExtraiNumero(u"sem número"), "");
}

TEST(ExtraiDocumento, KeepsTheDigitsAndTheCapitalLettersOfACNPJ)
{
    EXPECT_EQ(ExtraiDocumento(u"12.345.678/0001-95"), "12345678000195");
    EXPECT_EQ(ExtraiDocumento(u"123.456.789-09"), "12345678909");
    EXPECT_EQ(ExtraiDocumento(u" 12.ABC.345/01DE-35 "), "12ABC34501DE35");
    // Capitals count from A to Z alone, so "abc" and the accented "ÁÉ" both drop out. The two
    // literals join into "123450135".
    EXPECT_EQ(ExtraiDocumento(u"12.abc.345/01ÁÉ-35"), "1234501" "35");
}

TEST(Ajustaespaco, TrimsThenPadsOrCutsToExactlyTheWidth)
{
    // Trimming comes before measuring: "   abcdef" in 4 gives "abcd", where cutting first would
    // leave three blanks and an 'a'. The fill goes on the right, so "ab" in 5 gets three dots.
    const struct {
        const char16_t *text;
        int width;
        char16_t fill;
        const char16_t *expected;
    } cases[] = {
        {u"abc", 5, u' ', u"abc  "},
        {u"abcdef", 4, u' ', u"abcd"},
        {u"abc", 0, u' ', u""},
        {u"abc", -2, u' ', u""},
        {u"  ab  ", 5, u'.', u"ab..."},  // blanks around the text are not counted twice
        {u"   abcdef", 4, u' ', u"abcd"},
        {u"", 3, u'-', u"---"},
        {u"a b", 3, u' ', u"a b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ajustaespaco(c.text, c.width, c.fill), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString() << " / " << c.width;
}

TEST(SemBrancosAoFim, TakesOnlyTheBlanksAtTheEnd)
{
    // Blanks at the start stay, and a tab at the end isn't a blank here.
    EXPECT_EQ(semBrancosAoFim(u"  A B   "), u"  A B"_qs);
    EXPECT_EQ(semBrancosAoFim(u"   "), QString());
    EXPECT_EQ(semBrancosAoFim(u"A\t"), u"A\t"_qs);
}

TEST(QuebraTexto, WrapsWordsInTheWidthAndBreaksOnlyAWordLongerThanIt)
{
    // "DIPIRONA SODICA" is 8 + 1 + 6 = 15 characters and just fits. A word of 19 letters in width
    // 8 breaks into 8, 8 and 3, and the next word may join the last piece: "QRS TU". A long word
    // starts on a fresh line even if the current one has room, as after "AB". An empty text gives
    // one empty line, not an empty list.
    const struct {
        const char16_t *text;
        int width;
        QStringList expected;
    } cases[] = {
        {u"DIPIRONA SODICA 500MG 10 COMPRIMIDOS", 15, {u"DIPIRONA SODICA"_qs, u"500MG 10"_qs, u"COMPRIMIDOS"_qs}},
        {u"  A   B  ", 15, {u"A B"_qs}},
        {u"ABCDEFGHIJKLMNOPQRS TU", 8, {u"ABCDEFGH"_qs, u"IJKLMNOP"_qs, u"QRS TU"_qs}},
        {u"AB CDEFGHIJKLMNOPQR", 8, {u"AB"_qs, u"CDEFGHIJ"_qs, u"KLMNOPQR"_qs}},
        {u"", 5, {QString()}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quebraTexto(c.text, c.width), c.expected) << QString::fromUtf16(c.text).toStdString();
}

TEST(Ajustanumero, RightAlignsAtTheEdgeInAFieldOfTheTotalWidthAndNeverCutsANumber)
{
    // The text ends at column edge and blanks fill up to total: "12,50" with 15 and 10 gets five
    // blanks on each side. When it's longer than edge it starts at the left and uses the columns
    // after the edge, and past total the field grows.
    const struct {
        const char16_t *text;
        int total;
        int edge;
        const char16_t *expected;
    } cases[] = {
        {u"12,50", 15, 10, u"     12,50     "},
        {u"12345", 10, 9, u"    12345 "},
        {u" 12,50  ", 15, 10, u"     12,50     "},  // blanks around the text
        {u"7", 5, 5, u"    7"},
        {u"1234567890", 12, 5, u"1234567890  "},   // longer than the field: whole while it fits
        {u"12345678901234", 10, 5, u"12345678901234"}, // longer than the total: whole, the field grows
        {u"= 111111,11", 10, 9, u"= 111111,11"},
        {u"7", 5, 8, u"    7"},                    // edge past the total ends at the total
        {u"7", 0, 0, u"7"},                        // no width: still every digit
        {u"", 0, 0, u""},
    };
    for (const auto &c : cases) {
        const QString result = ajustanumero(c.text, c.total, c.edge);
        EXPECT_EQ(result, QString::fromUtf16(c.expected)) << QString::fromUtf16(c.text).toStdString();
        // The longer of the total and the trimmed text sets the length, so a caller with fixed
        // columns has to check long numbers itself.
        EXPECT_EQ(result.size(), std::max<qsizetype>(c.total, trimBlanks(c.text).size()));
    }
}

TEST(Preenchezerosnumerointeiro, PadsWithZerosAndKeepsLongerNumbersWhole)
{
    // The minus sign takes one place of the width and the zeros go after it: -5 in 4 is "-005".
    const struct {
        int64_t number;
        int width;
        const char *expected;
    } cases[] = {
        {7, 3, "007"},
        {12345, 3, "12345"},
        {42, 6, "000042"},
        {1234567, 6, "1234567"},
        {0, 2, "00"},
        {5, 0, "5"},
        {-5, 4, "-005"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Preenchezerosnumerointeiro(c.number, c.width).toStdString(), c.expected);
}

// A fixed-width record's numeric fields: exactly the width, zeros on the
// left, and a refusal (never a cut) for what does not fit.
TEST(ZeroFilled, QuantitiesAndDigitsFillTheWidthOrRefuse)
{
    // 2,5 with three decimals is 2500 thousandths, padded to 11 digits.
    EXPECT_EQ(zeroFilledUnits(*dolvero::Quantity::parse(u"2,5"), 3, 11, dolvero::Rounding::HalfEven),
              QStringLiteral("00000002500"));
    // One raw step is too small to show in two decimals and rounds to zero, which is a valid
    // field.
    EXPECT_EQ(zeroFilledUnits(dolvero::Quantity::fromRaw(1), 2, 4, dolvero::Rounding::HalfAwayFromZero),
              QStringLiteral("0000"));
    EXPECT_THROW(zeroFilledUnits(*dolvero::Quantity::parse(u"-1"), 3, 11, dolvero::Rounding::HalfEven),
                 std::invalid_argument);
    // 100000000 in thousandths has 12 digits, one more than the field.
    EXPECT_THROW(zeroFilledUnits(*dolvero::Quantity::parse(u"100000000"), 3, 11, dolvero::Rounding::HalfEven),
                 std::length_error);

    EXPECT_EQ(zeroFilledDigits(u"12345678909", 14), QStringLiteral("00012345678909"));
    // An empty text counts as no digits and fills the field with zeros instead of being refused.
    EXPECT_EQ(zeroFilledDigits(u"", 3), QStringLiteral("000"));
    EXPECT_EQ(zeroFilledDigits(u"234567", 6), QStringLiteral("234567"));
    EXPECT_THROW(zeroFilledDigits(u"1234567", 6), std::length_error);
    // One character that isn't a digit refuses the text, although its length would fit; a minus
    // sign counts as such a character.
    EXPECT_THROW(zeroFilledDigits(u"12A", 6), std::invalid_argument);
    EXPECT_THROW(zeroFilledDigits(u"-5", 6), std::invalid_argument);
}

} // namespace
