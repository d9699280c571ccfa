#pragma once

#include "common/dinheiro/Money.h"

#include <QString>
#include <QStringView>

namespace dolvero::pos {

// The words of a number of 0 to 999 given as its three digits ("121": "Cento
// e Vinte e Um"; "100": "Cem"; "000": empty).
QString ExtensoCentena(QStringView tresDigitos);

// The words of an amount in reais, as a cheque is filled in: "Um Mil,
// Duzentos e Trinta e Quatro Reais, Cinquenta e Seis Centavos." for
// 1234,56; the amount is taken to the cent (halves away from zero). Zero
// gives an empty text. An amount below zero or above 999.999,99 shows
// ForaDoIntervalo and gives an empty text.
QString ValorPorExtenso(Money valor);

extern const QString ForaDoIntervalo;

} // namespace dolvero::pos
