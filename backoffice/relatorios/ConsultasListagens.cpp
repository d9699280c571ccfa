/*
 * Holds the SQL of the listings as constant data, and runs none of it. The first half defines base
 * statements cut into a select, WHERE lines and a tail; the second half holds the lines that the
 * options put between or in place of those parts. The pieces fit only by agreement: an added line
 * uses the table aliases of its statement, starts with AND where a WHERE or HAVING is already
 * open, and names parameters that must be bound before the query opens. Text shared by sibling
 * statements lives in macros undefined after their last use.
 */
#include "backoffice/relatorios/ConsultasListagens.h"

namespace dolvero::retaguarda {

namespace consultas {

const DefinicaoConsulta QSecoesRelatorio{
    .nome = "QSecoesRelatorio", .selecao = "SELECT CODIGO, SECAO FROM SECAO", .ordem = "ORDER BY SECAO"};
const DefinicaoConsulta QSubsecoesRelatorio{.nome = "QSubsecoesRelatorio",
                                            .selecao = "SELECT CODIGO, NOME, SECAO FROM SUBSECAO",
                                            .where = {"WHERE SECAO = :SECAO"},
                                            .ordem = "ORDER BY NOME"};
const DefinicaoConsulta QLaboratoriosRelatorio{
    .nome = "QLaboratoriosRelatorio", .selecao = "SELECT CODIGO, NOME FROM LABORATORIOS", .ordem = "ORDER BY NOME"};
const DefinicaoConsulta QFornecedoresRelatorio{.nome = "QFornecedoresRelatorio",
                                               .selecao = "SELECT CODIGO, RAZAOSOCIAL FROM FORNECEDORES",
                                               .ordem = "ORDER BY RAZAOSOCIAL"};
const DefinicaoConsulta QClassesCobranca{.nome = "QClassesCobranca",
                                         .selecao = "SELECT CODIGO, DESCRICAO FROM CONFIGURACAOCARTACOBRANCA",
                                         .ordem = "ORDER BY DESCRICAO"};

// The test on CODIGO opens the WHERE clause, so that each price option can be appended as a line
// starting with AND. Those lines must name the procedure's own columns, such as CODIGOLABORATORIO,
// because a WHERE cannot see the aliases CODIGOFORNECEDOR and FORNECEDOR given here.
const DefinicaoConsulta ProcGeraPreco{
    .nome = "ProcGeraPreco",
    .selecao = "SELECT CODIGO, PRODUTO, SECAO, CODIGOLABORATORIO AS CODIGOFORNECEDOR,"
               " LABORATORIO AS FORNECEDOR, PRECOPRAZO, PRECOVISTA, ESTOQUEATUAL FROM PROC_GERAPRECO",
    .where = {"WHERE CODIGO IS NOT NULL"},
    .ordem = "ORDER BY PRODUTO"};

// An address whose neighbourhood, state or CEP is blank still shows.
const DefinicaoConsulta QRelatClientes{
    .nome = "QRelatClientes",
    .selecao = "SELECT C.CODIGO, C.NOME,"
               " COALESCE(C.ENDERECORESIDENCIAL, '') || ' - ' || COALESCE(C.BAIRRORESIDENCIAL, '') AS ENDERECO,"
               " COALESCE(C.CIDADERESIDENCIAL, '') || ' - ' || COALESCE(C.ESTADORESIDENCIAL, '') || ' - '"
               " || COALESCE(C.CEPRESIDENCIAL, '') AS CIDADE, C.TELEFONERESIDENCIAL, C.CELULAR FROM CLIENTES C",
    .ordem = "ORDER BY C.NOME"};

// In SQL a NULL operand makes the whole concatenation NULL, so each part goes through COALESCE.
// The separators stay: a supplier with the city "Recife" and neither state nor CEP shows "Recife -
// - ".
const DefinicaoConsulta QRelatFornecedores{
    .nome = "QRelatFornecedores",
    .selecao = "SELECT CODIGO, RAZAOSOCIAL, NOME, COALESCE(ENDERECO, '') || ' - ' || COALESCE(BAIRRO, '') AS ENDERECO,"
               " COALESCE(CIDADE, '') || ' - ' || COALESCE(ESTADO, '') || ' - ' || COALESCE(CEP, '') AS CIDADE,"
               " TELEFONE, CELULAR, CGC, INSCRICAOESTADUAL FROM FORNECEDORES",
    .ordem = "ORDER BY NOME"};

// Ordered by the day of the month and the name: a birthday on 29 February
// is a day like the others, in any year.
const DefinicaoConsulta QAniversariantes{
    .nome = "QAniversariantes",
    .selecao =
        "SELECT CODIGO, NOME,"
        " COALESCE(ENDERECORESIDENCIAL, '') || ' - ' || COALESCE(BAIRRORESIDENCIAL, '') AS ENDERECO,"
        " COALESCE(CIDADERESIDENCIAL, '') || ' - ' || COALESCE(ESTADORESIDENCIAL, '') || ' - '"
        " || COALESCE(CEPRESIDENCIAL, '') AS CIDADE, TELEFONERESIDENCIAL, CELULAR,"
        " EXTRACT(DAY FROM NASCIMENTO) AS DIA, NASCIMENTO FROM CLIENTES WHERE EXTRACT(MONTH FROM NASCIMENTO) = :MES"
        " UNION ALL"
        " SELECT CODIGO, NOME, COALESCE(ENDERECO, '') || ' - ' || COALESCE(BAIRRO, ''),"
        " COALESCE(CIDADE, '') || ' - ' || COALESCE(ESTADO, '') || ' - ' || COALESCE(CEP, ''), TELEFONE, CELULAR,"
        " EXTRACT(DAY FROM NASCIMENTO), NASCIMENTO FROM FUNCIONARIOS WHERE EXTRACT(MONTH FROM NASCIMENTO) = :MES",
    .ordem = "ORDER BY 7, 2"};

// BETWEEN takes in both end dates. HORA is not selected but still orders the transfers within one
// day.
const DefinicaoConsulta QTransferencias{
    .nome = "QTransferencias",
    .selecao = "SELECT DATA, ORIGEM, DESTINO, PRODUTO, QUANTIDADE FROM TRANSFERENCIAESTOQUE",
    .where = {"WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL"},
    .ordem = "ORDER BY DATA, HORA"};

// Gives one row per item, with the invoice's own columns repeated on each. A total such as
// TOTALGERALNOTA must therefore be taken once per SEQUENCIAL: an invoice of 100,00 with three
// items would add up to 300,00 over its rows. An invoice without items does not appear, while one
// without a matching CONFIGURACAONOTASFISCAIS row does, with NATUREZANOTA null. A null CANCELADO
// reads as "NÃO". The order keeps the items of an invoice together, which grouping by invoice
// depends on.
const DefinicaoConsulta QNotasFiscais{
    .nome = "QNotasFiscais",
    .selecao = "SELECT N.SEQUENCIAL, N.DATA, N.DATAEMISSAO, C.DESCRICAO AS NATUREZANOTA, N.CPFCNPJ,"
               " N.INSCRICAOESTADUAL, N.NOME, N.ESTADO, N.MODELONOTAFISCAL, N.SERIENOTAFISCAL,"
               " N.SUBSERIENOTAFISCAL, N.NUMERONOTAFISCAL, N.TOTALPRODUTOSNOTA, N.DESCONTONOTA, N.VALORIPINOTA,"
               " N.BASECALCULOICMSNOTA, N.VALORICMSNOTA, N.BASECALCULOICMSSTNOTA, N.VALORICMSSTNOTA,"
               " N.SEGUROSNOTA, N.FRETENOTA, N.OUTROSNOTA, N.TOTALGERALNOTA, N.TIPOFRETE, N.CHAVENFE,"
               " CASE COALESCE(N.CANCELADO, 'N') WHEN 'Y' THEN 'SIM' WHEN 'N' THEN 'NÃO' END AS CANCELADO,"
               " I.CODIGOPRODUTO, I.PRODUTO, I.QUANTIDADE, I.FRACIONAMENTO, I.UNIDADE, I.PRECOCUSTO, I.SUBTOTAL,"
               " I.DESCONTO, I.TOTAL, I.IPI, I.CST"
               " FROM NOTASENTRADASESAIDAS N INNER JOIN ITENSENTRADASESAIDAS I ON (N.SEQUENCIAL = I.SEQNOTAFISCAL)"
               " LEFT JOIN CONFIGURACAONOTASFISCAIS C ON N.CONFIGURACAONOTA = C.CODIGO",
    .where = {"WHERE N.DATA BETWEEN :DATAINICIAL AND :DATAFINAL"},
    .ordem = "ORDER BY N.DATA, N.SEQUENCIAL, I.ITEM"};

// The name of a product as the suggestion lists it.
#define DOLVERO_PRODUTO_COMPRA "P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, ' ') AS PRODUTO"

// Suggests what is missing to reach the ideal stock: with ideal 10, current 4 and cost 2,50 the
// quantity is 6 and the value 15,00; a null current stock counts as 0. A product at or above its
// ideal is dropped by the HAVING. GROUP BY counts positions in the select list, so moving a column
// there changes the grouping. GROUP BY and HAVING sit in the tail so that WHERE lines can still be
// added before them, and HAVING comes last so that CompraAbaixoDoMinimo can extend it.
const DefinicaoConsulta QCompraIdeal{
    .nome = "QCompraIdeal",
    .selecao = "SELECT P.CODIGO, " DOLVERO_PRODUTO_COMPRA ", P.PRECOCUSTO,"
               " COALESCE(P.ESTOQUEATUAL, 0.000) AS ESTOQUEATUAL, P.ESTOQUEIDEAL AS ESTOQUEIDEAL, LABORATORIOS.NOME,"
               " SUM(P.ESTOQUEIDEAL - COALESCE(P.ESTOQUEATUAL, 0.000)) AS QUANTIDADE,"
               " SUM((P.ESTOQUEIDEAL - COALESCE(P.ESTOQUEATUAL, 0.000)) * P.PRECOCUSTO) AS VALOR"
               " FROM PRODUTOS P LEFT JOIN LABORATORIOS ON P.LABORATORIO = LABORATORIOS.CODIGO",
    .where = {"WHERE COALESCE(P.ESTOQUEIDEAL, 0.000) <> 0.000"},
    .ordem = "GROUP BY 2, 1, 3, 4, 5, 6\nHAVING (SUM(P.ESTOQUEIDEAL - COALESCE(P.ESTOQUEATUAL, 0.000)) > 0)"};

// Same arithmetic as QCompraIdeal, but the inner join leaves out products without a registered
// laboratory, and the WHERE those whose laboratory has code 0. The grouping names the laboratory
// (position 6) first.
const DefinicaoConsulta QCompraIdealGrupo{
    .nome = "QCompraIdealGrupo",
    .selecao = "SELECT P.CODIGO, " DOLVERO_PRODUTO_COMPRA ", P.PRECOCUSTO,"
               " COALESCE(P.ESTOQUEATUAL, 0.000) AS ESTOQUEATUAL, P.ESTOQUEIDEAL, LABORATORIOS.NOME,"
               " SUM(P.ESTOQUEIDEAL - COALESCE(P.ESTOQUEATUAL, 0.000)) AS QUANTIDADE,"
               " SUM((P.ESTOQUEIDEAL - COALESCE(P.ESTOQUEATUAL, 0.000)) * P.PRECOCUSTO) AS VALOR"
               " FROM PRODUTOS P INNER JOIN LABORATORIOS ON (LABORATORIOS.CODIGO = P.LABORATORIO)",
    .where = {"WHERE COALESCE(P.ESTOQUEIDEAL, 0.000) <> 0.000 AND COALESCE(LABORATORIOS.CODIGO, 0) <> 0"},
    .ordem = "GROUP BY 6, 2, 1, 3, 4, 5\nHAVING (SUM(P.ESTOQUEIDEAL - COALESCE(P.ESTOQUEATUAL, 0.000)) > 0)"};

// The inner join with VENDAS leaves out products with no sale in the period. Sales of 3 and 5
// against a stock of 2 give ESTOQUEIDEAL 8 and QUANTIDADE 6; at a cost of 4,00 VALOR is 24,00. The
// laboratory's name is column 5 here and ESTOQUEIDEAL column 6, the reverse of the ideal-stock
// statements. Column 6 is an aggregate, so the GROUP BY of the users of this macro stops at 5.
#define DOLVERO_SELECAO_DEMANDA                                                                                        \
    "SELECT P.CODIGO, " DOLVERO_PRODUTO_COMPRA ", P.PRECOCUSTO, COALESCE(P.ESTOQUEATUAL, 0.000) AS ESTOQUEATUAL,"     \
    " LABORATORIOS.NOME, COALESCE(SUM(V.QUANTIDADE), 0.000) AS ESTOQUEIDEAL,"                                        \
    " COALESCE(SUM(V.QUANTIDADE), 0.000) - COALESCE(P.ESTOQUEATUAL, 0.000) AS QUANTIDADE,"                           \
    " (COALESCE(SUM(V.QUANTIDADE), 0.000) - COALESCE(P.ESTOQUEATUAL, 0.000)) * P.PRECOCUSTO AS VALOR"                \
    " FROM PRODUTOS P INNER JOIN VENDAS V ON P.CODIGO = V.CODIGOPRODUTO"                                             \
    " LEFT JOIN LABORATORIOS ON P.LABORATORIO = LABORATORIOS.CODIGO"
// Repeats the expression of QUANTIDADE, and must change along with it. The stock can stand outside
// a SUM because the same COALESCE is grouped as column 4. With 8 sold and 8 in stock the
// difference is 0 and the product is not suggested.
#define DOLVERO_HAVING_DEMANDA "HAVING (COALESCE(SUM(V.QUANTIDADE), 0.000) - COALESCE(P.ESTOQUEATUAL, 0.000) > 0.000)"

// What was sold in the period plays the ideal stock; cancelled sale rows
// are no demand.
const DefinicaoConsulta QCompraDemanda{
    .nome = "QCompraDemanda",
    .selecao = DOLVERO_SELECAO_DEMANDA,
    .where = {"WHERE V.DATA BETWEEN :DATAINICIAL AND :DATAFINAL", "AND V.CANCELAMENTO IS NULL"},
    .ordem = "GROUP BY 2, 1, 3, 4, 5\n" DOLVERO_HAVING_DEMANDA};

// The shared select uses a left join, so the last WHERE line does the work of the inner join in
// QCompraIdealGrupo: a product without a laboratory has a null code, which becomes 0 and is left
// out.
const DefinicaoConsulta QCompraDemandaGrupo{
    .nome = "QCompraDemandaGrupo",
    .selecao = DOLVERO_SELECAO_DEMANDA,
    .where = {"WHERE V.DATA BETWEEN :DATAINICIAL AND :DATAFINAL", "AND V.CANCELAMENTO IS NULL",
              "AND COALESCE(LABORATORIOS.CODIGO, 0) <> 0"},
    .ordem = "GROUP BY 5, 2, 1, 3, 4\n" DOLVERO_HAVING_DEMANDA};

// Keeps the column names and order of the demand select, so that both kinds of result can be read
// alike. ESTOQUEIDEAL has no meaning here and is null, cast to give the column a numeric type. The
// current stock is shown but not subtracted: 8 sold with 2 in stock suggests 8, so no HAVING is
// needed.
#define DOLVERO_SELECAO_REPOSICAO                                                                                      \
    "SELECT P.CODIGO, " DOLVERO_PRODUTO_COMPRA ", P.PRECOCUSTO, COALESCE(P.ESTOQUEATUAL, 0.000) AS ESTOQUEATUAL,"     \
    " LABORATORIOS.NOME, CAST(NULL AS NUMERIC(15,3)) AS ESTOQUEIDEAL,"                                               \
    " COALESCE(SUM(V.QUANTIDADE), 0.000) AS QUANTIDADE, COALESCE(SUM(V.QUANTIDADE), 0.000) * P.PRECOCUSTO AS VALOR" \
    " FROM PRODUTOS P INNER JOIN VENDAS V ON P.CODIGO = V.CODIGOPRODUTO"                                             \
    " LEFT JOIN LABORATORIOS ON P.LABORATORIO = LABORATORIOS.CODIGO"

// Everything sold in the period is bought again.
const DefinicaoConsulta QCompraReposicao{
    .nome = "QCompraReposicao",
    .selecao = DOLVERO_SELECAO_REPOSICAO,
    .where = {"WHERE V.DATA BETWEEN :DATAINICIAL AND :DATAFINAL", "AND V.CANCELAMENTO IS NULL"},
    .ordem = "GROUP BY 2, 1, 3, 4, 5"};

// The laboratory test filters the left join as it does in QCompraDemandaGrupo.
const DefinicaoConsulta QCompraReposicaoGrupo{
    .nome = "QCompraReposicaoGrupo",
    .selecao = DOLVERO_SELECAO_REPOSICAO,
    .where = {"WHERE V.DATA BETWEEN :DATAINICIAL AND :DATAFINAL", "AND V.CANCELAMENTO IS NULL",
              "AND COALESCE(LABORATORIOS.CODIGO, 0) <> 0"},
    .ordem = "GROUP BY 2, 5, 1, 3, 4"};

#undef DOLVERO_SELECAO_REPOSICAO
#undef DOLVERO_HAVING_DEMANDA
#undef DOLVERO_SELECAO_DEMANDA
#undef DOLVERO_PRODUTO_COMPRA

// The customer table leads: an instalment of a customer no longer
// registered is in no one's debt here.
const DefinicaoConsulta QDebitos{
    .nome = "QDebitos",
    .selecao = "SELECT C.CODIGO, COALESCE(C.NOME, 'Não Identificado') NOME, C.ENDERECORESIDENCIAL,"
               " C.BAIRRORESIDENCIAL, C.CIDADERESIDENCIAL, C.ESTADORESIDENCIAL, C.TELEFONERESIDENCIAL,"
               " SUM(P.VALORRESTANTE) DEBITO FROM CLIENTES C LEFT JOIN PARCELADECOMPRA P ON (C.CODIGO = P.CODIGOCLIENTE)",
    .where = {"WHERE P.VALORRESTANTE <> 0"},
    .ordem = "GROUP BY 2, 1, 3, 4, 5, 6, 7"};

// Here the instalment leads, the opposite of QDebitos: one whose customer was removed still shows,
// under the substitute name. The two totals can therefore differ. There is one row per instalment
// and no grouping, so the GROUP BY and HAVING lines for debts belong to QDebitos alone. An
// instalment with a null VALORRESTANTE is left out too, since null <> 0 is not true.
const DefinicaoConsulta QDebitosVencimento{
    .nome = "QDebitosVencimento",
    .selecao = "SELECT P.VENCIMENTO, C.CODIGO, COALESCE(C.NOME, 'EXCLUÍDO DO CADASTRO') NOME,"
               " C.ENDERECORESIDENCIAL, C.TELEFONERESIDENCIAL, P.VALORRESTANTE"
               " FROM PARCELADECOMPRA P LEFT JOIN CLIENTES C ON (P.CODIGOCLIENTE = C.CODIGO)",
    .where = {"WHERE P.VALORRESTANTE <> 0"},
    .ordem = "ORDER BY P.VENCIMENTO, C.NOME"};

// Joins the address into one column, each part guarded against null. CODIGO is not selected and
// serves only to fix which row comes first.
const DefinicaoConsulta QPadraoCarta{
    .nome = "QPadraoCarta",
    .selecao = "SELECT NOME, COALESCE(ENDERECO, '') || ' - ' || COALESCE(BAIRRO, '') || ' - ' || COALESCE(CIDADE, '')"
               " || ' - ' || COALESCE(ESTADO, '') AS ENDERECO, TELEFONE FROM PADRAO",
    .ordem = "ORDER BY CODIGO"};

// Calls the procedure as a command instead of selecting from it, hence the Gravacao mode and the
// lack of WHERE lines and tail.
const DefinicaoConsulta ProcCalculaMultaGeral{.nome = "ProcCalculaMultaGeral",
                                              .selecao = "EXECUTE PROCEDURE PROC_CALCULAMULTAGERAL(:DATA)",
                                              .leitura = DefinicaoConsulta::Leitura::Gravacao};

// Continues a select list: it starts with a space and expects a column and a comma before it. The
// statement must call its product source P and the laboratories L. A stock of 10 with cost 3,00
// and price 5,00 gives 30,00 and 50,00; a null stock gives 0, but a null cost or price leaves its
// value null.
#define DOLVERO_VALORES_ESTOQUE                                                                                        \
    " L.NOME AS LABORATORIO, COALESCE(P.ESTOQUEATUAL, 0.000) AS ESTOQUEATUAL,"                                        \
    " COALESCE(P.ESTOQUEATUAL, 0.000) * P.PRECOCUSTO AS VALORTOTALCUSTO,"                                           \
    " COALESCE(P.ESTOQUEATUAL, 0.000) * P.PRECOVENDA AS VALORTOTALVENDA"

// The comparison of CODIGO with itself holds for every product that has a code. It is there to
// open the WHERE, so that the stock options can all start with AND, in any number and order.
const DefinicaoConsulta QEstoqueAtual{
    .nome = "QEstoqueAtual",
    .selecao = "SELECT P.CODIGO, P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '') AS PRODUTO," DOLVERO_VALORES_ESTOQUE
               " FROM PRODUTOS P LEFT JOIN LABORATORIOS L ON P.LABORATORIO = L.CODIGO",
    .where = {"WHERE (P.CODIGO = P.CODIGO)"},
    .ordem = "ORDER BY P.PRODUTO"};

// The procedure takes the date and stands in for the product table. It keeps the alias P so that
// the filter and order lines written for QEstoqueAtual can be reused; each column they name must
// then be one that the procedure returns.
const DefinicaoConsulta QEstoqueNaData{
    .nome = "QEstoqueNaData",
    .selecao = "SELECT P.CODIGO, P.PRODUTO," DOLVERO_VALORES_ESTOQUE
               " FROM PROC_REGISTRO74(:DATAESTOQUE) P LEFT JOIN LABORATORIOS L ON P.LABORATORIO = L.CODIGO",
    .where = {"WHERE (P.CODIGO = P.CODIGO)"},
    .ordem = "ORDER BY P.PRODUTO"};

#undef DOLVERO_VALORES_ESTOQUE

const DefinicaoConsulta QPadraoEstoque{
    .nome = "QPadraoEstoque",
    .selecao = "SELECT RAZAOSOCIAL, CGC, INSCRICAOESTADUAL, ENDERECO, NUMERO, BAIRRO, CIDADE, ESTADO FROM PADRAO",
    .ordem = "ORDER BY CODIGO"};

// The list is kept by hand: a new definition that reads rows has to be added here as well, or code
// that walks the list will not meet it.
const std::vector<const DefinicaoConsulta *> &listagens()
{
    // Built on the first call and kept for the life of the program. It holds pointers to the
    // constants above, not copies, so the caller owns nothing.
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &QSecoesRelatorio, &QSubsecoesRelatorio, &QLaboratoriosRelatorio, &QFornecedoresRelatorio,
        &QClassesCobranca, &ProcGeraPreco, &QRelatClientes, &QRelatFornecedores, &QAniversariantes,
        &QTransferencias, &QNotasFiscais, &QCompraIdeal, &QCompraIdealGrupo, &QCompraDemanda,
        &QCompraDemandaGrupo, &QCompraReposicao, &QCompraReposicaoGrupo, &QDebitos, &QDebitosVencimento,
        &QPadraoCarta, &QEstoqueAtual, &QEstoqueNaData, &QPadraoEstoque};
    return definicoes;
}

} // namespace consultas

namespace linhas {

// The price lines follow the WHERE of ProcGeraPreco. They need no alias because that statement has
// a single source.
const QString PrecoDaClasse = QStringLiteral("AND (SECAO = :SECAO)");
const QString PrecoDaSubclasse = QStringLiteral("AND (CODIGOSUBSECAO = :SUBSECAO)");
const QString PrecoDoLaboratorio = QStringLiteral("AND (CODIGOLABORATORIO = :LABORATORIO)");
// Leaves out zero, negative and null stock alike.
const QString PrecoComEstoque = QStringLiteral("AND (ESTOQUEATUAL > 0)");
// An ORDER BY replaces the statement's own tail; a second one after it would not be valid SQL.
const QString OrdemPrecoCodigo = QStringLiteral("ORDER BY CODIGO");
const QString OrdemPrecoProduto = QStringLiteral("ORDER BY PRODUTO");

// Relies on QRelatClientes having no WHERE lines of its own, so that the join lands straight after
// its FROM. The order join, WHERE, GROUP BY is the one SQL requires, and a HAVING line may follow.
// The six positions are all the columns of that select: a column added there must be added here
// too. The grouping also reduces a customer with several open instalments to one row.
const QStringList WhereClientesComDebito{QStringLiteral("INNER JOIN PARCELADECOMPRA P ON (C.CODIGO = P.CODIGOCLIENTE)"),
                                         QStringLiteral("WHERE P.VALORRESTANTE <> 0"),
                                         QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6")};
// Judges the customer by the oldest open instalment. With one due yesterday and another next
// month, MIN is yesterday and the customer is in arrears; an instalment due today still counts as
// up to date. This line and the next split the customers with due dates between them, so only one
// of the two is used at a time.
const QString ClientesEmDia = QStringLiteral("HAVING MIN(P.VENCIMENTO) >= :HOJE");
const QString ClientesEmAtraso = QStringLiteral("HAVING MIN(P.VENCIMENTO) < :HOJE");
const QString OrdemClientesCodigo = QStringLiteral("ORDER BY C.CODIGO");
const QString OrdemClientesNome = QStringLiteral("ORDER BY C.NOME");

// The same period test that QNotasFiscais carries, kept as a list so that a nature line can be
// added after it.
const QStringList WhereNotasPeriodo{QStringLiteral("WHERE N.DATA BETWEEN :DATAINICIAL AND :DATAFINAL")};
// Starts with AND, so it must come after a line that opens the WHERE.
const QString NotasDeEntrada = QStringLiteral("AND N.NATUREZA = 'E'");
const QString NotasDeSaida = QStringLiteral("AND N.NATUREZA = 'S'");
// Takes the place of the period, so its statement needs no dates bound. Nothing narrows it by
// series or issuer: every invoice with that number is listed.
const QStringList WhereNotaNumero{QStringLiteral("WHERE N.NUMERONOTAFISCAL = :NUMERO")};

// The purchase lines name P and the unaliased LABORATORIOS, as all six purchase statements do.
const QString CompraDaClasse = QStringLiteral("AND P.SECAO = :SECAO");
const QString CompraDaSubclasse = QStringLiteral("AND P.SUBSECAO = :SUBSECAO");
// Tests the joined table, so under a left join it also removes products without a laboratory.
const QString CompraDoLaboratorio = QStringLiteral("AND LABORATORIOS.CODIGO = :LABORATORIO");
// Only sales that stand: a cancelled row sold nothing.
const QString CompraVendidos =
    QStringLiteral("AND EXISTS (SELECT V.CODIGOPRODUTO FROM VENDAS V WHERE V.DATA BETWEEN :VENDIDOSDE AND :VENDIDOSATE"
                   " AND V.CODIGOPRODUTO = P.CODIGO AND V.CANCELAMENTO IS NULL)");
// Continues a HAVING, despite looking like the WHERE lines around it: a SUM is not allowed in a
// WHERE. A null stock counts as 0, so with a minimum of 5 a stock of 3 passes and a stock of 5
// does not; a product with a null minimum is left out.
const QString CompraAbaixoDoMinimo =
    QStringLiteral("AND (SUM(COALESCE(P.ESTOQUEATUAL, 0.000)) < SUM(P.ESTOQUEMINIMO))");

// Filters instalments before they are summed, so in QDebitos the debt covers only those due up to
// the date, that day included.
const QString DebitosVencidosAte = QStringLiteral("AND P.VENCIMENTO <= :VENCIDOSATE");
const QString DebitosVencidosEntre = QStringLiteral("AND P.VENCIMENTO BETWEEN :VENCIDOSDE AND :VENCIDOSATE");
// Replaces the tail of QDebitos. Both variants list the seven columns that are not summed and
// differ in which comes first, the code or the name.
const QString DebitosPorCodigo = QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7");
const QString DebitosPorNome = QStringLiteral("GROUP BY 2, 1, 3, 4, 5, 6, 7");
// Chooses customers, not instalments, and goes after the GROUP BY. With a limit of day 10 and
// instalments of 50,00 due on day 5 and 70,00 on day 20, the customer shows 120,00, where
// DebitosVencidosAte would give 50,00.
const QString DebitosIniciadosAte = QStringLiteral("HAVING MIN(P.VENCIMENTO) <= :INICIADOSATE");

// Negative stock stays in the report; zero and null go.
const QString EstoqueSemZerados = QStringLiteral("AND (P.ESTOQUEATUAL <> 0)");
const QString EstoqueDaClasse = QStringLiteral("AND (P.SECAO = :SECAO)");
const QString EstoqueDaSubclasse = QStringLiteral("AND (P.SUBSECAO = :SUBSECAO)");
const QString EstoqueDoFornecedor = QStringLiteral("AND (P.FORNECEDOR = :FORNECEDOR)");
const QString EstoqueDoLaboratorio = QStringLiteral("AND (P.LABORATORIO = :LABORATORIO)");

namespace {

// A product moved in the period: a sale row that stands (a cancelled one
// sold nothing), a transfer, an item of an invoice that stands.
QString filtroMovimentoEstoque(const char *abre, const char *entre)
{
    // %1 goes before each of the three subqueries and %2 between them. The outer parentheses keep
    // the OR inside this one condition; without them it would override the filters already joined
    // by AND. Each subquery is tied to the outer product by P.CODIGO, so the statement must use
    // that alias. An invoice with a null CANCELADO counts as standing.
    return QStringLiteral("AND ((%1 (SELECT V.CODIGOPRODUTO FROM VENDAS V WHERE V.DATA BETWEEN :MOVIMENTODE AND"
                          " :MOVIMENTOATE AND V.CODIGOPRODUTO = P.CODIGO AND V.CANCELAMENTO IS NULL))"
                          " %2 (%1 (SELECT T.CODIGOPRODUTO FROM TRANSFERENCIAESTOQUE T WHERE T.DATA BETWEEN"
                          " :MOVIMENTODE AND :MOVIMENTOATE AND T.CODIGOPRODUTO = P.CODIGO))"
                          " %2 (%1 (SELECT IES.CODIGOPRODUTO FROM ITENSENTRADASESAIDAS IES INNER JOIN"
                          " NOTASENTRADASESAIDAS NES ON IES.SEQNOTAFISCAL = NES.SEQUENCIAL WHERE NES.DATA BETWEEN"
                          " :MOVIMENTODE AND :MOVIMENTOATE AND IES.CODIGOPRODUTO = P.CODIGO"
                          " AND COALESCE(NES.CANCELADO, 'N') <> 'Y')))")
        .arg(QLatin1String(abre), QLatin1String(entre));
}

} // namespace

// For the same period the two filters are exact opposites, so each product falls under just one. A
// product that was only transferred passes "EXISTS ... OR" through the second subquery and fails
// "NOT EXISTS ... AND" for the same reason.
const QString EstoqueMovimentados = filtroMovimentoEstoque("EXISTS", "OR");
const QString EstoqueNaoMovimentados = filtroMovimentoEstoque("NOT EXISTS", "AND");
// Qualified with P because the joined LABORATORIOS has a CODIGO of its own.
const QString OrdemEstoqueCodigo = QStringLiteral("ORDER BY P.CODIGO");
const QString OrdemEstoqueProduto = QStringLiteral("ORDER BY P.PRODUTO");

} // namespace linhas

} // namespace dolvero::retaguarda
