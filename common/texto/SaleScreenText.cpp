/*
 * Lays out text and amounts in fixed widths for the sale screen, rounding halves away from zero.
 */
#include "common/texto/SaleScreenText.h"

namespace dolvero::text::salescreen {

QString CentralizaTexto(QStringView text, int width)
{
    if (width <= 0)
        return QString();
    const QString trimmed = trimBlanks(text);
    const qsizetype spare = width - trimmed.size();
    if (spare <= 0)
        return trimmed.left(width);
    // "AB" in 5 columns has 3 spare: one blank goes left, and padding to the remaining 4 puts two
    // right.
    return QString(spare / 2, u' ') + trimmed.leftJustified(width - spare / 2, u' ');
}

QString PreencheCaracter(QStringView text, int width, QChar character)
{
    if (width <= 0)
        return QString();
    // The last argument makes Qt cut a text that is too long.
    return text.toString().rightJustified(width, character, true);
}

QString preenchezeros(int width, int decimals, Money amount)
{
    return zeroFilledUnits(amount, decimals, width, Rounding::HalfAwayFromZero);
}

Money TruncaValor(Money amount)
{
    return amount.rounded(2, Rounding::HalfAwayFromZero);
}

} // namespace dolvero::text::salescreen
