#pragma once

#include "common/dados/DefinicaoConsulta.h"

namespace dolvero::pos::consultas {

// The products the Farmácia Popular order may carry, for its product search
// (TPesqProdutosFP): CODIGO, PRODUTO, LABORATORIO, SUBCLASSE, FRACAO
// ("1/" and the fraction, or "NENHUM"), VALOR (the programme's price when
// the product has one, else the sale price) and ESTOQUE. Parameter
// PRODUTO: the code, the auxiliary code or the beginning of the name, in
// any letter case. Ordered by name; OrdemCodigoProdutosFP orders by code.
extern const DefinicaoConsulta PesqProdutosFP;
extern const QString OrdemCodigoProdutosFP;

} // namespace dolvero::pos::consultas
