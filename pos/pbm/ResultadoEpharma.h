#pragma once

#include "common/dinheiro/Money.h"
#include "pos/pbm/TPbm.h"

#include <QStringList>

#include <vector>

namespace dolvero::pos {

// What an e-Pharma pre-authorisation gave, worked out from the exchange's
// product list once the programme's query completed it: the lines of the
// order form's memo, the two totals, and the products the order records (no
// rejection code and a quantity above 0), in the list's order.
struct ResultadoEpharma
{
    QStringList linhas;
    Money totalReceber; // the customer pays: PrFinal x quantity of the accepted products
    Money totalRepasse; // the programme pays: VlrRepasse x quantity of every product
    std::vector<ProdutoPbm> aceitos;
};

// A product the programme accepted: no rejection code and a quantity above 0.
bool produtoAceitoEpharma(const ProdutoPbm &produto);

ResultadoEpharma resultadoEpharma(const TPbm &pbm);

} // namespace dolvero::pos
