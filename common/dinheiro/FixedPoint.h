#pragma once

#include "common/dinheiro/Rounding.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

// Integer arithmetic shared by Money and Quantity: values are counts of 10^-scale units.
// Every operation that cannot hold its result throws std::overflow_error.
namespace dolvero::fixedpoint {

// 10^exponent for exponent 0..18; std::out_of_range otherwise.
int64_t pow10(int exponent);

// numerator / denominator (denominator > 0) brought to an integer by the rule.
int64_t divide(int64_t numerator, int64_t denominator, Rounding rule);

// value * numerator / denominator with one rounding and an exact intermediate product.
int64_t mulDiv(int64_t value, int64_t numerator, int64_t denominator, Rounding rule);

// A value of fromScale decimals expressed with toScale decimals (both 0..18).
int64_t rescale(int64_t value, int fromScale, int toScale, Rounding rule);

int64_t add(int64_t a, int64_t b);
int64_t subtract(int64_t a, int64_t b);
int64_t multiply(int64_t a, int64_t b);
int64_t negate(int64_t a);

// A typed Brazilian number with at most `scale` decimals, as a count of 10^-scale units:
// blanks, a sign, "R$" when allowed, digits with optional "." thousands groups,
// a decimal comma, blanks. nullopt for anything else and for values that do not fit.
std::optional<int64_t> parse(QStringView text, int scale, bool allowCurrencySymbol);

// Shortest text with a decimal comma, without grouping: 12,5 / 0 / -3,25.
QString plainText(int64_t value, int scale);

// Exactly `decimals` decimals (rounded half away from zero), decimal comma, no grouping.
QString fixedText(int64_t value, int scale, int decimals);

} // namespace dolvero::fixedpoint
