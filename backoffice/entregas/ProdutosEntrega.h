#pragma once

#include "common/consulta/ModeloConsulta.h"

#include <vector>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The columns of "Produtos da Entrega".
std::vector<ColunaGrade> colunasProdutosEntrega();

// Reads the products of the current delivery's sale (none without one).
void mostraProdutosDaEntrega(Consulta &entregas, Consulta &produtos);

} // namespace dolvero::retaguarda
