#pragma once

#include "common/dados/DefinicaoConsulta.h"

// The datasets of the e-Pharma order (pos/pbm/TFrmEpharma.h), described once
// each in ConsultasPbm.cpp; the form makes its own: dm.cria(consultas::X, *this).
namespace dolvero::pos::consultas {

// The terminal's work rows (:CAIXA) with their products' prices: SEQUENCIAL,
// CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOCUSTO (the cost, else the price),
// PRECOVENDA, VALORUNITARIO, SUBTOTAL, DESCONTO, VALORTOTAL.
extern const DefinicaoConsulta TBProdPBM;
// PROC_CADASTRAITEMNAVENDA, as the sale screen writes its items.
extern const DefinicaoConsulta ProcCadastraItemEpharma;
// Deletes one work row of a terminal: :SEQUENCIAL, :CAIXA.
extern const DefinicaoConsulta QExcluiItemEpharma;
// The next request number of an authorised order (SOLICITACAO).
extern const DefinicaoConsulta QSolicitacaoEpharma;

} // namespace dolvero::pos::consultas
