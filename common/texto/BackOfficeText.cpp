/*
 * Formats amounts and CNPJ or CPF numbers for the back office. The money helpers cut toward zero;
 * the mask tries the text's 14-character document first and falls back on its digits alone.
 */
#include "common/texto/BackOfficeText.h"

#include <algorithm>

namespace dolvero::text::backoffice {

QString preenchezeros(Money value, int width)
{
    return zeroFilledUnits(value, 2, width, Rounding::TowardZero);
}

Money TruncaValor(Money value)
{
    return value.rounded(2, Rounding::TowardZero);
}

namespace {

QString mascaraCNPJ(const QString &cnpj)
{
    return cnpj.left(2) + u'.' + cnpj.mid(2, 3) + u'.' + cnpj.mid(5, 3) + u'/' + cnpj.mid(8, 4) + u'-' + cnpj.mid(12, 2);
}

bool digitosFinais(const QString &documento)
{
    // Steps back two characters from the end, so the caller must know the length: MascaraCNPJCPF
    // tests for 14 before it calls this.
    return std::all_of(documento.end() - 2, documento.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString MascaraCNPJCPF(const QString &text)
{
    const QString documento = ExtraiDocumento(text);
    if (documento.size() == 14 && digitosFinais(documento))
        return mascaraCNPJ(documento);
    const QString digits = ExtraiNumero(text);
    if (digits.size() == 11)
        return digits.left(3) + u'.' + digits.mid(3, 3) + u'.' + digits.mid(6, 3) + u'-' + digits.mid(9, 2);
    if (digits.size() == 14)
        return mascaraCNPJ(digits);
    return text;
}

} // namespace dolvero::text::backoffice
