/*
 * Converts quantities between decimal scales and multiplies, divides and formats them through the
 * shared fixed-point routines.
 */
#include "common/farmaciapopular/QuantidadeFP.h"

#include "common/dinheiro/FixedPoint.h"

namespace dolvero::farmaciapopular {

namespace {
constexpr int64_t Unidade = 10000; // 10^Decimals
}

QuantidadeFP QuantidadeFP::fromScaled(int64_t value, int scale, Rounding rule)
{
    return fromRaw(fixedpoint::rescale(value, scale, Decimals, rule));
}

int64_t QuantidadeFP::toScaled(int scale, Rounding rule) const
{
    return fixedpoint::rescale(m_raw, Decimals, scale, rule);
}

QuantidadeFP QuantidadeFP::multiplied(QuantidadeFP other, Rounding rule) const
{
    // The product carries the scale twice, so one is divided out: 20000 * 300000 / 10000 = 600000,
    // 60 units.
    return fromRaw(fixedpoint::mulDiv(m_raw, other.m_raw, Unidade, rule));
}

QuantidadeFP QuantidadeFP::divided(QuantidadeFP other, Rounding rule) const
{
    // Dividing cancels the scale, so it is multiplied in first.
    return fromRaw(fixedpoint::mulDiv(m_raw, Unidade, other.m_raw, rule));
}

QString QuantidadeFP::format(int decimals) const
{
    return fixedpoint::fixedText(m_raw, Decimals, decimals);
}

} // namespace dolvero::farmaciapopular
