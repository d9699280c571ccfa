#pragma once

#include "common/dinheiro/Rounding.h"

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace dolvero {

// A quantity of goods: a 64-bit integer of thousandths (three decimals).
// Arithmetic that leaves the 64-bit range throws std::overflow_error.
class Quantity {
public:
    static constexpr int Decimals = 3;

    constexpr Quantity() = default;

    static constexpr Quantity fromRaw(int64_t thousandths)
    {
        Quantity q;
        q.m_raw = thousandths;
        return q;
    }
    constexpr int64_t raw() const { return m_raw; }

    // From and to a NUMERIC value of `scale` decimals (value * 10^-scale), scale 0..18.
    static Quantity fromScaled(int64_t value, int scale, Rounding rule);
    int64_t toScaled(int scale, Rounding rule) const;

    // A typed number ("1.234,5", "-2", "0,125"); nullopt for anything else or more than three decimals.
    static std::optional<Quantity> parse(QStringView text);
    // Shortest text with a decimal comma: 1,5 / 0 / -2,125.
    QString toPlainText() const;
    // Fixed decimals, decimal comma, rounded half away from zero, no grouping.
    QString format(int decimals = Decimals) const;

    friend constexpr auto operator<=>(const Quantity &, const Quantity &) = default;

    Quantity operator-() const;
    Quantity &operator+=(Quantity other);
    Quantity &operator-=(Quantity other);
    friend Quantity operator+(Quantity a, Quantity b) { return a += b; }
    friend Quantity operator-(Quantity a, Quantity b) { return a -= b; }

private:
    int64_t m_raw = 0;
};

} // namespace dolvero
