// The datasets of the invoice forms: the invoice types and the CFOP codes,
// the invoice being typed and its items (the terminal's work tables), the
// invoices of a period and the ANVISA validations.

#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"

#include "backoffice/dados/RegrasConsulta.h"
#include "common/consulta/PesquisaTexto.h"

namespace dolvero::retaguarda::consultas {

namespace {

using regras::despreparaAoFechar;

} // namespace

// Describes, as constants, the SQL of each dataset: the columns read, the pieces of the WHERE
// clause, the order and, where given, the table, key and generator. The pieces of a WHERE continue
// one another, so the first opens with WHERE and the next with OR or AND. Nothing runs here;
// notasFiscais() hands out pointers to the reading definitions. The work tables are told apart by
// CAIXA, and their items are checked and totalled by separate definitions over the same rows.
const DefinicaoConsulta TBConfigNota{
    .nome = "TBConfigNota",
    .selecao = "SELECT CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, PERMITIRALTERACAOPRECO,"
               " CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO FROM CONFIGURACAONOTASFISCAIS",
    .pesquisa = {.parametro = "DESCRICAO"},
    .where = {QStringLiteral("WHERE %1").arg(codigoIgualAoTexto(QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"))),
              QStringLiteral("OR DESCRICAO STARTING WITH %1").arg(textoPesquisa(QStringLiteral("DESCRICAO")))},
    .ordem = "ORDER BY DESCRICAO", .tabela = "CONFIGURACAONOTASFISCAIS", .chave = {"CODIGO"},
    .gerador = {"CODIGO", "GEN_CONFIGURACAONOTASFISCAIS_ID"}};

// The CFOP codes, read only, by description: the code starting with the
// search text or the description containing it (any case).
const DefinicaoConsulta QCFOP{
    .nome = "QCFOP",
    .selecao = "SELECT CFCOD, CFNOME, CFNOTA FROM CFOP",
    .pesquisa = {.parametro = "NOME"},
    .where = {QStringLiteral("WHERE (CAST(CFCOD AS VARCHAR(11)) STARTING WITH %1) OR (%2)")
                  .arg(textoPesquisa(QStringLiteral("NOME")),
                       textoMaiusculo(QStringLiteral("CFNOME"), QStringLiteral("CONTAINING"), QStringLiteral("NOME")))},
    .ordem = "ORDER BY CFNOME"};

// The key is CAIXA plus ITEM, so item numbers may repeat between terminals. No generator is named
// here, unlike TBAuxNota, so the item number has to come from whoever inserts the row.
const DefinicaoConsulta TBAuxCadNota{
    .nome = "TBAuxCadNota",
    .selecao = "SELECT CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE, FRACIONAMENTO, SALDO, UNIDADE, CHECADO,"
               " VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO, TRIBUTACAO, ALIQUOTA, BASECALCULO, IPI, CST,"
               " NCM, ALTERARPRECO, BC, ICMS, LOTE, LOTE_FAB, LOTE_VAL, SEGURO, FRETE, OUTROS FROM AUXCADASTRANOTA",
    .where = {"WHERE CAIXA = :CAIXA"}, .ordem = "ORDER BY ITEM", .tabela = "AUXCADASTRANOTA",
    .chave = {"CAIXA", "ITEM"}};

// ITEM comes from a generator and is part of the key, so the table can hold more than one header
// for the same CAIXA, and the filter returns them all in no fixed order.
const DefinicaoConsulta TBAuxNota{
    .nome = "TBAuxNota",
    .selecao = "SELECT CAIXA, ITEM, DATA, DATAEMISSAO, CPFCNPJ, INSCRICAOESTADUAL, ESTADO, NOME, CONFIGURACAONOTA,"
               " MODELONOTAFISCAL, SERIENOTAFISCAL, SUBSERIENOTAFISCAL, NUMERONOTAFISCAL, TOTALPRODUTOSNOTA,"
               " DESCONTONOTA, VALORIPINOTA, BASECALCULOICMSNOTA, VALORICMSNOTA, BASECALCULOICMSSTNOTA,"
               " VALORICMSSTNOTA, SEGUROSNOTA, FRETENOTA, OUTROSNOTA, TOTALGERALNOTA, RESSARCIMENTO, COMPLEMENTO"
               " FROM AUXDADOSNOTA",
    .where = {"WHERE CAIXA = :CAIXA"}, .tabela = "AUXDADOSNOTA", .chave = {"CAIXA", "ITEM"},
    .gerador = {"ITEM", "GEN_AUXDADOSNOTA_ID"}};

// The period is tested on DATA, not on DATAEMISSAO, and BETWEEN includes both limits. Cancelled
// invoices are not filtered out; CANCELADO is among the columns for the reader to tell them apart.
const DefinicaoConsulta TBAltNota{
    .nome = "TBAltNota",
    .selecao = "SELECT SEQUENCIAL, DATA, DATAEMISSAO, CPFCNPJ, INSCRICAOESTADUAL, ESTADO, NOME, CONFIGURACAONOTA,"
               " NATUREZA, EMISSAO, MODELONOTAFISCAL, SERIENOTAFISCAL, SUBSERIENOTAFISCAL, NUMERONOTAFISCAL,"
               " TOTALPRODUTOSNOTA, DESCONTONOTA, VALORIPINOTA, BASECALCULOICMSNOTA, VALORICMSNOTA,"
               " BASECALCULOICMSSTNOTA, VALORICMSSTNOTA, SEGUROSNOTA, FRETENOTA, OUTROSNOTA, TOTALGERALNOTA,"
               " TIPOFRETE, CHAVENFE, CODIGOOPERADOR, CANCELADO, RESSARCIMENTO, COMPLEMENTO FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE DATA BETWEEN :DATAINICIAL AND :DATAFINAL"}, .ordem = "ORDER BY DATA",
    .tabela = "NOTASENTRADASESAIDAS", .chave = {"SEQUENCIAL"}};

// There is no WHERE, so the whole history is read; the time as second order key puts validations
// of one day in sequence.
const DefinicaoConsulta TBValidacao{
    .nome = "TBValidacao",
    .selecao = "SELECT SEQUENCIAL, DATA, HORA, INICIOPERIODO, FINALPERIODO, ACEITO, SEQUENCIALENTRADA,"
               " SEQUENCIALSAIDA, SEQUENCIALPERDA, SEQUENCIALTRANSFERENCIA, HASH FROM VALIDACAOANVISA",
    .ordem = "ORDER BY DATA, HORA", .tabela = "VALIDACAOANVISA", .chave = {"SEQUENCIAL"}, .regras = despreparaAoFechar};

// Reads the same columns as TBConfigNota but with no search, table, key or generator: the complete
// list of types, by description. A column added to one is not added to the other.
const DefinicaoConsulta TBTipoNota{
    .nome = "TBTipoNota",
    .selecao = "SELECT CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, PERMITIRALTERACAOPRECO,"
               " CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO FROM CONFIGURACAONOTASFISCAIS",
    .ordem = "ORDER BY DESCRICAO"};

// One text, the PRODUTO parameter, is tried as code, as auxiliary code and as the start of the
// name. The cost is multiplied by FRACIONAMENTO when that is neither null nor zero: 0.50 with 20
// gives 10.00, with 0 it stays 0.50. A promotional price that is null or zero gives way to
// PRECOVENDA. The left joins keep products without a subsection or laboratory, and the COALESCE on
// APRESENTACAO is needed because joining text with NULL would make the whole name NULL.
const DefinicaoConsulta TBProdutosNota{
    .nome = "TBProdutos",
    .selecao = "SELECT P.CODIGO, P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '') AS PRODUTO, L.NOME AS LABORATORIO,"
               " COALESCE(S.NOME, 'Nenhuma') AS SUBSECAO, P.FRACIONAMENTO,"
               " CASE WHEN COALESCE(P.FRACIONAMENTO, 0) <> 0"
               " THEN CAST(P.PRECOCUSTO * P.FRACIONAMENTO AS NUMERIC(15,2)) ELSE P.PRECOCUSTO END AS PRECOCUSTO,"
               " P.PRECOVENDA,"
               " IIF(COALESCE(P.PRECOPROMPRAZO, 0) = 0, P.PRECOVENDA, P.PRECOPROMPRAZO) AS PRECOPRAZO,"
               " IIF(COALESCE(P.PRECOPROMVISTA, 0) = 0, P.PRECOVENDA, P.PRECOPROMVISTA) AS PRECOVISTA,"
               " P.TRIBUTACAO, P.ALIQUOTA, P.BASECALCULO, COALESCE(P.UNIDADE, 'UN') AS UNIDADE,"
               " COALESCE(S.ALTERAPRECOENTRADA, 'N') AS ALTERARPRECO"
               " FROM PRODUTOS P LEFT JOIN SUBSECAO S ON S.CODIGO = P.SUBSECAO"
               " LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO",
    .where = {QStringLiteral("WHERE (%1)").arg(codigoTextoIgual(QStringLiteral("P.CODIGO"), QStringLiteral("PRODUTO"))),
              QStringLiteral("OR (%1)").arg(codigoTextoIgual(QStringLiteral("P.CODIGOAUXILIAR"), QStringLiteral("PRODUTO"))),
              QStringLiteral("OR (%1)").arg(textoMaiusculo(QStringLiteral("P.PRODUTO"), QStringLiteral("STARTING WITH"),
                                                           QStringLiteral("PRODUTO")))},
    .ordem = "ORDER BY P.PRODUTO"};

// PRECOCUSTO comes as stored here, not multiplied by FRACIONAMENTO as in TBProdutosNota: the
// product that shows 10.00 there gives 0.50 here.
const DefinicaoConsulta TBPesqProdutos{
    .nome = "TBPesqProdutos",
    .selecao = "SELECT P.CODIGO, P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '') AS PRODUTO, P.FRACIONAMENTO,"
               " P.PRECOCUSTO, COALESCE(S.ALTERAPRECOENTRADA, 'N') AS ALTERARPRECO"
               " FROM PRODUTOS P LEFT JOIN SUBSECAO S ON S.CODIGO = P.SUBSECAO",
    .where = {"WHERE P.CODIGO = :CODIGO"}};

// Looks for another invoice with the same CPF/CNPJ and number; the series is not compared. When
// invoice 57 is being changed, its own row is left out. For a new invoice SEQUENCIAL is null, and
// IS DISTINCT FROM then keeps every numbered row, where <> would give unknown and find nothing.
// The CAST gives the parameter a type.
const DefinicaoConsulta TBVerificaNota{
    .nome = "TBVerificaNota",
    .selecao = "SELECT CPFCNPJ, NUMERONOTAFISCAL FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE CPFCNPJ = :CPFCNPJ AND NUMERONOTAFISCAL = :NUMERONOTAFISCAL",
              "AND SEQUENCIAL IS DISTINCT FROM CAST(:SEQUENCIAL AS INTEGER)"}};

// Any row returned is an item still pending for that terminal. The parentheses around the OR
// matter: AND binds tighter, so without them items of other terminals marked 'NÃO' would be
// returned too.
const DefinicaoConsulta TBVerificaIdentificado{
    .nome = "TBVerificaIdentificado",
    .selecao = "SELECT CODIGOPRODUTO FROM AUXCADASTRANOTA",
    .where = {"WHERE ((IDENTIFICADO = 'NÃO') OR (CHECADO = 'XX')) AND (CAIXA = :CAIXA)"}};

// RDB$DATABASE is Firebird's one-row table, so exactly one row comes back even when both work
// tables are empty: counts of 0, number and name null. The last two subqueries share the same
// order by ITEM, so both values come from the same header, the one with the lowest ITEM.
const DefinicaoConsulta TBTrabalhoTerminal{
    .nome = "TBTrabalhoTerminal",
    .selecao = "SELECT (SELECT COUNT(*) FROM AUXCADASTRANOTA A WHERE A.CAIXA = :CAIXA) AS ITENS,"
               " (SELECT COUNT(*) FROM AUXDADOSNOTA D WHERE D.CAIXA = :CAIXA) AS CABECALHOS,"
               " (SELECT FIRST 1 D.NUMERONOTAFISCAL FROM AUXDADOSNOTA D WHERE D.CAIXA = :CAIXA ORDER BY D.ITEM)"
               " AS NUMERONOTAFISCAL,"
               " (SELECT FIRST 1 D.NOME FROM AUXDADOSNOTA D WHERE D.CAIXA = :CAIXA ORDER BY D.ITEM) AS NOME"
               " FROM RDB$DATABASE"};

// Splits the items by the tax class of the product, not by the TRIBUTACAO stored in the item. An
// item of 'Base de Cálculo Integral' with BC 100 and ICMS 18, plus one of 'Substituição
// Tributária' with 50 and 9, gives BASEICMS 100, VALORICMS 18, BASEICMSST 50 and VALORICMSST 9.
// Other classes, and items whose product is not found, count only in IPI and PRODUTOS. The outer
// COALESCE makes the totals 0, not null, when there are no items. The class names must match the
// stored text exactly.
const DefinicaoConsulta TBTotaisNota{
    .nome = "TBTotaisNota",
    .selecao = "SELECT"
               " COALESCE(SUM(IIF(P.TRIBUTACAO IN ('Base de Cálculo Integral', 'Base de Cálculo Reduzida'), A.BC, 0)), 0)"
               " AS BASEICMS,"
               " COALESCE(SUM(IIF(P.TRIBUTACAO IN ('Base de Cálculo Integral', 'Base de Cálculo Reduzida'), A.ICMS, 0)), 0)"
               " AS VALORICMS,"
               " COALESCE(SUM(IIF(P.TRIBUTACAO = 'Substituição Tributária', A.BC, 0)), 0) AS BASEICMSST,"
               " COALESCE(SUM(IIF(P.TRIBUTACAO = 'Substituição Tributária', A.ICMS, 0)), 0) AS VALORICMSST,"
               " COALESCE(SUM(A.IPI), 0) AS IPI, COALESCE(SUM(A.TOTAL), 0) AS PRODUTOS"
               " FROM AUXCADASTRANOTA A LEFT JOIN PRODUTOS P ON P.CODIGO = A.CODIGOPRODUTO",
    .where = {"WHERE A.CAIXA = :CAIXA"}};

// Gives one row per item with the invoice's columns repeated in each. CNPJ and number may match
// more than one invoice, and the order by SEQUENCIAL keeps the items of each together. The inner
// joins mean that an invoice without items gives no row and an item without its product is
// dropped, while a missing configuration only leaves NATUREZANOTA null. A null CANCELADO reads as
// 'NÃO'. ESTOQUEATUAL is the product's stock when the query runs, not when the invoice was
// entered.
const DefinicaoConsulta QImpressaoNota{
    .nome = "Q",
    .selecao = "SELECT N.SEQUENCIAL, N.DATA, N.DATAEMISSAO, C.DESCRICAO AS NATUREZANOTA, N.CPFCNPJ,"
               " N.INSCRICAOESTADUAL, N.NOME, N.ESTADO, N.MODELONOTAFISCAL, N.SERIENOTAFISCAL,"
               " N.SUBSERIENOTAFISCAL, N.NUMERONOTAFISCAL, N.TOTALPRODUTOSNOTA, N.DESCONTONOTA, N.VALORIPINOTA,"
               " N.BASECALCULOICMSNOTA, N.VALORICMSNOTA, N.BASECALCULOICMSSTNOTA, N.VALORICMSSTNOTA, N.SEGUROSNOTA,"
               " N.FRETENOTA, N.OUTROSNOTA, N.TOTALGERALNOTA, N.TIPOFRETE, N.CHAVENFE,"
               " IIF(COALESCE(N.CANCELADO, 'N') = 'Y', 'SIM', 'NÃO') AS CANCELADO, I.ITEM, I.CODIGOPRODUTO,"
               " I.PRODUTO, I.QUANTIDADE, I.FRACIONAMENTO, I.SALDO, I.UNIDADE, I.PRECOCUSTO, I.SUBTOTAL,"
               " I.DESCONTO, I.TOTAL, I.IPI, I.CST, P.ESTOQUEATUAL"
               " FROM NOTASENTRADASESAIDAS N JOIN ITENSENTRADASESAIDAS I ON N.SEQUENCIAL = I.SEQNOTAFISCAL"
               " JOIN PRODUTOS P ON I.CODIGOPRODUTO = P.CODIGO"
               " LEFT JOIN CONFIGURACAONOTASFISCAIS C ON N.CONFIGURACAONOTA = C.CODIGO",
    .where = {"WHERE N.CPFCNPJ = :CNPJ AND N.NUMERONOTAFISCAL = :NUMERONOTA"},
    .ordem = "ORDER BY N.SEQUENCIAL, I.ITEM"};

namespace {

// Shared by the two searches below, whose tables both have CODIGO and NOME. The code is cast to
// text because the match is on its first digits: typing 12 finds codes 12 and 120, and also names
// that contain 12.
QStringList wherePesquisaParte()
{
    return {QStringLiteral("WHERE (CAST(CODIGO AS VARCHAR(60)) STARTING WITH %1)").arg(textoPesquisa(QStringLiteral("NOME"))),
            QStringLiteral("OR (%1)").arg(
                textoMaiusculo(QStringLiteral("NOME"), QStringLiteral("CONTAINING"), QStringLiteral("NOME")))};
}

} // namespace

// Suppliers are read under the column names of the client search, CGC as CIC and INSCRICAOESTADUAL
// as RG, and with the same `nome`, so code that reads columns by name works with either result. A
// column added here needs its counterpart in QPesqClientes.
const DefinicaoConsulta QPesqFornecedores{
    .nome = "QPesqClientes",
    .selecao = "SELECT CODIGO, NOME, CGC AS CIC, INSCRICAOESTADUAL AS RG, ESTADO AS ESTADORESIDENCIAL FROM FORNECEDORES",
    .where = wherePesquisaParte(),
    .ordem = "ORDER BY NOME"};

const DefinicaoConsulta QPesqClientes{
    .nome = "QPesqClientes",
    .selecao = "SELECT CODIGO, NOME, CIC, RG, ESTADORESIDENCIAL FROM CLIENTES",
    .where = wherePesquisaParte(),
    .ordem = "ORDER BY NOME"};

// Stores the invoice through a procedure call. The parameters have names, but SQL hands them to
// the procedure by position, so their order here must follow the procedure's declaration; swapping
// two of compatible types would raise no error and store the values in the wrong places.
const DefinicaoConsulta ProcCadastraNota{
    .nome = "ProcCadastraNota",
    .selecao = "EXECUTE PROCEDURE PROC_CADASTRANOTA(:CAIXA, :CONFIGURACAONOTA, :TIPOVENDA, :DATANOTA, :DATAEMISSAO,"
               " :CPFCNPJ, :INSCRICAOESTADUAL, :NOME, :ENDERECO, :ENDER_NUMERO, :ENDER_COMPLEMENTO, :BAIRRO, :CIDADE,"
               " :CODCIDADEIBGE, :ESTADO, :CEP, :TELEFONE, :EMAIL, :MODELONOTAFISCAL, :SERIENOTAFISCAL,"
               " :SUBSERIENOTAFISCAL, :NUMERONOTAFISCAL, :TOTALPRODUTOSNOTA, :DESCONTONOTA, :VALORIPINOTA,"
               " :BASECALCULOICMSNOTA, :VALORICMSNOTA, :BASECALCULOICMSSTNOTA, :VALORICMSSTNOTA, :SEGUROSNOTA,"
               " :FRETENOTA, :OUTROSNOTA, :RESSARCIMENTO, :COMPLEMENTO, :TOTALGERALNOTA, :TIPOFRETE, :CHAVENFE,"
               " :INFORMACOESADICIONAIS, :NFE, :STATUSNFE, :ENQUADRAMENTO, :FINALIDADE, :CODIGOOPERADOR)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// The list is built on the first call and holds addresses of the constants above, which live until
// the program ends. A new definition has to be added by hand to appear here. `nome` does not
// identify an entry, since QPesqFornecedores and QPesqClientes carry the same one.
const std::vector<const DefinicaoConsulta *> &notasFiscais()
{
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBConfigNota,   &QCFOP,          &TBAuxCadNota,           &TBAuxNota,    &TBAltNota,
        &TBValidacao,    &TBTipoNota,     &TBProdutosNota,         &TBPesqProdutos, &TBVerificaNota,
        &TBVerificaIdentificado, &TBTotaisNota, &QImpressaoNota, &QPesqFornecedores, &QPesqClientes,
        &TBTrabalhoTerminal};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
