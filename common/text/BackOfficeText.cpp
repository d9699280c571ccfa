#include "common/text/BackOfficeText.h"

namespace dolvero::text::backoffice {

QString preenchezeros(Money value, int width)
{
    return zeroFilledUnits(value, 2, width, Rounding::TowardZero);
}

Money TruncaValor(Money value)
{
    return value.rounded(2, Rounding::TowardZero);
}

} // namespace dolvero::text::backoffice
