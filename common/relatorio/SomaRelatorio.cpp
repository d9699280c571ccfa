/*
 * Exact decimal arithmetic for report totals: one function rounds an amount to the decimals its
 * format prints, the other adds two amounts without losing digits.
 */
#include "common/relatorio/SomaRelatorio.h"

#include "common/dinheiro/FixedPoint.h"

#include <QRegularExpression>

#include <algorithm>

namespace dolvero {

fb::Numeric somaExata(const fb::Numeric &a, const fb::Numeric &b)
{
    // 1.5 (15 at scale 1) plus 0.25 (25 at scale 2) becomes 150 + 25 = 175 at scale 2. No scale is
    // lowered, so the rounding mode has nothing to round.
    const int escala = std::max(a.scale, b.scale);
    return fb::Numeric{fixedpoint::add(fixedpoint::rescale(a.value, a.scale, escala, Rounding::TowardZero),
                                       fixedpoint::rescale(b.value, b.scale, escala, Rounding::TowardZero)),
                       escala};
}

fb::Numeric parcelaImpressa(const fb::Numeric &valor, const QString &formato)
{
    // The section of the format that prints the value ("0.00;(0.00)": the
    // second one for a negative value), and its count of decimals.
    const qsizetype separador = formato.indexOf(QLatin1Char(';'));
    // Without a separator, left(-1) gives the whole format.
    const QString secao = valor.value < 0 && separador >= 0 ? formato.mid(separador + 1) : formato.left(separador);
    static const QRegularExpression digitos(QStringLiteral("0(\\.(0+))?"));
    const QRegularExpressionMatch achado = digitos.match(secao);
    if (!achado.hasMatch())
        return valor;
    // "0.00" captures "00", so 2; a plain "0" captures nothing, so 0.
    const int decimais = int(achado.capturedLength(2));
    if (valor.scale <= decimais)
        return valor;
    return fb::Numeric{fixedpoint::rescale(valor.value, valor.scale, decimais, Rounding::HalfAwayFromZero), decimais};
}

} // namespace dolvero
