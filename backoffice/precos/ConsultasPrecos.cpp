// The datasets of the price windows: the labels and the price export.

#include "backoffice/precos/ConsultasPrecos.h"

#include "common/consulta/PesquisaTexto.h"

namespace dolvero::retaguarda::consultas {

namespace {

// What a label shows of a product: its code, the auxiliary code (its code
// when it has none), the name with the presentation and the three prices
// (the credit and cash prices are the promotion's, when there is one).
const QString ColunasEtiqueta = QStringLiteral(
    "P.CODIGO, COALESCE(NULLIF(P.CODIGOAUXILIAR, ''), P.CODIGO) AS CODIGOAUXILIAR,"
    " P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '') AS PRODUTO, P.PRECOVENDA,"
    " CASE COALESCE(P.PRECOPROMPRAZO, 0.00) WHEN 0.00 THEN P.PRECOVENDA ELSE P.PRECOPROMPRAZO END AS PRECOPRAZO,"
    " CASE COALESCE(P.PRECOPROMVISTA, 0.00) WHEN 0.00 THEN P.PRECOVENDA ELSE P.PRECOPROMVISTA END AS PRECOVISTA");

// The rows changed since a date: a row never dated counts as changed on
// 1/1/1950 (the date is compared as a date, without its time).
const QStringList AlteradosDesde{
    QStringLiteral("WHERE COALESCE(CAST(DATAULTIMAALTERACAO AS DATE), DATE '1950-01-01') >= :DATAULTIMAALTERACAO")};

} // namespace

const DefinicaoConsulta TBAuxEtiq{
    .nome = "TBAuxEtiq", .selecao = "SELECT CAIXA, ITEM, CODIGO, PRODUTO, VALOR FROM AUXETIQUETAPRODUTOS",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY ITEM", .tabela = "AUXETIQUETAPRODUTOS",
    .chave = {"CAIXA", "ITEM"}};

// Products for labels: the code or auxiliary code as typed, or the
// beginning of the name in any letter case.
const DefinicaoConsulta QPesqEtiqueta{
    .nome = "QPesqEtiqueta", .selecao = "SELECT " + ColunasEtiqueta + " FROM PRODUTOS P",
    .where = {"WHERE (" + codigoTextoIgual(QStringLiteral("P.CODIGO"), QStringLiteral("PRODUTO")) + ")",
              "OR (" + codigoTextoIgual(QStringLiteral("P.CODIGOAUXILIAR"), QStringLiteral("PRODUTO")) + ")",
              "OR (" + textoMaiusculo(QStringLiteral("P.PRODUTO"), QStringLiteral("STARTING WITH"),
                                      QStringLiteral("PRODUTO")) + ")"},
    .ordem = "ORDER BY 3"};

// Invoices for labels, of a period (or, with the window's WHERE, of a number).
const DefinicaoConsulta QNotasEtiqueta{
    .nome = "QNotasEtiqueta",
    .selecao = "SELECT SEQUENCIAL, DATA, CPFCNPJ, NOME, NUMERONOTAFISCAL, TOTALGERALNOTA FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE DATA BETWEEN :DATAINICIAL", "AND :DATAFINAL"}, .ordem = "ORDER BY DATA, NUMERONOTAFISCAL"};

// The products of an invoice with what is left of each (its quantity when
// no balance was kept).
const DefinicaoConsulta QItensNotaEtiqueta{
    .nome = "QItensNotaEtiqueta",
    .selecao = "SELECT " + ColunasEtiqueta + ", COALESCE(I.SALDO, I.QUANTIDADE) AS QUANTIDADE"
               " FROM PRODUTOS P JOIN ITENSENTRADASESAIDAS I ON I.CODIGOPRODUTO = P.CODIGO",
    .where = {"WHERE I.SEQNOTAFISCAL = :SEQUENCIAL"}, .ordem = "ORDER BY I.ITEM, I.SEQUENCIAL"};

// The labels of a terminal in their order: the code, a blank and the name,
// 37 characters at most, and the price.
const DefinicaoConsulta QImpEtiquetas{
    .nome = "QImpEtiquetas",
    .selecao = "SELECT TRIM(SUBSTRING(CODIGO || ' ' || PRODUTO FROM 1 FOR 37)) AS DESCRICAO, VALOR"
               " FROM AUXETIQUETAPRODUTOS",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY ITEM"};

// What the price export writes, in the columns' order of its statements.
const DefinicaoConsulta QExpProdutos{
    .nome = "QExpProdutos",
    .selecao = "SELECT CODIGO, PRODUTO, PRECOCUSTO, LUCRO, PRECOVENDA, PRECOCUSTOGLOBAL, DESCONTO, UNIDADE, TRIBUTACAO,"
               " ALIQUOTA, BASECALCULO, FORNECEDOR, LABORATORIO, SECAO, SUBSECAO, ESTOQUEMINIMO, ESTOQUEIDEAL,"
               " INICIOPROM, FINALPROM, DESCPROMVISTA, DESCPROMPRAZO, COMISSAO, FRACIONAMENTO, PRECOPROMPRAZO,"
               " PRECOPROMVISTA, PRINCIPIOATIVO, REGMS, CODIGOAUXILIAR, APRESENTACAO, FABRICACAOPROPRIA,"
               " MATERIAPRIMA, QUANTIDADECONVERSAO FROM PRODUTOS",
    .where = AlteradosDesde, .ordem = "ORDER BY CODIGO"};

const DefinicaoConsulta QExpLaboratorios{
    .nome = "QExpLaboratorios", .selecao = "SELECT CODIGO, NOME FROM LABORATORIOS", .where = AlteradosDesde,
    .ordem = "ORDER BY CODIGO"};

const DefinicaoConsulta QExpSecao{
    .nome = "QExpSecao", .selecao = "SELECT CODIGO, SECAO FROM SECAO", .where = AlteradosDesde,
    .ordem = "ORDER BY CODIGO"};

const DefinicaoConsulta QExpSubsecao{
    .nome = "QExpSubsecao",
    .selecao = "SELECT CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO, COMISSAO, NAOATUALIZA,"
               " ALTERAPRECOENTRADA FROM SUBSECAO",
    .where = AlteradosDesde, .ordem = "ORDER BY CODIGO"};

const std::vector<const DefinicaoConsulta *> &precos()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBAuxEtiq, &QPesqEtiqueta, &QNotasEtiqueta, &QItensNotaEtiqueta, &QImpEtiquetas, &QExpProdutos, &QExpLaboratorios, &QExpSecao, &QExpSubsecao};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
