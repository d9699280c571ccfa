#pragma once

#include "common/consulta/ModeloConsulta.h"

#include <vector>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The grid columns the cancellation windows share.
// A sale's row: date, time, description, receipt number, salesperson (and
// the till operator), "Subtotal", "Desc/Acr." and "Valor Total".
std::vector<ColunaGrade> colunasVendas(bool comOperador);
// A sale's items; `completo` adds the row's key and sale number, as the
// cash-sale window shows them ("Cancelado em"; else "Cancelada em:").
std::vector<ColunaGrade> colunasItens(bool completo);

// The items of the current sale of the list (by its VENDA); none, closed.
void abreItens(Consulta &itens, const Consulta &vendas);

// Reads the list again after a cancellation, back on the row number it was
// on (or its last row).
void releNaPosicao(Consulta &lista);

} // namespace dolvero::retaguarda
