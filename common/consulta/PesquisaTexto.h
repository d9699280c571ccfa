#pragma once

#include <QString>

namespace dolvero {

// Building blocks of a search WHERE where one typed text is compared with a code
// and with a name. The database describes a parameter by the column it
// meets, so a text compared with a short code would be refused for being
// longer than the code; here the text is always taken as a VARCHAR of
// TamanhoPesquisa. The column stays as it is, so that its index (or the
// index computed by UPPER of it) serves the search.

// The longest search text: a product's name.
constexpr int TamanhoPesquisa = 120;

// The parameter as a search text: "CAST(:PARAMETRO AS VARCHAR(120))".
QString textoPesquisa(const QString &parametro);

// A text code column equal to the search text, as the code is stored:
// "COLUNA = CAST(:PARAMETRO AS VARCHAR(120))".
QString codigoTextoIgual(const QString &coluna, const QString &parametro);

// A text code column equal to the search text in any letter case, by the
// index computed by UPPER(COLUNA): "UPPER(COLUNA) = UPPER(CAST(...))".
QString codigoTextoIgualMaiusculo(const QString &coluna, const QString &parametro);

// A text column compared with the search text in any letter case by the
// operator ("=", "STARTING WITH", "CONTAINING"): "UPPER(COLUNA) STARTING
// WITH UPPER(CAST(:PARAMETRO AS VARCHAR(120)))". The database upper-cases
// both sides by one rule, accented letters included.
QString textoMaiusculo(const QString &coluna, const QString &operador, const QString &parametro);

// An integer code column equal to the search text: the text as the code is
// written (digits, no leading zero or sign but a minus, trailing blanks
// allowed) gives the number, any other text none. It finds what comparing
// the code written as text would find, and the column's index serves it.
QString codigoIgualAoTexto(const QString &coluna, const QString &parametro);

} // namespace dolvero
