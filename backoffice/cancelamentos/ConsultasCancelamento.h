#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The lists of the cancellation windows. A sale is listed as one row of its
// item rows: SUBTOTAL the items, DESCONTO_ACRESCIMO ("Desc/Acr.") the
// sale-wide discount and surcharge rows, VALOR all of them.
namespace dolvero::retaguarda::consultas {

extern const DefinicaoConsulta QOperadoresCanc;     // "Todos os operadores" and each employee, with a code range
extern const DefinicaoConsulta QVendasVista;        // cash sales; :DATAINICIAL, :DATAFINAL, :OPERADORINICIAL, :OPERADORFINAL
extern const DefinicaoConsulta QItensVendaVista;    // every row of a sale; :VENDA
extern const DefinicaoConsulta QClientesCanc;       // CLIENTES by code or name; :NOME
extern const DefinicaoConsulta QVendasPrazo;        // a customer's credit sales, newest first; :CODIGOCLIENTE
extern const DefinicaoConsulta QItensVendaPrazo;    // the item rows of a sale, no discount or surcharge; :VENDA
extern const DefinicaoConsulta QPagamentosCliente;  // a customer's receipts of instalments; :CLIENTE

// Every definition above.
const std::vector<const DefinicaoConsulta *> &cancelamentos();

} // namespace dolvero::retaguarda::consultas
