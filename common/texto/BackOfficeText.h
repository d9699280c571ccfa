#pragma once

#include "common/dinheiro/Money.h"
#include "common/texto/TextLayout.h"

#include <QString>

// Text helpers of the back office's data module and main window.
namespace dolvero::text::backoffice {

using text::ExtraiDocumento;
using text::ExtraiNumero;
using text::Preenchezerosnumerointeiro;
using text::Replicate;
using text::ajustaespaco;
using text::ajustanumero;

// The value in cents (two decimals, extra digits cut) left-padded with zeros to exactly
// width digits; throws for a negative value or one that does not fit (see zeroFilledUnits).
QString preenchezeros(Money value, int width);

// The value cut (not rounded) to two decimals: 12,349 gives 12,34 and -1,999 gives -1,99.
Money TruncaValor(Money value);

// The document of the text (see ExtraiDocumento) as a CNPJ when it has 14
// characters ending in two digits: "12.345.678/0001-95", or
// "12.ABC.345/01DE-35" for an alphanumeric one. Otherwise the digits of the
// text as a CPF ("123.456.789-09") when there are 11 of them, as a CNPJ when
// there are 14; anything else gives the text back as it came.
QString MascaraCNPJCPF(const QString &text);

} // namespace dolvero::text::backoffice
