#pragma once

#include "common/dinheiro/Money.h"
#include "common/texto/TextLayout.h"

#include <QChar>
#include <QString>
#include <QStringView>

// Text helpers of the sale screen (receipts and files of the point of sale).
namespace dolvero::text::salescreen {

using text::ExtraiNumero;
using text::Preenchezerosnumerointeiro;
using text::Replicate;
using text::ajustaespaco;
using text::ajustanumero;

// The trimmed text centred in width columns (the odd blank goes to the right),
// or its first width characters when it does not fit.
QString CentralizaTexto(QStringView text, int width);

// The text left-padded with the character to width, or its first width characters.
QString PreencheCaracter(QStringView text, int width, QChar character);

// The amount times 10^decimals, rounded half away from zero, left-padded with zeros to
// exactly width digits; throws for a negative amount or one that does not fit.
QString preenchezeros(int width, int decimals, Money amount);

// The amount rounded to two decimals, halves away from zero: 1,235 gives 1,24.
Money TruncaValor(Money amount);

} // namespace dolvero::text::salescreen
