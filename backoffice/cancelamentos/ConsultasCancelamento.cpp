/*
 * Defines the queries behind the cancellation screens: operators, cash and credit sales, their
 * items, clients and payments. Each definition keeps its SELECT, conditions and closing clauses
 * apart, and the two sale lists share one builder for their columns. The function at the end
 * gathers them all into one list.
 */
#include "backoffice/cancelamentos/ConsultasCancelamento.h"

namespace dolvero::retaguarda::consultas {

namespace {

// The columns of a sale's row in the sale lists.
QString vendas(const char *descricao, const char *operador, const char *juncaoOperador)
{
    // Folds a sale's item rows into totals, with discounts and surcharges stored as rows under two
    // reserved product codes. Items of 10.00 and 5.00 with a discount row of -2.00 give SUBTOTAL
    // 15.00, DESCONTO_ACRESCIMO -2.00 and VALOR 13.00. A null product code falls to the ELSE
    // branch and counts as an item.
    return QStringLiteral(
               "SELECT V.DATA, V.HORA, V.VENDA, '%1' || V.VENDA AS DESCRICAO, V.NUMEROSERIE, V.NUMEROCOO,"
               " A.NOME AS VENDEDOR%2,"
               " SUM(CASE WHEN V.CODIGOPRODUTO IN ('XXDESCONTOXX', 'XXACRESCIMOXX') THEN 0 ELSE V.PRECOTOTAL END)"
               " AS SUBTOTAL,"
               " SUM(CASE WHEN V.CODIGOPRODUTO IN ('XXDESCONTOXX', 'XXACRESCIMOXX') THEN V.PRECOTOTAL ELSE 0 END)"
               " AS DESCONTO_ACRESCIMO,"
               " SUM(V.PRECOTOTAL) AS VALOR"
               " FROM VENDAS V LEFT JOIN FUNCIONARIOS A ON A.CODIGO = V.ATENDENTE%3")
        .arg(QString::fromUtf8(descricao), QLatin1String(operador), QLatin1String(juncaoOperador));
}

const char *const ColunasItens =
    "SELECT SEQUENCIAL, VENDA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO, SUBTOTAL, DESCONTO, PRECOTOTAL,"
    " CANCELAMENTO FROM VENDAS";

} // namespace

// The first SELECT yields the "all" row once per employee, and UNION removes the repeats; with no
// employees the list is empty. ORDEM keeps that row on top, and each row gives a code range, a
// single operator having equal ends.
const DefinicaoConsulta QOperadoresCanc{
    .nome = "QOperadores",
    .selecao = "SELECT 0 AS ORDEM, 0 AS CODIGOINICIAL, 999999 AS CODIGOFINAL, 'Todos os operadores' AS NOME"
               " FROM FUNCIONARIOS UNION SELECT 1 AS ORDEM, CODIGO AS CODIGOINICIAL, CODIGO AS CODIGOFINAL, NOME"
               " FROM FUNCIONARIOS",
    .ordem = "ORDER BY 1, 4"};

// Sales without a session or operator count as operator 0, so they appear under a range starting
// at 0. The operator's name is an eighth plain column, hence the longer GROUP BY.
const DefinicaoConsulta QVendasVista{
    .nome = "QVendasVista",
    .selecao = vendas("COMPRA A VISTA N° ", ", O.NOME AS OPERADOR",
                      " LEFT JOIN SESSAOCAIXA S ON S.TERMINAL = V.TERMINAL AND S.IDSESSAO = V.IDSESSAO"
                      " LEFT JOIN FUNCIONARIOS O ON O.CODIGO = S.OPERADOR"),
    .where = {"WHERE V.NATUREZA = 'Vista' AND V.DATA BETWEEN :DATAINICIAL AND :DATAFINAL"
              " AND COALESCE(S.OPERADOR, 0) BETWEEN :OPERADORINICIAL AND :OPERADORFINAL"},
    .ordem = "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY 1, 2, 3"};

const DefinicaoConsulta QItensVendaVista{
    .nome = "QItensVendaVista",
    .selecao = ColunasItens,
    .where = {"WHERE VENDA = :VENDA"},
    .ordem = "ORDER BY SEQUENCIAL"};

// The code is compared as text so that one parameter serves both tests: "12" finds client 12 and
// names beginning with "12".
const DefinicaoConsulta QClientesCanc{
    .nome = "QClientes",
    .selecao = "SELECT CODIGO, NOME, CIC FROM CLIENTES",
    .where = {"WHERE (CAST(CODIGO AS VARCHAR(40)) = :NOME) OR (NOME STARTING WITH :NOME)"},
    .ordem = "ORDER BY NOME, CODIGO"};

// Without the operator there are seven plain columns to group by; changing the columns in vendas
// means changing these positions too.
const DefinicaoConsulta QVendasPrazo{
    .nome = "QVendasPrazo",
    .selecao = vendas("COMPRA A PRAZO N° ", "", ""),
    .where = {"WHERE V.NATUREZA = 'Prazo' AND V.CODIGOCLIENTE = :CODIGOCLIENTE"},
    .ordem = "GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1 DESC, 2 DESC, 3 DESC"};

// COALESCE keeps items with a null product code, because NULL NOT IN (...) is not true and would
// drop them.
const DefinicaoConsulta QItensVendaPrazo{
    .nome = "QItensVendaPrazo",
    .selecao = ColunasItens,
    .where = {"WHERE VENDA = :VENDA AND COALESCE(CODIGOPRODUTO, '') NOT IN ('XXDESCONTOXX', 'XXACRESCIMOXX')"},
    .ordem = "ORDER BY SEQUENCIAL"};

// A receipt may span several rows: 30.00 and 20.00 under one MOVIMENTO show as 50.00, provided the
// other grouped columns agree.
const DefinicaoConsulta QPagamentosCliente{
    .nome = "QPagamentos",
    .selecao = "SELECT MOVIMENTO, DATA, HORA, CLIENTE, 'RECEBIMENTO N° ' || MOVIMENTO AS DESCRICAO, NUMEROSERIE,"
               " NUMEROCOO, CANCELAMENTO, SUM(VALOR) VALOR FROM RECEBIMENTOS",
    .where = {"WHERE TIPO = 'R' AND CLIENTE = :CLIENTE"},
    .ordem = "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY DATA DESC, HORA DESC, MOVIMENTO DESC"};

const std::vector<const DefinicaoConsulta *> &cancelamentos()
{
    // Built on the first call and kept; it holds pointers to the definitions above, not copies.
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &QOperadoresCanc, &QVendasVista,     &QItensVendaVista,  &QClientesCanc,
        &QVendasPrazo,    &QItensVendaPrazo, &QPagamentosCliente};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
