/*
 * Gives Money its arithmetic and text by passing the raw count, in units of 10^-Decimals, to the
 * fixedpoint functions and wrapping the result again. Overflow and division by zero therefore
 * surface as the exceptions thrown there.
 */
#include "common/dinheiro/Money.h"

#include "common/dinheiro/FixedPoint.h"

#include <stdexcept>

namespace dolvero {

Money Money::fromScaled(int64_t value, int scale, Rounding rule)
{
    return fromRaw(fixedpoint::rescale(value, scale, Decimals, rule));
}

int64_t Money::toScaled(int scale, Rounding rule) const
{
    return fixedpoint::rescale(m_raw, Decimals, scale, rule);
}

Money Money::rounded(int decimals, Rounding rule) const
{
    if (decimals < 0 || decimals > Decimals)
        throw std::out_of_range("Money::rounded: decimals outside 0..4");
    // Only the first conversion rounds; going back to Decimals is exact. With four decimals,
    // 1,2350 rounded half away from zero to two goes from raw 12350 to 124 and back to 12400.
    return fromScaled(toScaled(decimals, rule), decimals, rule);
}

Money Money::multiplied(int64_t factor) const
{
    return fromRaw(fixedpoint::multiply(m_raw, factor));
}

Money Money::multiplied(Quantity quantity, Rounding rule) const
{
    // The product carries the decimals of both factors; dividing by the quantity's power of ten
    // leaves those of money, rounded once.
    return fromRaw(fixedpoint::mulDiv(m_raw, quantity.raw(), fixedpoint::pow10(Quantity::Decimals), rule));
}

Money Money::divided(int64_t divisor, Rounding rule) const
{
    // Rounded shares need not add up to the whole: raw 100000 divided by 3 gives 33333, and three
    // of those make 99999.
    return fromRaw(fixedpoint::divide(m_raw, divisor, rule));
}

Money Money::mulDiv(int64_t numerator, int64_t denominator, Rounding rule) const
{
    return fromRaw(fixedpoint::mulDiv(m_raw, numerator, denominator, rule));
}

std::optional<Money> Money::parse(QStringView text)
{
    if (const auto raw = fixedpoint::parse(text, Decimals, true))
        return fromRaw(*raw);
    return std::nullopt;
}

QString Money::toPlainText() const
{
    return fixedpoint::plainText(m_raw, Decimals);
}

QString Money::format(int decimals) const
{
    return fixedpoint::fixedText(m_raw, Decimals, decimals);
}

QString Money::formatCurrency() const
{
    const QString digits = format(2);
    // The minus moves ahead of the symbol, giving "-R$ 1,50", a form that parse reads back.
    if (digits.startsWith(u'-'))
        return QStringLiteral("-R$ ") + digits.sliced(1);
    return QStringLiteral("R$ ") + digits;
}

Money Money::operator-() const
{
    return fromRaw(fixedpoint::negate(m_raw));
}

Money &Money::operator+=(Money other)
{
    // An overflow throws before the assignment, so the amount keeps its old value.
    m_raw = fixedpoint::add(m_raw, other.m_raw);
    return *this;
}

Money &Money::operator-=(Money other)
{
    m_raw = fixedpoint::subtract(m_raw, other.m_raw);
    return *this;
}

} // namespace dolvero
