#pragma once

#include "common/fb/Value.h"
#include "common/dinheiro/Money.h"

#include <QStringList>

#include <vector>

namespace dolvero::retaguarda {

// Which of a customer's open instalments the register lists.
enum class FiltroParcelas {
    Todas,    // "Mostra todas as parcelas"
    Vencidas, // "Somente parcelas vencidas": due today or before
    AVencer,  // "Somente parcelas a vencer": due after today
};

// The WHERE lines of the open-instalment query (instalments whose
// VALORRESTANTE is not zero) of the customer :CODIGOCLIENTE, with the
// filter's condition on :HOJE (none for Todas).
QStringList whereParcelas(FiltroParcelas filtro);

// The sums of the instalments listed: the purchases still owed, Σ(VALOR −
// VALORPAGO), and the fines, Σ MULTA. A credit (more paid than charged)
// stays a negative purchases total: it is never moved into the fines.
struct TotaisParcelas
{
    Money compras;
    Money multa;
    Money conta() const { return compras + multa; }
};
TotaisParcelas totaisParcelas(const std::vector<fb::Row> &parcelas);

} // namespace dolvero::retaguarda
