#pragma once

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"
#include "common/dinheiro/Rounding.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

// Fixed-column text helpers that the back office and the point of sale share.
// Those that lay out a field return exactly the width asked for.
namespace dolvero::text {

// The text repeated count times; empty when count <= 0.
QString Replicate(QStringView text, int count);

// The characters "0" to "9" of the text in their order.
QString ExtraiNumero(QStringView text);

// The characters of a CPF or CNPJ in the text, in their order: "0" to "9" and
// the capital letters "A" to "Z" that an alphanumeric CNPJ holds. The
// document without its punctuation, as it is stored and passed on.
QString ExtraiDocumento(QStringView text);

// The text without blanks (and control characters) at its ends.
QString trimBlanks(QStringView text);

// The text without the blanks at its end.
QString semBrancosAoFim(QStringView text);

// The words of the text (split at blanks) in lines of at most width characters, as a
// report's text box wraps them: a word that does not fit on a line starts the next one, and a
// word longer than the width is broken. At least one line (empty for a blank text).
QStringList quebraTexto(QStringView text, int width);

// The trimmed text followed by fill characters up to width, or its first width characters.
QString ajustaespaco(QStringView text, int width, QChar fill = u' ');

// The trimmed text right-aligned at column rightEdge and filled with blanks to totalWidth.
// A text longer than rightEdge starts at the first column. A number never loses a digit:
// a text longer than totalWidth is returned whole, so the field grows. A printout lets the
// line grow; a fixed-width record must not use it for a value that may not fit.
QString ajustanumero(QStringView text, int totalWidth, int rightEdge);

// The integer in decimal, left-padded with zeros to width ("-" first for a negative number);
// a longer number is returned whole.
QString Preenchezerosnumerointeiro(int64_t number, int width);

// The amount in units of 10^-decimals (cents for two), brought to an integer by the rule,
// left-padded with zeros to exactly width digits. An amount that is negative after
// rounding throws std::invalid_argument and one whose digits exceed the width
// std::length_error: neither has a representation in an unsigned fixed-width field.
QString zeroFilledUnits(Money amount, int decimals, int width, Rounding rule);
// The same for a quantity, in units of 10^-decimals (thousandths for three).
QString zeroFilledUnits(Quantity quantity, int decimals, int width, Rounding rule);

// The digits "0" to "9" of a numeric field (a document, a counter), left-padded
// with zeros to exactly width. More digits than the width throw std::length_error,
// and a character other than a digit std::invalid_argument.
QString zeroFilledDigits(QStringView digits, int width);

} // namespace dolvero::text
