/*
 * Formats back office amounts by cutting them to cents, and regroups the digits of a text as a CPF
 * or CNPJ when there are 11 or 14.
 */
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

QString MascaraCNPJCPF(const QString &text)
{
    // Existing separators are dropped here, so an already masked "123.456.789-09" comes out
    // unchanged.
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    if (digits.size() == 11)
        return digits.left(3) + u'.' + digits.mid(3, 3) + u'.' + digits.mid(6, 3) + u'-' + digits.mid(9, 2);
    if (digits.size() == 14)
        return digits.left(2) + u'.' + digits.mid(2, 3) + u'.' + digits.mid(5, 3) + u'/' + digits.mid(8, 4) + u'-'
             + digits.mid(12, 2);
    return text;
}

} // namespace dolvero::text::backoffice
