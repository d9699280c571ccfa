#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <QStringList>

#include <vector>

// The datasets of the listings, the purchase suggestion, the customers'
// debts and the stock report (ConsultasListagens.cpp), with the WHERE lines
// their options add: every value a parameter.
namespace dolvero::retaguarda {

namespace consultas {

// Look-ups of the options.
extern const DefinicaoConsulta QSecoesRelatorio;       // SECAO by name
extern const DefinicaoConsulta QSubsecoesRelatorio;    // the SUBSECAO of a class by name; :SECAO
extern const DefinicaoConsulta QLaboratoriosRelatorio; // LABORATORIOS by name
extern const DefinicaoConsulta QFornecedoresRelatorio; // FORNECEDORES by RAZAOSOCIAL
extern const DefinicaoConsulta QClassesCobranca;       // the collection-letter kinds by DESCRICAO

// "Lista de Produtos": PROC_GERAPRECO.
extern const DefinicaoConsulta ProcGeraPreco;
// "Relatório de Clientes": every customer, or (WhereClientesComDebito and an
// ordem of OrdemClientes) those with open instalments; :HOJE.
extern const DefinicaoConsulta QRelatClientes;
// "Relatório de Fornecedores".
extern const DefinicaoConsulta QRelatFornecedores;
// "Relatório de Aniversariantes": customers and employees born in :MES, by day.
extern const DefinicaoConsulta QAniversariantes;
// "Relatório de Transferências": :DATAINICIAL, :DATAFINAL.
extern const DefinicaoConsulta QTransferencias;
// "Relatórios de Notas Fiscais": the invoices' items, by invoice.
extern const DefinicaoConsulta QNotasFiscais;

// "Lista de Compras": the six statements.
extern const DefinicaoConsulta QCompraIdeal;           // ideal stock
extern const DefinicaoConsulta QCompraIdealGrupo;      // ideal stock, by laboratory
extern const DefinicaoConsulta QCompraDemanda;         // demand; :DATAINICIAL, :DATAFINAL
extern const DefinicaoConsulta QCompraDemandaGrupo;    // demand, by laboratory
extern const DefinicaoConsulta QCompraReposicao;       // replenishment; :DATAINICIAL, :DATAFINAL
extern const DefinicaoConsulta QCompraReposicaoGrupo;  // replenishment, by laboratory

// "Débito de Clientes".
extern const DefinicaoConsulta QDebitos;               // per customer
extern const DefinicaoConsulta QDebitosVencimento;     // per instalment, by due date
extern const DefinicaoConsulta QPadraoCarta;           // the shop, for the letters (FrxPadrao)
extern const DefinicaoConsulta ProcCalculaMultaGeral;  // :DATA

// "Estoque de Produtos".
extern const DefinicaoConsulta QEstoqueAtual;
extern const DefinicaoConsulta QEstoqueNaData;         // :DATAESTOQUE
extern const DefinicaoConsulta QPadraoEstoque;         // the shop, for the page header

// Every definition above that reads rows (all but ProcCalculaMultaGeral).
const std::vector<const DefinicaoConsulta *> &listagens();

} // namespace consultas

// The WHERE lines (and GROUP BY, HAVING and ORDER BY parts) the options add.
namespace linhas {

// Price list.
extern const QString PrecoDaClasse;        // :SECAO, the class's name
extern const QString PrecoDaSubclasse;     // :SUBSECAO
extern const QString PrecoDoLaboratorio;   // :LABORATORIO
extern const QString PrecoComEstoque;
extern const QString OrdemPrecoCodigo;
extern const QString OrdemPrecoProduto;

// Customers with open instalments, then "em dia" or "em atraso" (:HOJE).
extern const QStringList WhereClientesComDebito;
extern const QString ClientesEmDia;
extern const QString ClientesEmAtraso;
extern const QString OrdemClientesCodigo;
extern const QString OrdemClientesNome;

// Invoices.
extern const QStringList WhereNotasPeriodo; // :DATAINICIAL, :DATAFINAL
extern const QString NotasDeEntrada;
extern const QString NotasDeSaida;
extern const QStringList WhereNotaNumero;   // :NUMERO

// Purchase suggestion.
extern const QString CompraDaClasse;       // :SECAO
extern const QString CompraDaSubclasse;    // :SUBSECAO
extern const QString CompraDoLaboratorio;  // :LABORATORIO
extern const QString CompraVendidos;       // :VENDIDOSDE, :VENDIDOSATE
extern const QString CompraAbaixoDoMinimo; // after the HAVING of the ideal stock

// Customers' debts.
extern const QString DebitosVencidosAte;   // :VENCIDOSATE
extern const QString DebitosVencidosEntre; // :VENCIDOSDE, :VENCIDOSATE
extern const QString DebitosPorCodigo;     // GROUP BY
extern const QString DebitosPorNome;
extern const QString DebitosIniciadosAte;  // HAVING; :INICIADOSATE

// Stock.
extern const QString EstoqueSemZerados;
extern const QString EstoqueDaClasse;       // :SECAO
extern const QString EstoqueDaSubclasse;    // :SUBSECAO
extern const QString EstoqueDoFornecedor;   // :FORNECEDOR
extern const QString EstoqueDoLaboratorio;  // :LABORATORIO
extern const QString EstoqueMovimentados;   // :MOVIMENTODE, :MOVIMENTOATE
extern const QString EstoqueNaoMovimentados;
extern const QString OrdemEstoqueCodigo;
extern const QString OrdemEstoqueProduto;

} // namespace linhas

} // namespace dolvero::retaguarda
