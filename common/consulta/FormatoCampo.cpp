/*
 * Turns field values into the text the forms show, and typed text back into values. formataCampo
 * picks the path by the format and hands exact numbers to formataNumero, which cuts the format
 * into prefix, digits and suffix; a value that its format does not fit ends in fb::displayText.
 * valorDigitado goes the other way and chooses the conversion by the column's kind, not by the
 * look of the text.
 */
#include "common/consulta/FormatoCampo.h"

#include "common/dinheiro/FixedPoint.h"
#include "common/texto/BackOfficeText.h"
#include "common/texto/TextLayout.h"

#include <QRegularExpression>

#include <cstdlib>

namespace dolvero {

namespace {

// One section of a numeric format: what stands before and after the digits,
// and the count of decimals.
struct Secao
{
    QString antes;
    QString depois;
    int decimais = 0;
};

std::optional<Secao> secaoNumerica(const QString &formato)
{
    // The first 0 with its decimals marks the place of the digits: "(R$ 0.00)" gives "(R$ "
    // before, ")" after and 2 decimals. For a plain "0" the inner group is not captured, so its
    // length, and the decimals, are 0.
    static const QRegularExpression digitos(QStringLiteral("0(\\.(0+))?"));
    const QRegularExpressionMatch achado = digitos.match(formato);
    if (!achado.hasMatch())
        return std::nullopt;
    return Secao{formato.left(achado.capturedStart()), formato.mid(achado.capturedEnd()),
                 int(achado.capturedLength(2))};
}

// The value as an exact decimal; nothing for values that are not numbers.
std::optional<fb::Numeric> numero(const fb::Value &valor)
{
    // A double is not taken as exact, so under a numeric format it still shows through
    // fb::displayText.
    if (std::holds_alternative<fb::Numeric>(valor) || std::holds_alternative<std::int64_t>(valor))
        return fb::toNumeric(valor);
    return std::nullopt;
}

QString formataNumero(const fb::Numeric &n, const QString &formato)
{
    const int separador = formato.indexOf(QLatin1Char(';'));
    const bool negativo = n.value < 0;
    const bool secaoPropria = negativo && separador >= 0;
    // Without a ';' the index is -1, and left(-1) returns the whole format.
    const QString texto = secaoPropria ? formato.mid(separador + 1) : formato.left(separador);
    const std::optional<Secao> secao = secaoNumerica(texto);
    if (!secao)
        return fb::displayText(n);
    const std::int64_t absoluto = negativo ? fixedpoint::negate(n.value) : n.value;
    const int escala = std::max(n.scale, 0);
    // A negative scale counts zeros to the left of the comma: 5 with scale -2 becomes 500 with
    // scale 0.
    const std::int64_t valor = n.scale < 0 ? fixedpoint::rescale(absoluto, 0, -n.scale, Rounding::TowardZero) : absoluto;
    const QString digitos = fixedpoint::fixedText(valor, escala, secao->decimais);
    // The sign depends on the rounded digits: -0,004 under "0.00" gives "0,00" without a minus. A
    // section for negatives carries its own mark, so it gets no sign.
    const QString sinal = negativo && !secaoPropria && digitos.contains(QRegularExpression(QStringLiteral("[1-9]")))
                              ? QStringLiteral("-")
                              : QString();
    return sinal + secao->antes + digitos + secao->depois;
}

} // namespace

QString formataCampo(const fb::Value &valor, const QString &formato)
{
    if (fb::isNull(valor))
        return {};
    // A value that gives no date falls through the tests below to fb::displayText.
    if (formato.compare(QLatin1String("DD/MM/YYYY"), Qt::CaseInsensitive) == 0) {
        if (const std::optional<QDate> data = fb::toDate(valor))
            return data->toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (formato == FormatoCNPJCPF)
        return text::backoffice::MascaraCNPJCPF(fb::displayText(valor));
    if (!formato.isEmpty()) {
        if (const std::optional<fb::Numeric> n = numero(valor))
            return formataNumero(*n, formato);
    }
    return fb::displayText(valor);
}

// The two empty results differ: std::nullopt means the text does not convert, while an fb::Value{}
// inside the optional is a valid NULL to be written.
std::optional<fb::Value> valorDigitado(const QString &texto, const fb::ColumnInfo &coluna, const QString &formato)
{
    using Kind = fb::ColumnInfo::Kind;
    if (formato == FormatoCNPJCPF && coluna.kind == Kind::Text) {
        const QString documento = text::ExtraiDocumento(texto);
        return documento.isEmpty() ? fb::Value{} : fb::Value{documento};
    }
    // Only the other kinds use the trimmed text. A text column keeps its spaces, so "  " is stored
    // as typed and not as NULL.
    const QString limpo = texto.trimmed();
    if (limpo.isEmpty() && coluna.kind != Kind::Text)
        return fb::Value{};
    switch (coluna.kind) {
    case Kind::Text:
        return texto.isEmpty() ? fb::Value{} : fb::Value{texto};
    case Kind::Integer: {
        const std::optional<std::int64_t> valor = fixedpoint::parse(limpo, 0, false);
        return valor ? std::optional<fb::Value>(fb::Value{*valor}) : std::nullopt;
    }
    case Kind::Numeric: {
        // The result is an integer scaled to the column's decimals: "1.234,5" with 2 decimals is
        // 123450, kept with scale 2.
        const std::optional<std::int64_t> valor = fixedpoint::parse(limpo, coluna.decimals, true);
        return valor ? std::optional<fb::Value>(fb::Numeric{*valor, coluna.decimals}) : std::nullopt;
    }
    case Kind::Date: {
        const QDate data = QDate::fromString(limpo, QStringLiteral("dd/MM/yyyy"));
        return data.isValid() ? std::optional<fb::Value>(fb::Value{data}) : std::nullopt;
    }
    case Kind::Time: {
        QTime hora = QTime::fromString(limpo, QStringLiteral("HH:mm"));
        if (!hora.isValid())
            hora = QTime::fromString(limpo, QStringLiteral("HH:mm:ss"));
        return hora.isValid() ? std::optional<fb::Value>(fb::Value{hora}) : std::nullopt;
    }
    case Kind::Timestamp: {
        // A timestamp is typed as a date alone and becomes midnight of that day.
        const QDate data = QDate::fromString(limpo, QStringLiteral("dd/MM/yyyy"));
        return data.isValid() ? std::optional<fb::Value>(fb::Value{QDateTime(data, QTime(0, 0))}) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace dolvero
