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
//  "CNPJ/CPF"            a CPF or CNPJ kept as its characters (ExtraiDocumento),
//                        shown with its punctuation (MascaraCNPJCPF: 11 digits
//                        as a CPF, 14 characters as a CNPJ, letters in their
//                        places; any other count as it is)
// NULL shows as an empty text whatever the format.
QString formataCampo(const fb::Value &valor, const QString &formato = {});

// The format of an amount shown with two decimals ("1234,50").
inline const QString Dinheiro = QStringLiteral("0.00");

// The format of a document field: a line edit bound with it shows the
// document without punctuation while it has the focus, and with it otherwise.
inline const QString FormatoCNPJCPF = QStringLiteral("CNPJ/CPF");

// A typed text as a value of the column's kind: integers, exact decimals
// (decimal comma, thousands points, an optional "R$"; at most the column's
// decimals), dates DD/MM/YYYY, times HH:MM or HH:MM:SS, text. An empty text
// is NULL. Nothing when the text does not convert. A text typed into a
// field of the format FormatoCNPJCPF keeps only the document's characters
// ("123.456.789-09" is "12345678909"; nothing left is NULL).
std::optional<fb::Value> valorDigitado(const QString &texto, const fb::ColumnInfo &coluna,
                                       const QString &formato = {});

} // namespace dolvero
