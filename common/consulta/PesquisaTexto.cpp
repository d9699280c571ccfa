/*
 * Composes SQL conditions as text: column, operator and parameter name are inserted as given, and
 * each comparison gets its right-hand text from textoPesquisa.
 */
#include "common/consulta/PesquisaTexto.h"

namespace dolvero {

QString textoPesquisa(const QString &parametro)
{
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(parametro).arg(TamanhoPesquisa);
}

QString codigoTextoIgual(const QString &coluna, const QString &parametro)
{
    return QStringLiteral("%1 = %2").arg(coluna, textoPesquisa(parametro));
}

QString codigoTextoIgualMaiusculo(const QString &coluna, const QString &parametro)
{
    return textoMaiusculo(coluna, QStringLiteral("="), parametro);
}

QString textoMaiusculo(const QString &coluna, const QString &operador, const QString &parametro)
{
    return QStringLiteral("UPPER(%1) %2 UPPER(%3)").arg(coluna, operador, textoPesquisa(parametro));
}

QString codigoIgualAoTexto(const QString &coluna, const QString &parametro)
{
    const QString texto = textoPesquisa(parametro);
    // At most 18 digits pass, so the cast fits a BIGINT; "42  " gives 42, while "007" or "-0"
    // falls through to NULL, which equals no row.
    return QStringLiteral("%1 = CASE WHEN %2 SIMILAR TO '(0|[-]?[1-9][0-9]{0,17}) *' THEN CAST(%2 AS BIGINT) END")
        .arg(coluna, texto);
}

} // namespace dolvero
