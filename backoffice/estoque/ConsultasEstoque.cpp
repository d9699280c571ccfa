// The datasets of the stock windows: the initial inventory, the product
// analysis, the raw material sent to production and the stock's procedures.

#include "backoffice/estoque/ConsultasEstoque.h"

#include "common/consulta/PesquisaTexto.h"

namespace dolvero::retaguarda::consultas {

namespace {

// The purchases of the product P: invoice items of entry (NATUREZA 'E').
const QString ComprasDoProduto =
    QStringLiteral(" FROM NOTASENTRADASESAIDAS N JOIN ITENSENTRADASESAIDAS I ON N.SEQUENCIAL = I.SEQNOTAFISCAL"
                   " WHERE I.CODIGOPRODUTO = P.CODIGO AND I.NATUREZA = 'E'");
// The sales of the product P that stand (not cancelled).
const QString VendasDoProduto =
    QStringLiteral(" FROM VENDAS V WHERE V.CODIGOPRODUTO = P.CODIGO AND V.CANCELAMENTO IS NULL");
// A count of units of the purchases since `dias` days ago.
QString compradoDesde(int dias)
{
    return QStringLiteral("(SELECT COALESCE(SUM(I.QUANTIDADE * COALESCE(NULLIF(I.FRACIONAMENTO, 0), 1)), 0.000)%1"
                          " AND N.DATAEMISSAO >= CURRENT_DATE - %2)")
        .arg(ComprasDoProduto)
        .arg(dias);
}
QString vendidoDesde(int dias)
{
    return QStringLiteral("(SELECT COALESCE(SUM(V.QUANTIDADE), 0.000)%1 AND V.DATA >= CURRENT_DATE - %2)")
        .arg(VendasDoProduto)
        .arg(dias);
}

} // namespace

// The initial inventory's rows with their product and laboratory.
// Every count, a count without its product (first, with no name) included.
const DefinicaoConsulta TBInvInicial{
    .nome = "TBInvInicial",
    .selecao = "SELECT I.CODIGOPRODUTO, TRIM(P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '')) AS PRODUTO,"
               " L.NOME AS LABORATORIO, I.ESTOQUE, I.UNIDADE FROM INVENTARIOINICIAL I"
               " LEFT JOIN PRODUTOS P ON P.CODIGO = I.CODIGOPRODUTO LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO",
    .ordem = "ORDER BY P.PRODUTO", .tabela = "INVENTARIOINICIAL", .chave = {"CODIGOPRODUTO"}};

// The product analysis: each product with its laboratory and subclass
// ("NÃO DEFINIDO" without), prices and stock, its last purchase (supplier,
// date, unit cost) and sale (date, unit price) and what it bought and sold
// in the last 7 and 30 days. A purchase or sale of no quantity has no unit
// value. The window gives the WHERE of its search and the order.
const DefinicaoConsulta QAuxCompras{
    .nome = "Q",
    .selecao =
        "SELECT P.CODIGO, TRIM(P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '')) AS PRODUTO,"
        " COALESCE(L.NOME, 'NÃO DEFINIDO') AS LABORATORIO, COALESCE(S.NOME, 'NÃO DEFINIDO') AS SUBCLASSE,"
        " P.PRECOCUSTO, P.PRECOVENDA, P.ESTOQUEATUAL, P.ESTOQUEIDEAL, P.PRINCIPIOATIVO,"
        " (SELECT FIRST 1 N.NOME" + ComprasDoProduto + " ORDER BY N.DATAEMISSAO DESC, N.SEQUENCIAL DESC)"
        " AS ULTIMOFORNECEDOR,"
        " (SELECT MAX(N.DATAEMISSAO)" + ComprasDoProduto + ") AS ULTIMACOMPRA,"
        " (SELECT FIRST 1 (I.TOTAL / NULLIF(I.QUANTIDADE, 0)) / COALESCE(NULLIF(I.FRACIONAMENTO, 0), 1)"
        + ComprasDoProduto + " ORDER BY N.DATAEMISSAO DESC, N.SEQUENCIAL DESC, I.SEQUENCIAL DESC)"
        " AS ULTIMOVALORCOMPRA, " + compradoDesde(7) + " AS COMPRAULTSEMANA, " + compradoDesde(30) + " AS COMPRAULTMES,"
        " (SELECT MAX(V.DATA)" + VendasDoProduto + ") AS ULTIMAVENDA,"
        " (SELECT FIRST 1 CAST(V.PRECOTOTAL / NULLIF(V.QUANTIDADE, 0) AS NUMERIC(15,2))" + VendasDoProduto
        + " ORDER BY V.DATA DESC, V.HORA DESC, V.SEQUENCIAL DESC) AS ULTIMOVALORVENDA, " + vendidoDesde(7)
        + " AS VENDAULTSEMANA, " + vendidoDesde(30) + " AS VENDAULTMES"
        " FROM PRODUTOS P LEFT JOIN LABORATORIOS L ON P.LABORATORIO = L.CODIGO"
        " LEFT JOIN SUBSECAO S ON P.SUBSECAO = S.CODIGO",
    .ordem = "ORDER BY 2"};

// The products of the code or auxiliary code typed (:PRODUTO) or a name
// beginning with it, with their laboratory, for the inventory.
const DefinicaoConsulta QProdutosInventario{
    .nome = "QProdutos",
    .selecao = "SELECT P.CODIGO, TRIM(P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '')) AS PRODUTO,"
               " L.NOME AS LABORATORIO, P.UNIDADE FROM PRODUTOS P LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO",
    .where = {"WHERE (" + codigoTextoIgual(QStringLiteral("P.CODIGO"), QStringLiteral("PRODUTO")) + ")",
              "OR (" + codigoTextoIgual(QStringLiteral("P.CODIGOAUXILIAR"), QStringLiteral("PRODUTO")) + ")",
              "OR (P.PRODUTO STARTING WITH :PRODUTO)"},
    .ordem = "ORDER BY P.PRODUTO"};

// The raw materials of the code typed (:MATERIAPRIMA) or a name beginning
// with it, with their stock, and the products made of one of them.
const DefinicaoConsulta QMateriasPrimasEstoque{
    .nome = "QMateriaPrima",
    .selecao = "SELECT CODIGO, MATERIAPRIMA, COALESCE(ESTOQUE, 0.000) AS ESTOQUE, UNIDADE FROM MATERIAPRIMA",
    .where = {QStringLiteral("WHERE %1").arg(codigoIgualAoTexto(QStringLiteral("CODIGO"), QStringLiteral("MATERIAPRIMA"))),
              QStringLiteral("OR MATERIAPRIMA STARTING WITH %1").arg(textoPesquisa(QStringLiteral("MATERIAPRIMA")))},
    .ordem = "ORDER BY MATERIAPRIMA"};

const DefinicaoConsulta QProdutosDaMateriaPrima{
    .nome = "QProdutos",
    .selecao = "SELECT CODIGO, TRIM(PRODUTO || ' ' || COALESCE(APRESENTACAO, '')) AS PRODUTO,"
               " COALESCE(ESTOQUEATUAL, 0) AS ESTOQUE, QUANTIDADECONVERSAO, MATERIAPRIMA FROM PRODUTOS",
    .where = {"WHERE MATERIAPRIMA = :MATERIAPRIMA"}, .ordem = "ORDER BY PRODUTO"};

// The stock's procedures, each run in a transaction of its own
// (ProcedimentoEstoque): the initial inventory confirmed, raw material sent
// to production, a product's stock corrected.
const DefinicaoConsulta ProcConfirmaEstoque{
    .nome = "ProcConfirmaEstoque", .selecao = "EXECUTE PROCEDURE PROC_CONFIRMAESTOQUEINICIAL",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

const DefinicaoConsulta ProcTransfereEstoque{
    .nome = "ProcTransfereEstoque",
    .selecao = "EXECUTE PROCEDURE PROC_TRANSFEREESTOQUE(:CODIGOMATERIAPRIMA, :CODIGOPRODUTO, :QUANTIDADE,"
               " :CODIGORESPONSAVEL, :RESPONSAVEL)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

const DefinicaoConsulta ProcAlteraEstoque{
    .nome = "ProcAlteraEstoque",
    .selecao = "EXECUTE PROCEDURE PROC_ALTERAESTOQUE(:CODIGOPRODUTO, :ESTOQUENOVO, :CODIGOOPERADOR, :OPERADOR)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

const std::vector<const DefinicaoConsulta *> &estoque()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBInvInicial, &QAuxCompras, &QProdutosInventario, &QMateriasPrimasEstoque, &QProdutosDaMateriaPrima};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
