/*
 * Checks the typed header of an invoice. Each refusing function returns the message to show, or
 * nothing when the value passes, so the forms only display it and move the focus. The document
 * check first classifies by character count and then runs the CNPJ or CPF verification.
 */
#include "backoffice/notasfiscais/RegrasNota.h"

#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "common/texto/TextLayout.h"

namespace dolvero::retaguarda {

namespace {

// A number beyond the range of int, such as 99999999999, fails just as "1A" does.
bool brancoOuInteiro(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    t.toInt(&ok);
    return ok;
}

QString serieInvalida(const QString &modelo)
{
    return QStringLiteral("Série inválida para MODELO %1!!! O campo série deve estar em branco ou preenchido com um "
                          "valor numérico (1, 2, 3, etc...)!!!")
        .arg(modelo);
}

} // namespace

// The order decides which message wins: for models 04 and 55 a bad subseries is reported before a
// bad series. A model outside the four named has only its subseries checked.
std::optional<QString> recusaSerie(const QString &modelo, const QString &serie, const QString &subserie)
{
    if (modelo == QLatin1String("01") && !brancoOuInteiro(serie))
        return serieInvalida(modelo);
    if (modelo == QLatin1String("02") && !serie.trimmed().isEmpty() && serie.trimmed() != QLatin1String("D"))
        return QStringLiteral("Série inválida para MODELO 02!!! O campo série deve estar em branco ou preenchido com "
                              "a letra \"D\"!!!");
    if (!brancoOuInteiro(subserie))
        return QStringLiteral("Subsérie inválida para MODELO 02!!! O campo subsérie deve estar em branco ou "
                              "preenchido com um valor numérico (1, 2, 3, etc...)!!!");
    if ((modelo == QLatin1String("04") || modelo == QLatin1String("55")) && !brancoOuInteiro(serie))
        return serieInvalida(modelo);
    return std::nullopt;
}

std::optional<int> numeroNota(const QString &texto)
{
    // The flag separates a typed "0", which is returned as 0, from text that does not convert.
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return numero;
}

TipoDocumento tipoDocumento(const QString &documento)
{
    switch (text::ExtraiDocumento(documento).size()) {
    case 14:
        return TipoDocumento::Cnpj;
    case 11:
        return TipoDocumento::Cpf;
    default:
        return TipoDocumento::Outro;
    }
}

// A blank document has no characters, falls under Outro and is refused.
std::optional<QString> recusaDocumento(const QString &documento)
{
    switch (tipoDocumento(documento)) {
    case TipoDocumento::Cnpj:
        if (!Verifica_CNPJ(documento))
            return CnpjInvalido;
        return std::nullopt;
    case TipoDocumento::Cpf:
        if (!Verifica_CPF(documento))
            return CpfInvalido;
        return std::nullopt;
    case TipoDocumento::Outro:
        break;
    }
    return CpfCnpjInvalido;
}

QString notaJaCadastrada(const QString &numero, const QString &documento)
{
    return QStringLiteral("A nota fiscal n° ") + numero + QStringLiteral(" do CPF/CNPJ n° ") + documento
        + QStringLiteral(" já foi cadastrada!!!");
}

} // namespace dolvero::retaguarda
