// The datasets of the finance windows: payment methods, card brands, ledger
// items, accounts, income and expenses, and the received cheques with the
// sale a cheque paid.

#include "backoffice/financeiro/ConsultasFinanceiro.h"

#include "backoffice/dados/RegrasConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/PesquisaTexto.h"

namespace dolvero::retaguarda::consultas {

namespace {

using regras::despreparaAoFechar;

// A cheque in the till or returned has not left.
void chequeAntesDeGravar(Consulta &cheques)
{
    // A null status becomes an empty text, which equals neither value below, so the date is kept.
    // Upper case lets "Em Caixa" match as well.
    const QString status = fb::toText(cheques.campo(colunas::TBCheques::Status)).value_or(QString()).toUpper();
    // This runs before the record is posted, so the change goes out in the same write: a cheque
    // with a departure date that is set to DEVOLVIDO is stored with a null one. Any other status
    // leaves the date as typed.
    if (status == QLatin1String("EM CAIXA") || status == QLatin1String("DEVOLVIDO"))
        cheques.setCampo(colunas::TBCheques::DataDaSaida, fb::Value{});
}

} // namespace

// Designated initialisers must follow the order in which DefinicaoConsulta declares its members,
// and a member left out takes its default; keep both in mind when adding a field here.
const DefinicaoConsulta TBFormasPag{
    .nome = "TBFormasPag", .selecao = "SELECT CODIGO, NOME, DESCONTO, TIPO FROM FORMASPAGAMENTO",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "NOME"}, .ordem = "ORDER BY NOME",
    .tabela = "FORMASPAGAMENTO", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_FORMASPAGAMENTO_ID"},
    .regras = despreparaAoFechar};

const DefinicaoConsulta TBCartoes{
    .nome = "TBCartoes", .selecao = "SELECT CODIGO, DESCRICAO FROM CARTOES",
    .pesquisa = {.parametro = "DESCRICAO", .codigo = "CODIGO", .nome = "DESCRICAO"}, .ordem = "ORDER BY DESCRICAO",
    .tabela = "CARTOES", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_CARTOES_ID"}, .regras = despreparaAoFechar};

// With DESCTIPO; searched by the beginning of the code or any part of the
// name (case ignored), whatever the program's search mode: the clauses name
// neither STARTING WITH nor CONTAINING, which the mode would swap.
const DefinicaoConsulta TBLancFin{
    .nome = "TBLancFin",
    .selecao = "SELECT CODIGO, NOME, TIPO, CASE TIPO WHEN 'R' THEN 'RECEITA' WHEN 'D' THEN 'DESPESA' END AS DESCTIPO"
               " FROM LANCAMENTOSFINANCEIROS",
    .pesquisa = {.parametro = "NOME"},
    .where = {QStringLiteral("WHERE (LEFT(CAST(CODIGO AS VARCHAR(40)), CHAR_LENGTH(%1)) = %1)")
                  .arg(textoPesquisa(QStringLiteral("NOME"))),
              QStringLiteral("OR (POSITION(UPPER(%1) IN UPPER(NOME)) > 0)").arg(textoPesquisa(QStringLiteral("NOME")))},
    .ordem = "ORDER BY NOME", .tabela = "LANCAMENTOSFINANCEIROS", .chave = {"CODIGO"},
    .gerador = {"CODIGO", "GEN_LANCAMENTOSFINANCEIROS_ID"}, .regras = despreparaAoFechar};

// The search parameter is called NOME although the column searched is DESCRICAO, so a caller sets
// NOME. The generator's name does not follow the table's either, as it does for TBFormasPag and
// TBCartoes.
const DefinicaoConsulta TBContas{
    .nome = "TBContas", .selecao = "SELECT CODIGO, DESCRICAO, TIPO FROM CONTASFINANCEIRAS",
    .pesquisa = {.parametro = "NOME", .codigo = "CODIGO", .nome = "DESCRICAO"}, .ordem = "ORDER BY DESCRICAO",
    .tabela = "CONTASFINANCEIRAS", .chave = {"CODIGO"}, .gerador = {"CODIGO", "GEN_CONTAS_ID"},
    .regras = despreparaAoFechar};

// With its account, supplier and ledger item.
const DefinicaoConsulta TBDespesasReceitas{
    .nome = "TBDespesasReceitas",
    .selecao = "SELECT D.MOVIMENTO, D.CONTADESTINO, D.DESCRICAO, D.VALOR, D.PREVISTO, D.REALIZADO, D.DOCUMENTO,"
               " D.FORNECEDOR, D.LANCAMENTOFINANCEIRO, D.OBSERVACAO, C.DESCRICAO AS DESCCONTADESTINO,"
               " F.NOME AS NOMEFORNECEDOR, L.NOME AS NOMELANCAMENTO, L.TIPO FROM DESPESASERECEITAS D"
               " LEFT JOIN CONTASFINANCEIRAS C ON C.CODIGO = D.CONTADESTINO"
               " LEFT JOIN FORNECEDORES F ON F.CODIGO = D.FORNECEDOR"
               " LEFT JOIN LANCAMENTOSFINANCEIROS L ON L.CODIGO = D.LANCAMENTOFINANCEIRO",
    .tabela = "DESPESASERECEITAS", .chave = {"MOVIMENTO"}, .gerador = {"MOVIMENTO", "GEN_DESPESAS_ID"},
    .regras = despreparaAoFechar};

// Unlike the other datasets here that name a table, this one names no generator for its key,
// MOVIMENTO. The newest entries come first.
const DefinicaoConsulta TBCheques{
    .nome = "TBCheques",
    .selecao = "SELECT MOVIMENTO, VENDA, DATAENTRADA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, CPF, CHEQUEPARA,"
               " DATADASAIDA, STATUS, OBSERVACAO FROM CHEQUES",
    .ordem = "ORDER BY DATAENTRADA DESC", .tabela = "CHEQUES", .chave = {"MOVIMENTO"},
    .regras = [](Consulta &cheques, ModuloDados &modulo) {
        // regras holds a single function, so a dataset with a rule of its own must call the common
        // one itself; without this line it would lose the closing rule that the other datasets
        // with a table have.
        despreparaAoFechar(cheques, modulo);
        cheques.BeforePost = chequeAntesDeGravar;
    }};

// Puts a row of its own, code -1, ahead of the accounts. RDB$DATABASE is Firebird's one-row system
// table, so the first SELECT gives exactly one row. The order is by position because this is a
// union: column 1 places TIPO 1 before TIPO 2, and column 3 sorts the accounts by DESCRICAO.
// Without TIPO, an account named "ADEGA" would come before "TODAS AS CONTAS".
const DefinicaoConsulta QContasApurar{
    .nome = "QContasApurar",
    .selecao = "SELECT 1 AS TIPO, -1 AS CODIGO, 'TODAS AS CONTAS' AS DESCRICAO FROM RDB$DATABASE"
               " UNION ALL SELECT 2 AS TIPO, CODIGO, DESCRICAO FROM CONTASFINANCEIRAS",
    .ordem = "ORDER BY 1, 3"};

// With no table, key or generator named, this definition and the two lists after it only describe
// a reading.
const DefinicaoConsulta QContasDestino{
    .nome = "QContasDestino", .selecao = "SELECT CODIGO, DESCRICAO FROM CONTASFINANCEIRAS",
    .ordem = "ORDER BY DESCRICAO"};

const DefinicaoConsulta QFornecedoresLista{
    .nome = "QFornecedoresLista", .selecao = "SELECT CODIGO, NOME FROM FORNECEDORES", .ordem = "ORDER BY NOME"};

// The name shown is composed: "LUZ" with TIPO 'D' gives "LUZ - DESPESA". Any type but 'R', null
// included, falls to DESPESA, where TBLancFin leaves its description null. Column 2 in the order
// is the composed text.
const DefinicaoConsulta QLancamentosLista{
    .nome = "QLancamentosLista",
    .selecao = "SELECT CODIGO, NOME || ' - ' || CASE TIPO WHEN 'R' THEN 'RECEITA' ELSE 'DESPESA' END AS NOME"
               " FROM LANCAMENTOSFINANCEIROS",
    .ordem = "ORDER BY 2"};

// The operator of the sale's till session; "EXCLUÍDO" when that employee is gone.
const DefinicaoConsulta QDetCheque{
    .nome = "QDetCheque",
    .selecao = "SELECT V.DATA, V.HORA, V.PRODUTO, V.QUANTIDADE, V.PRECOUNITARIO, V.SUBTOTAL, V.DESCONTO,"
               " V.PRECOTOTAL, COALESCE(F.NOME, 'EXCLUÍDO') AS OPERADOR FROM VENDAS V"
               " LEFT JOIN SESSAOCAIXA S ON (V.TERMINAL = S.TERMINAL) AND (V.IDSESSAO = S.IDSESSAO)"
               " LEFT JOIN FUNCIONARIOS F ON (S.OPERADOR = F.CODIGO)",
    .where = {"WHERE VENDA = :VENDA"}, .ordem = "ORDER BY DATA, HORA"};

// A dataset added to this file must also be added to this list, or whoever goes through the list
// will not find it.
const std::vector<const DefinicaoConsulta *> &financeiro()
{
    // Built once, at the first call. It holds addresses of objects at namespace scope, which last
    // as long as the program, so the pointers may be kept.
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBFormasPag, &TBCartoes, &TBLancFin, &TBContas, &TBDespesasReceitas, &TBCheques, &QContasApurar, &QContasDestino, &QFornecedoresLista, &QLancamentosLista, &QDetCheque};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
