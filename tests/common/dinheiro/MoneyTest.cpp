/*
 * Checks the fixed-point type Money against literal tables: reading typed Brazilian text, writing
 * it back, changing scale, and arithmetic with a named rounding rule. The tests work on raw(), a
 * 64-bit count of ten-thousandths, so 12,50 is 125000 and a wrong last digit cannot hide behind
 * formatting. Each test builds its own values and shares nothing but the two limits below, so the
 * order of the tests does not matter. Text that cannot be read comes back as an empty optional,
 * while arithmetic that leaves 64 bits throws.
 */
#include "common/dinheiro/Money.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

using dolvero::Money;
using dolvero::Quantity;
using dolvero::Rounding;

namespace {

constexpr int64_t Max = std::numeric_limits<int64_t>::max();
// Min lies one unit further from zero than Max, so it has no positive counterpart. The negation
// and division by -1 in OverflowThrows depend on that.
constexpr int64_t Min = std::numeric_limits<int64_t>::min();

// Dots group thousands and the comma starts the decimals. The sign stands before the currency
// mark, outer spaces are ignored, and grouping is optional: 1234,5678 reads as well as
// 1.234.567,8901.
TEST(MoneyParse, AcceptsTypedBrazilianAmounts)
{
    const struct {
        const char16_t *text;
        int64_t raw;
    } cases[] = {
        {u"1.234,56", 12345600},
        {u"R$ 12,50", 125000},
        {u"-3", -30000},
        {u"0,0001", 1},
        {u"  +7,5  ", 75000},
        {u"-R$ 3,00", -30000},
        {u"R$12", 120000},
        {u"1.234.567,8901", 12345678901},
        {u"1234,5678", 12345678},
        {u"-0", 0},
        {u"922.337.203.685.477,5807", Max},
    };
    for (const auto &c : cases) {
        const auto parsed = Money::parse(c.text);
        // ASSERT leaves the test at the first text that was not read, because the next line
        // dereferences the optional and must not do so when it is empty.
        ASSERT_TRUE(parsed.has_value()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(parsed->raw(), c.raw) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(MoneyParse, RefusesAnythingElse)
{
    // A fifth decimal is refused and not rounded away, and 3.5 fails because a dot is no decimal
    // mark. Groups need three digits, so 1.23,4 fails, and 1234.567 fails on its leading group of
    // four. The last two texts probe the range: one is a single raw unit past Max, the other has
    // twenty digits.
    for (const char16_t *text : {u"1,23456", u"12a", u"", u"   ", u"1.23,4", u"1234.567", u"1..234",
                                 u"1.", u"12,3,4", u"-", u"R$", u"R$ -3", u"12 34", u"3.5",
                                 u"922.337.203.685.477,5808", u"99999999999999999999"})
        EXPECT_FALSE(Money::parse(text).has_value()) << QString::fromUtf16(text).toStdString();
}

TEST(MoneyText, PlainFixedAndCurrencyForms)
{
    // The plain form drops trailing zeros and loses nothing, while the other two round to two
    // decimals: 1234,5678 becomes 1234,57. None of them groups thousands, even though parse
    // accepts the dots.
    const struct {
        int64_t raw;
        const char *plain;
        const char *twoDecimals;
        const char *currency;
    } cases[] = {
        {125000, "12,5", "12,50", "R$ 12,50"},
        {0, "0", "0,00", "R$ 0,00"},
        {-32500, "-3,25", "-3,25", "-R$ 3,25"},
        {-30000, "-3", "-3,00", "-R$ 3,00"},
        {12345678, "1234,5678", "1234,57", "R$ 1234,57"},
        {1, "0,0001", "0,00", "R$ 0,00"},
        {-49, "-0,0049", "0,00", "R$ 0,00"},  // rounds to zero: no sign
        {-50, "-0,005", "-0,01", "-R$ 0,01"}, // halves away from zero
        {125, "0,0125", "0,01", "R$ 0,01"},
        {Min, "-922337203685477,5808", "-922337203685477,58", "-R$ 922337203685477,58"},
    };
    for (const auto &c : cases) {
        const Money m = Money::fromRaw(c.raw);
        EXPECT_EQ(m.toPlainText().toStdString(), c.plain);
        EXPECT_EQ(m.format().toStdString(), c.twoDecimals);
        EXPECT_EQ(m.formatCurrency().toStdString(), c.currency);
        // The plain text must read back to the same value, which the two rounded forms could not
        // promise. Min takes no part in this round trip.
        if (c.raw != Min) {
            EXPECT_EQ(Money::parse(m.toPlainText()), m) << c.plain;
        }
    }
}

TEST(MoneyText, FormatTakesAnyCountOfDecimals)
{
    const Money m = Money::fromRaw(15432);  // 1,5432
    // Each call rounds from the full 1,5432, so no decimals gives 2 and one decimal gives 1,5.
    // Asking for more than the four stored decimals pads with zeros.
    EXPECT_EQ(m.format(0), "2");
    EXPECT_EQ(m.format(1), "1,5");
    EXPECT_EQ(m.format(3), "1,543");
    EXPECT_EQ(m.format(4), "1,5432");
    EXPECT_EQ(m.format(6), "1,543200");
}

TEST(MoneyScaled, FromScaledBringsAnyScaleToFourDecimals)
{
    // value stands for value / 10^scale, and the raw result is that times 10000. So 1234 at scale
    // 2 is 12,34 and gives 123400, exactly; above scale 4 digits are dropped, and there the rule
    // decides.
    const struct {
        int64_t value;
        int scale;
        Rounding rule;
        int64_t raw;
    } cases[] = {
        {123456, 4, Rounding::HalfEven, 123456},
        {1234567890123456, 4, Rounding::TowardZero, 1234567890123456},
        {1234, 2, Rounding::HalfEven, 123400},
        {-12, 0, Rounding::HalfEven, -120000},
        {1234567890123456, 6, Rounding::TowardZero, 12345678901234},
        // 1,234450: a tie between 1,2344 and 1,2345
        {1234450, 6, Rounding::HalfEven, 12344},
        {1234450, 6, Rounding::HalfAwayFromZero, 12345},
        {1234450, 6, Rounding::TowardZero, 12344},
        {-1234450, 6, Rounding::HalfEven, -12344},
        {-1234450, 6, Rounding::HalfAwayFromZero, -12345},
        {-1234450, 6, Rounding::TowardZero, -12344},
        // 1,234550: the even neighbour is the upper one
        {1234550, 6, Rounding::HalfEven, 12346},
        // not a tie: every half rule goes to the nearer value
        {1234451, 6, Rounding::HalfEven, 12345},
        {1234449, 6, Rounding::HalfAwayFromZero, 12344},
        {1234599, 6, Rounding::TowardZero, 12345},
        {1234500000000000000, 18, Rounding::HalfEven, 12345},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromScaled(c.value, c.scale, c.rule).raw(), c.raw)
            << c.value << " scale " << c.scale << " rule " << int(c.rule);
}

TEST(MoneyScaled, ToScaledGivesTheNumericOfThatScale)
{
    // The way back divides for scales below 4 and multiplies above. Raw 123456 at scale 2 is
    // 1234,56 hundredths, so HalfEven gives 1235 and TowardZero 1234. At scale 0, -5000 is the tie
    // -0,5 and goes to the even 0, while -15000 goes to -2.
    const struct {
        int64_t raw;
        int scale;
        Rounding rule;
        int64_t value;
    } cases[] = {
        {123456, 4, Rounding::HalfEven, 123456},
        {1234567890123456, 4, Rounding::HalfEven, 1234567890123456},
        {1234567890123456, 2, Rounding::TowardZero, 12345678901234},
        {1234567890123456, 2, Rounding::HalfEven, 12345678901235},
        {123456, 2, Rounding::HalfEven, 1235},
        {123456, 2, Rounding::TowardZero, 1234},
        {123456, 6, Rounding::HalfEven, 12345600},
        // 12,3450 and 12,3350: ties at two decimals
        {123450, 2, Rounding::HalfEven, 1234},
        {123450, 2, Rounding::HalfAwayFromZero, 1235},
        {123450, 2, Rounding::TowardZero, 1234},
        {123350, 2, Rounding::HalfEven, 1234},
        {-123450, 2, Rounding::HalfEven, -1234},
        {-123450, 2, Rounding::HalfAwayFromZero, -1235},
        {-123450, 2, Rounding::TowardZero, -1234},
        {-5000, 0, Rounding::HalfEven, 0},
        {-15000, 0, Rounding::HalfEven, -2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromRaw(c.raw).toScaled(c.scale, c.rule), c.value)
            << c.raw << " scale " << c.scale << " rule " << int(c.rule);
}

TEST(MoneyArithmetic, MultipliesAndDividesWithTheNamedRounding)
{
    const Money price = Money::fromRaw(33333);     // 3,3333
    const Quantity amount = Quantity::fromRaw(1500); // 1,5: 4,99995 exactly
    // 33333 times 1500 is 49999500, and dividing by the 1000 units of a Quantity leaves 49999,5.
    // Both half rules reach 50000, since it is the even neighbour as well as the one further from
    // zero.
    EXPECT_EQ(price.multiplied(amount, Rounding::HalfEven).raw(), 50000);
    EXPECT_EQ(price.multiplied(amount, Rounding::HalfAwayFromZero).raw(), 50000);
    EXPECT_EQ(price.multiplied(amount, Rounding::TowardZero).raw(), 49999);
    EXPECT_EQ((-price).multiplied(amount, Rounding::TowardZero).raw(), -49999);

    // The product of raw values leaves 64 bits before the division brings it back.
    const Money large = Money::fromRaw(9'000'000'000'000'000'000);
    // 9e18 times 500 is 4,5e21, far above the 64-bit limit of about 9,2e18, but half of the amount
    // fits again.
    EXPECT_EQ(large.multiplied(Quantity::fromRaw(500), Rounding::HalfEven).raw(), 4'500'000'000'000'000'000);

    EXPECT_EQ(Money::fromRaw(100000).divided(3, Rounding::HalfEven).raw(), 33333);
    EXPECT_EQ(Money::fromRaw(200000).divided(3, Rounding::HalfEven).raw(), 66667);
    EXPECT_EQ(Money::fromRaw(200000).divided(3, Rounding::TowardZero).raw(), 66666);
    // 0,09 of 10,00 in percent is exactly 0,9
    EXPECT_EQ(Money::fromRaw(900).mulDiv(100 * 10000, Money::fromRaw(100000).raw(), Rounding::TowardZero).raw(),
              9000);
    EXPECT_EQ((Money::fromRaw(125000) * 3).raw(), 375000);
    EXPECT_EQ((Money::fromRaw(125000) + Money::fromRaw(-25000) - Money::fromRaw(1)).raw(), 99999);
    EXPECT_LT(Money::fromRaw(-1), Money());
}

TEST(MoneyArithmetic, RoundedKeepsAtMostTheGivenDecimals)
{
    const Money m = Money::fromRaw(-12345);  // -1,2345
    // The result keeps its raw scale, with the dropped decimals set to zero. For two decimals
    // -123,45 goes to -123 and so to -12300; for three, -1234,5 is a tie, which the two half rules
    // settle differently.
    EXPECT_EQ(m.rounded(2, Rounding::HalfEven).raw(), -12300);
    EXPECT_EQ(m.rounded(3, Rounding::HalfEven).raw(), -12340);
    EXPECT_EQ(m.rounded(3, Rounding::HalfAwayFromZero).raw(), -12350);
    EXPECT_EQ(m.rounded(0, Rounding::HalfAwayFromZero).raw(), -10000);
    EXPECT_EQ(m.rounded(4, Rounding::TowardZero), m);
    // Money holds four decimals, so asking for a fifth is an argument error and throws
    // out_of_range, not overflow_error.
    EXPECT_THROW(m.rounded(5, Rounding::HalfEven), std::out_of_range);
}

TEST(MoneyArithmetic, OverflowThrows)
{
    const Money max = Money::fromRaw(Max);
    const Money min = Money::fromRaw(Min);
    // Each lambda holds one operation, so a throw in one does not keep the others from running.
    // Max / 100 + 1 at scale 2 is the smallest such value whose product with 100 passes Max, and
    // 10,00 at scale 18 would need 10^19.
    const std::function<void()> overflows[] = {
        [&] { (void)(max + Money::fromRaw(1)); },
        [&] { (void)(min - Money::fromRaw(1)); },
        [&] { (void)-min; },
        [&] { (void)(max * 2); },
        [&] { (void)max.multiplied(Quantity::fromRaw(1001), Rounding::HalfEven); },
        [&] { (void)Money::fromScaled(Max / 100 + 1, 2, Rounding::HalfEven); },
        [&] { (void)Money::fromScaled(Max, 0, Rounding::HalfEven); },
        [&] { (void)Money::fromRaw(100000).toScaled(18, Rounding::HalfEven); },
        [&] { (void)min.divided(-1, Rounding::HalfEven); },
        [&] {
            // The compound assignment changes its left side, so it works on a copy of the const
            // max.
            Money m = max;
            m += Money::fromRaw(1);
        },
    };
    for (size_t i = 0; i < std::size(overflows); ++i)
        EXPECT_THROW(overflows[i](), std::overflow_error) << "operation " << i;
    // Max itself is still a legal result: only going past it throws.
    EXPECT_NO_THROW((void)(max - Money::fromRaw(1) + Money::fromRaw(1)));
}

} // namespace
