#pragma once

// Rows for report tests, and what their pages hold.

#include "common/fb/Value.h"
#include "common/dinheiro/FixedPoint.h"
#include "common/relatorio/PaginaRelatorio.h"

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

// The texts of each page.
inline std::vector<QStringList> textosDasPaginas(const Paginas &paginas)
{
    std::vector<QStringList> lista;
    for (const PaginaRelatorio &pagina : paginas)
        lista.push_back(pagina.textos());
    return lista;
}

// The text item of a page that shows the text.
inline const ItemPagina &itemDeTexto(const PaginaRelatorio &pagina, const QString &texto)
{
    for (const ItemPagina &i : pagina.itens) {
        if (i.tipo == ItemPagina::Tipo::Texto && i.texto == texto)
            return i;
    }
    throw std::out_of_range(texto.toStdString());
}

} // namespace dolvero::test
