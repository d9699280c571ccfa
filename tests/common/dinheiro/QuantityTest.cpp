/*
 * Checks Quantity, a fixed-point number that keeps three decimals in a 64-bit raw count of
 * thousandths. Typed text, output text, scale changes and sums are compared with literal values,
 * so 1,5 must be raw 1500. Unreadable text gives an empty optional, and sums or negations outside
 * 64 bits throw.
 */
#include "common/dinheiro/Quantity.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using dolvero::Quantity;
using dolvero::Rounding;

namespace {

TEST(Quantity, ParsesTypedQuantitiesWithThreeDecimals)
{
    const struct {
        const char16_t *text;
        int64_t raw;
    } cases[] = {
        {u"1.234,5", 1234500},
        {u"0,125", 125},
        {u" -2 ", -2000},
        {u"3", 3000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Quantity::parse(c.text), Quantity::fromRaw(c.raw)) << QString::fromUtf16(c.text).toStdString();
    // A fourth decimal is refused and not rounded, and the currency mark that Money accepts is
    // refused here.
    for (const char16_t *text : {u"1,2345", u"R$ 1", u"", u"1.23", u"x"})
        EXPECT_FALSE(Quantity::parse(text).has_value()) << QString::fromUtf16(text).toStdString();
}

TEST(Quantity, TextForms)
{
    EXPECT_EQ(Quantity::fromRaw(1500).toPlainText(), "1,5");
    EXPECT_EQ(Quantity::fromRaw(1500).format(), "1,500");
    EXPECT_EQ(Quantity::fromRaw(-2125).toPlainText(), "-2,125");
    // Text output rounds halves away from zero: -2,125 becomes -2,13, where HalfEven would give
    // -2,12.
    EXPECT_EQ(Quantity::fromRaw(-2125).format(2), "-2,13");
    EXPECT_EQ(Quantity::fromRaw(0).toPlainText(), "0");
    EXPECT_EQ(Quantity::fromRaw(7000).format(0), "7");
}

TEST(Quantity, ScaledConversionsAndArithmetic)
{
    EXPECT_EQ(Quantity::fromScaled(15, 1, Rounding::HalfEven).raw(), 1500);
    EXPECT_EQ(Quantity::fromScaled(12345, 4, Rounding::HalfEven).raw(), 1234);
    EXPECT_EQ(Quantity::fromScaled(12355, 4, Rounding::HalfEven).raw(), 1236);
    EXPECT_EQ(Quantity::fromScaled(12345, 4, Rounding::HalfAwayFromZero).raw(), 1235);
    EXPECT_EQ(Quantity::fromRaw(1245).toScaled(2, Rounding::HalfEven), 124);
    EXPECT_EQ(Quantity::fromRaw(1245).toScaled(2, Rounding::HalfAwayFromZero), 125);
    EXPECT_EQ(Quantity::fromRaw(1249).toScaled(2, Rounding::TowardZero), 124);
    EXPECT_EQ(Quantity::fromRaw(1249).toScaled(4, Rounding::TowardZero), 12490);

    EXPECT_EQ(Quantity::fromRaw(1500) + Quantity::fromRaw(250) - Quantity::fromRaw(2000), Quantity::fromRaw(-250));
    EXPECT_GT(Quantity::fromRaw(1), Quantity());
    EXPECT_THROW((void)(Quantity::fromRaw(std::numeric_limits<int64_t>::max()) + Quantity::fromRaw(1)),
                 std::overflow_error);
    EXPECT_THROW((void)-Quantity::fromRaw(std::numeric_limits<int64_t>::min()), std::overflow_error);
}

} // namespace
