#include "common/texto/BackOfficeText.h"

#include <gtest/gtest.h>

#include <stdexcept>

using dolvero::Money;
using namespace dolvero::text::backoffice;

namespace {

Money money(const char16_t *text)
{
    return Money::parse(text).value();
}

TEST(BackOfficePreenchezeros, WritesWholeCentsInExactlyTheWidth)
{
    const struct {
        const char16_t *value;
        int width;
        const char *expected;
    } cases[] = {
        {u"12,34", 10, "0000001234"},
        {u"12,345", 10, "0000001234"},  // extra digits are cut, never a decimal comma
        {u"12,3499", 6, "001234"},
        {u"9999,99", 6, "999999"},
        {u"0", 4, "0000"},
        {u"-0,0099", 4, "0000"},  // negative only before the cut: zero cents
    };
    for (const auto &c : cases)
        EXPECT_EQ(preenchezeros(money(c.value), c.width).toStdString(), c.expected);
}

TEST(BackOfficePreenchezeros, RefusesWhatTheFieldCannotHold)
{
    EXPECT_THROW(preenchezeros(money(u"-12,34"), 10), std::invalid_argument);
    EXPECT_THROW(preenchezeros(money(u"10000"), 6), std::length_error);
}

TEST(BackOfficeTruncaValor, CutsToTwoDecimals)
{
    const struct {
        const char16_t *value;
        const char16_t *expected;
    } cases[] = {
        {u"0,9", u"0,90"}, {u"1,239", u"1,23"}, {u"-1,239", u"-1,23"},
        {u"12,349", u"12,34"}, {u"-1,999", u"-1,99"}, {u"5", u"5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dolvero::text::backoffice::TruncaValor(money(c.value)), money(c.expected))
            << QString::fromUtf16(c.value).toStdString();

    // 0,09 of 10,00 in percent is 0,90 exactly, not 0,89.
    const Money percent = money(u"0,09").mulDiv(100 * 10000, money(u"10,00").raw(), dolvero::Rounding::TowardZero);
    EXPECT_EQ(dolvero::text::backoffice::TruncaValor(percent), money(u"0,90"));
}

TEST(BackOfficeMascaraCNPJCPF, MasksElevenDigitsAsCPFAndFourteenCharactersAsCNPJ)
{
    const struct {
        const char16_t *text;
        const char16_t *expected;
    } cases[] = {
        {u"12345678909", u"123.456.789-09"},
        {u"123.456.789-09", u"123.456.789-09"},         // masked already
        {u" 123 456 789 / 09 ", u"123.456.789-09"},     // only the digits count
        {u"12345678000195", u"12.345.678/0001-95"},
        {u"12.345.678/0001-95", u"12.345.678/0001-95"},
        {u"123.456.789/0001", u"123.456.789/0001"},    // 13 digits: as it came
        {u"1234", u"1234"},
        {u"123456789012", u"123456789012"},           // 12 digits
        {u"CPF 1234", u"CPF 1234"},
        {u"", u""},
        {u"١٢٣٤٥٦٧٨٩٠٩", u"١٢٣٤٥٦٧٨٩٠٩"},             // other scripts' digits are not digits here
        {u"12ABC34501DE35", u"12.ABC.345/01DE-35"},    // an alphanumeric CNPJ keeps its letters
        {u"12.ABC.345/01DE-35", u"12.ABC.345/01DE-35"},
        {u"A1B2C3456789-01", u"A1.B2C.345/6789-01"},  // eleven digits among its letters: not a CPF
        {u"12ABC34501DEF5", u"12ABC34501DEF5"},        // a letter in a check digit's place
        {u"12abc34501de35", u"12abc34501de35"},        // lower case is not a CNPJ's
    };
    for (const auto &c : cases)
        EXPECT_EQ(MascaraCNPJCPF(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

} // namespace
