#pragma once

// Rows for report tests.

#include "common/fb/Value.h"
#include "common/money/FixedPoint.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace dolvero::test {

// Rows of the named columns.
inline std::vector<fb::Row> tabela(const std::vector<QString> &colunas, const std::vector<std::vector<fb::Value>> &valores)
{
    const auto nomes = std::make_shared<const std::vector<QString>>(colunas);
    std::vector<fb::Row> linhas;
    for (const auto &valoresDaLinha : valores)
        linhas.emplace_back(nomes, valoresDaLinha);
    return linhas;
}

// An amount as a NUMERIC(15,2) column holds it: reais("1234,56").
inline fb::Value reais(const char *texto)
{
    const auto centavos = fixedpoint::parse(QString::fromLatin1(texto), 2, false);
    if (!centavos)
        throw std::invalid_argument(texto);
    return fb::Numeric{*centavos, 2};
}

// "a1", "a2"... "aN".
inline QStringList serie(const QString &prefixo, int primeiro, int ultimo)
{
    QStringList lista;
    for (int i = primeiro; i <= ultimo; ++i)
        lista << prefixo + QString::number(i);
    return lista;
}

} // namespace dolvero::test
