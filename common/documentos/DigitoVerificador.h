#pragma once

#include <QStringView>

#include <initializer_list>

// Check-digit arithmetic of the Brazilian document numbers.
namespace dolvero::documentos {

// The sum of each character of `digitos` times its weight, the first weight
// for the first character. A character counts as its code minus 48: "0" to
// "9" as 0 to 9 and the letters "A" to "Z" of an alphanumeric CNPJ as 17 to
// 42. `digitos` holds at least as many characters as there are weights;
// characters past the weights are not counted.
int somaPonderada(QStringView digitos, std::initializer_list<int> pesos);

// The usual modulus-11 check digit: 11 minus the remainder of the sum by 11,
// and 0 when that gives 10 or 11 (remainder 0 or 1).
int digitoModulo11(int soma);

// The value of the character at `posicao` (from 0), its code minus 48.
int digito(QStringView digitos, qsizetype posicao);

// True when every character is "0" to "9" (and there is at least one).
bool somenteDigitos(QStringView texto);

// True when every character is "0" to "9" or a capital letter "A" to "Z"
// (and there is at least one).
bool somenteDigitosELetras(QStringView texto);

// True when the text is one digit repeated ("11111111111").
bool digitosIguais(QStringView digitos);

} // namespace dolvero::documentos
