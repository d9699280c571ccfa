#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the finance windows (ConsultasFinanceiro.cpp), each with
// the names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

extern const DefinicaoConsulta TBFormasPag;         // FORMASPAGAMENTO; search NOME
extern const DefinicaoConsulta TBCartoes;           // CARTOES; search DESCRICAO
extern const DefinicaoConsulta TBLancFin;           // LANCAMENTOSFINANCEIROS with DESCTIPO; search NOME
extern const DefinicaoConsulta TBContas;            // CONTASFINANCEIRAS; search NOME
extern const DefinicaoConsulta TBDespesasReceitas;  // DESPESASERECEITAS with its account, supplier and ledger item
extern const DefinicaoConsulta TBCheques;           // CHEQUES
extern const DefinicaoConsulta QContasApurar;       // "TODAS AS CONTAS" (-1) and every account, for a filter
extern const DefinicaoConsulta QContasDestino;      // the accounts by DESCRICAO, a look-up
extern const DefinicaoConsulta QFornecedoresLista;  // the suppliers by NOME, a look-up
extern const DefinicaoConsulta QLancamentosLista;   // the ledger items by NOME with their kind, a look-up
extern const DefinicaoConsulta QDetCheque;          // the items of a sale with the till operator; :VENDA

// Every definition above.
const std::vector<const DefinicaoConsulta *> &financeiro();

} // namespace consultas

namespace colunas {

namespace TBFormasPag {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna Tipo{u"TIPO"};
} // namespace TBFormasPag

namespace TBCartoes {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Descricao{u"DESCRICAO"};
} // namespace TBCartoes

namespace TBLancFin {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Tipo{u"TIPO"};
inline constexpr Coluna DescTipo{u"DESCTIPO"};
} // namespace TBLancFin

namespace TBContas {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Descricao{u"DESCRICAO"};
inline constexpr Coluna Tipo{u"TIPO"};
} // namespace TBContas
namespace QContasDestino = TBContas;

namespace TBDespesasReceitas {
inline constexpr Coluna Movimento{u"MOVIMENTO"};
inline constexpr Coluna ContaDestino{u"CONTADESTINO"};
inline constexpr Coluna Descricao{u"DESCRICAO"};
inline constexpr Coluna Valor{u"VALOR"};
inline constexpr Coluna Previsto{u"PREVISTO"};
inline constexpr Coluna Realizado{u"REALIZADO"};
inline constexpr Coluna Documento{u"DOCUMENTO"};
inline constexpr Coluna Fornecedor{u"FORNECEDOR"};
inline constexpr Coluna LancamentoFinanceiro{u"LANCAMENTOFINANCEIRO"};
inline constexpr Coluna Observacao{u"OBSERVACAO"};
inline constexpr Coluna DescContaDestino{u"DESCCONTADESTINO"};
inline constexpr Coluna NomeFornecedor{u"NOMEFORNECEDOR"};
inline constexpr Coluna NomeLancamento{u"NOMELANCAMENTO"};
inline constexpr Coluna Tipo{u"TIPO"};
} // namespace TBDespesasReceitas

namespace TBCheques {
inline constexpr Coluna Movimento{u"MOVIMENTO"};
inline constexpr Coluna Venda{u"VENDA"};
inline constexpr Coluna DataEntrada{u"DATAENTRADA"};
inline constexpr Coluna Banco{u"BANCO"};
inline constexpr Coluna Agencia{u"AGENCIA"};
inline constexpr Coluna Conta{u"CONTA"};
inline constexpr Coluna ChequeNum{u"CHEQUENUM"};
inline constexpr Coluna Valor{u"VALOR"};
inline constexpr Coluna CPF{u"CPF"};
inline constexpr Coluna ChequePara{u"CHEQUEPARA"};
inline constexpr Coluna DataDaSaida{u"DATADASAIDA"};
inline constexpr Coluna Status{u"STATUS"};
inline constexpr Coluna Observacao{u"OBSERVACAO"};
} // namespace TBCheques

namespace QContasApurar {
inline constexpr Coluna Tipo{u"TIPO"};
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Descricao{u"DESCRICAO"};
} // namespace QContasApurar

namespace QFornecedoresLista {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace QFornecedoresLista

namespace QLancamentosLista {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace QLancamentosLista

namespace QDetCheque {
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Hora{u"HORA"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna PrecoUnitario{u"PRECOUNITARIO"};
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna PrecoTotal{u"PRECOTOTAL"};
inline constexpr Coluna Operador{u"OPERADOR"};
} // namespace QDetCheque

} // namespace colunas

} // namespace dolvero::retaguarda
