/*
 * Turns characters into weighted sums and check digits for the document validators, which test the
 * text's characters and length before calling the arithmetic.
 */
#include "common/documentos/DigitoVerificador.h"

#include <algorithm>

namespace dolvero::documentos {

int digito(QStringView digitos, qsizetype posicao)
{
    return digitos[posicao].unicode() - u'0';
}

int somaPonderada(QStringView digitos, std::initializer_list<int> pesos)
{
    int soma = 0;
    qsizetype posicao = 0;
    for (int peso : pesos)
        soma += digito(digitos, posicao++) * peso;
    return soma;
}

int digitoModulo11(int soma)
{
    // Sum 162 leaves 8 and gives 3; sum 23 leaves 1 and gives 0.
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool somenteDigitos(QStringView texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool somenteDigitosELetras(QStringView texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
    });
}

bool digitosIguais(QStringView digitos)
{
    // Empty text gives true, and front() is then never reached.
    return std::all_of(digitos.begin(), digitos.end(), [&](QChar c) { return c == digitos.front(); });
}

} // namespace dolvero::documentos
