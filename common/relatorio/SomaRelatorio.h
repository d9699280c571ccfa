#pragma once

#include "common/fb/Value.h"

#include <QString>

namespace dolvero {

// The sum of two exact decimals, at the larger of their scales (raising a
// scale is exact).
fb::Numeric somaExata(const fb::Numeric &a, const fb::Numeric &b);

// What a value adds to a total printed in a display format (see
// formataCampo): the value as the format prints it, rounded to the format's
// decimals half away from zero, so that a total equals the sum of the
// amounts printed above it (0,125 + 0,125 shown as "0.00" print 0,13 and
// 0,13, and add up to 0,26). Without a numeric format the value adds up
// whole.
fb::Numeric parcelaImpressa(const fb::Numeric &valor, const QString &formato);

} // namespace dolvero
