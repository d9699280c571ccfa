#pragma once

#include "common/dinheiro/Money.h"

#include <QString>

#include <vector>

namespace dolvero {

namespace fb {
class Row;
}

// The sum of a sale-level column over rows that repeat their sale once per
// item (the Farmácia Popular datasets: one row per medicine): each sale,
// told by CODIGOVENDA, counts once, with the value of its first row.
Money somaPorVenda(const std::vector<fb::Row> &linhas, const QString &coluna);

} // namespace dolvero
