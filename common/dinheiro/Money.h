#pragma once

#include "common/dinheiro/Quantity.h"
#include "common/dinheiro/Rounding.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace dolvero {

// An amount of money: a 64-bit integer of ten-thousandths (four decimals).
// It never passes through floating point; every operation that can lose digits
// names its rounding, and arithmetic that leaves the 64-bit range throws std::overflow_error.
class Money {
public:
    static constexpr int Decimals = 4;

    constexpr Money() = default;

    static constexpr Money fromRaw(int64_t tenThousandths)
    {
        Money m;
        m.m_raw = tenThousandths;
        return m;
    }
    constexpr int64_t raw() const { return m_raw; }

    // From and to a NUMERIC value of `scale` decimals (value * 10^-scale), scale 0..18.
    static Money fromScaled(int64_t value, int scale, Rounding rule);
    int64_t toScaled(int scale, Rounding rule) const;

    // The value with at most `decimals` decimals (0..4).
    Money rounded(int decimals, Rounding rule) const;

    Money multiplied(int64_t factor) const;
    Money multiplied(Quantity quantity, Rounding rule) const;
    Money divided(int64_t divisor, Rounding rule) const;
    // value * numerator / denominator with a single rounding; for rates and percentages,
    // e.g. amount.mulDiv(rate.raw(), 100 * 10000, rule) for a rate in percent.
    Money mulDiv(int64_t numerator, int64_t denominator, Rounding rule) const;

    // A typed Brazilian amount: blanks, an optional sign, an optional "R$", digits with
    // optional "." thousands groups, an optional decimal comma with up to four decimals.
    static std::optional<Money> parse(QStringView text);
    // Shortest text with a decimal comma, no grouping: 12,5 / 0 / -3,25 / 1234,5678.
    QString toPlainText() const;
    // Fixed decimals, decimal comma, rounded half away from zero, no grouping: 1234,50.
    QString format(int decimals = 2) const;
    // "R$ 12,50"; a negative amount carries its sign in front: "-R$ 3,00".
    QString formatCurrency() const;

    friend constexpr auto operator<=>(const Money &, const Money &) = default;

    Money operator-() const;
    Money &operator+=(Money other);
    Money &operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    friend Money operator*(Money a, int64_t factor) { return a.multiplied(factor); }
    friend Money operator*(int64_t factor, Money a) { return a.multiplied(factor); }

private:
    int64_t m_raw = 0;
};

} // namespace dolvero
