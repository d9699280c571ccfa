#pragma once

#include "common/dinheiro/Rounding.h"

#include <QString>

#include <compare>
#include <cstdint>

namespace dolvero::farmaciapopular {

// A quantity of the Farmácia Popular messages and tables: a 64-bit integer of
// ten-thousandths (four decimals), as the item columns keep it (packages sold,
// reversed, to reverse, units per package) and as the service's medicine lines
// carry it (units). It never passes through floating point: the messages write
// and read it as decimal text. Arithmetic that leaves the 64-bit range throws
// std::overflow_error; a division by zero throws std::domain_error.
class QuantidadeFP
{
public:
    static constexpr int Decimals = 4;

    constexpr QuantidadeFP() = default;

    static constexpr QuantidadeFP fromRaw(int64_t tenThousandths)
    {
        QuantidadeFP q;
        q.m_raw = tenThousandths;
        return q;
    }
    constexpr int64_t raw() const { return m_raw; }

    // From and to a NUMERIC value of `scale` decimals (value * 10^-scale), scale 0..18.
    static QuantidadeFP fromScaled(int64_t value, int scale, Rounding rule);
    int64_t toScaled(int scale, Rounding rule) const;

    // this * other (packages times units per package), rounded once to four decimals.
    QuantidadeFP multiplied(QuantidadeFP other, Rounding rule) const;
    // this / other (units into packages), rounded once to four decimals.
    QuantidadeFP divided(QuantidadeFP other, Rounding rule) const;

    // Fixed decimals, decimal comma, rounded half away from zero, no grouping: 1,000.
    QString format(int decimals) const;

    friend constexpr auto operator<=>(const QuantidadeFP &, const QuantidadeFP &) = default;

private:
    int64_t m_raw = 0;
};

} // namespace dolvero::farmaciapopular
