/*
 * Each operation hands the raw thousandths to fixedpoint with Decimals as the scale; the header's
 * binary + and - reach it through the compound operators here.
 */
#include "common/dinheiro/Quantity.h"

#include "common/dinheiro/FixedPoint.h"

namespace dolvero {

// 12345 at scale 4 is 1.2345, a tie between 1234 and 1235 thousandths; HalfEven gives 1234.
Quantity Quantity::fromScaled(int64_t value, int scale, Rounding rule)
{
    return fromRaw(fixedpoint::rescale(value, scale, Decimals, rule));
}

int64_t Quantity::toScaled(int scale, Rounding rule) const
{
    return fixedpoint::rescale(m_raw, Decimals, scale, rule);
}

std::optional<Quantity> Quantity::parse(QStringView text)
{
    if (const auto raw = fixedpoint::parse(text, Decimals, false))
        return fromRaw(*raw);
    return std::nullopt;
}

QString Quantity::toPlainText() const
{
    return fixedpoint::plainText(m_raw, Decimals);
}

QString Quantity::format(int decimals) const
{
    return fixedpoint::fixedText(m_raw, Decimals, decimals);
}

Quantity Quantity::operator-() const
{
    return fromRaw(fixedpoint::negate(m_raw));
}

Quantity &Quantity::operator+=(Quantity other)
{
    // An overflow throws before the assignment, so the old value stays.
    m_raw = fixedpoint::add(m_raw, other.m_raw);
    return *this;
}

Quantity &Quantity::operator-=(Quantity other)
{
    m_raw = fixedpoint::subtract(m_raw, other.m_raw);
    return *this;
}

} // namespace dolvero
