#pragma once

#include "common/fb/Statement.h"
#include "common/fb/Value.h"

#include <QString>

#include <optional>

namespace dolvero {

// Display formats of fields, as the forms name them:
//  ""                    the value as it is (decimals with a comma, dates DD/MM/YYYY)
//  "0.00", "0.000"       that many decimals with a comma ("1234,50"), rounded half away from zero
//  "R$ 0.00"             currency ("R$ 1234,50", a negative amount "-R$ 3,00")
//  "R$ 0.00;(R$ 0.00)"   a second section for negative amounts, shown without the sign
//  "DD/MM/YYYY"          a date; a timestamp shows its date
// NULL shows as an empty text whatever the format.
QString formataCampo(const fb::Value &valor, const QString &formato = {});

// A typed text as a value of the column's kind: integers, exact decimals
// (decimal comma, thousands points, an optional "R$"; at most the column's
// decimals), dates DD/MM/YYYY, times HH:MM or HH:MM:SS, text. An empty text
// is NULL. Nothing when the text does not convert.
std::optional<fb::Value> valorDigitado(const QString &texto, const fb::ColumnInfo &coluna);

} // namespace dolvero
