/*
 * Adds up a sale-level value over rows that repeat the sale, letting a set of CODIGOVENDA codes
 * admit the first row of each code.
 */
#include "common/fechamento/SomaPorVenda.h"

#include "common/fb/Value.h"

#include <cstdint>
#include <set>

namespace dolvero {

Money somaPorVenda(const std::vector<fb::Row> &linhas, const QString &coluna)
{
    Money soma;
    std::set<std::int64_t> vendas;
    for (const fb::Row &linha : linhas) {
        // Two rows of sale 7 at 30,00 add 30,00 once; rows without a code share code 0.
        if (vendas.insert(linha.integer(QStringLiteral("CODIGOVENDA")).value_or(0)).second)
            soma += linha.money(coluna).value_or(Money());
    }
    return soma;
}

} // namespace dolvero
