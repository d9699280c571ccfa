// The datasets of the NF-e windows: the recipient's customers, the products
// and the invoice types of the entry form with its totals, the
// municipalities by IBGE code, and the generated NF-e with their items that
// an alteration loads.

#include "backoffice/nfe/ConsultasNFe.h"

#include "common/consulta/PesquisaTexto.h"

namespace dolvero::retaguarda::consultas {

// The single parameter NOME serves both conditions, the customer's code or the beginning of the
// name. The second fragment opens with OR, so their order in the list matters.
const DefinicaoConsulta TBClientesNFe{
    .nome = "TBClientes",
    .selecao = "SELECT CODIGO, NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL, CIDADERESIDENCIAL, ESTADORESIDENCIAL,"
               " CEPRESIDENCIAL, CIC, RG, TELEFONERESIDENCIAL, EMAIL FROM CLIENTES",
    .where = {QStringLiteral("WHERE (%1)").arg(codigoIgualAoTexto(QStringLiteral("CODIGO"), QStringLiteral("NOME"))),
              QStringLiteral("OR (%1)").arg(textoMaiusculo(QStringLiteral("NOME"), QStringLiteral("STARTING WITH"),
                                                           QStringLiteral("NOME")))},
    .ordem = "ORDER BY CODIGO"};

// PRECOCUSTO is multiplied by FRACIONAMENTO unless that is null or 0: a cost of 2.35 with 10 gives
// 23.50, with 0 it stays 2.35. PRECOPRAZO and PRECOVISTA fall back to PRECOVENDA when their own
// price is null or zero. APRESENTACAO needs its COALESCE because joining text to NULL would blank
// the whole product name. The one parameter PRODUTO is compared with the code, the auxiliary code
// and the start of the name, without the presentation that the result shows.
const DefinicaoConsulta TBProdutosNFe{
    .nome = "TBProdutos",
    .selecao = "SELECT P.CODIGO, P.PRODUTO || ' ' || COALESCE(P.APRESENTACAO, '') AS PRODUTO, L.NOME AS LABORATORIO,"
               " COALESCE(S.NOME, 'Nenhuma') AS SUBSECAO,"
               " CASE WHEN COALESCE(NULLIF(P.FRACIONAMENTO, 0), 0) = 0 THEN P.PRECOCUSTO"
               " ELSE CAST(P.PRECOCUSTO * P.FRACIONAMENTO AS NUMERIC(15,2)) END AS PRECOCUSTO,"
               " P.PRECOVENDA,"
               " IIF(COALESCE(P.PRECOPROMPRAZO, 0.00) = 0.00, P.PRECOVENDA, P.PRECOPROMPRAZO) AS PRECOPRAZO,"
               " IIF(COALESCE(P.PRECOPROMVISTA, 0.00) = 0.00, P.PRECOVENDA, P.PRECOPROMVISTA) AS PRECOVISTA,"
               " P.TRIBUTACAO, P.ALIQUOTA, P.BASECALCULO, COALESCE(P.UNIDADE, 'UN') AS UNIDADE, P.NCM,"
               " COALESCE(S.ALTERAPRECOENTRADA, 'N') AS ALTERARPRECO, P.SEGURO, P.FRETE, P.OUTROS"
               " FROM PRODUTOS P LEFT JOIN SUBSECAO S ON S.CODIGO = P.SUBSECAO"
               " LEFT JOIN LABORATORIOS L ON L.CODIGO = P.LABORATORIO",
    .where = {QStringLiteral("WHERE (%1)").arg(codigoTextoIgual(QStringLiteral("P.CODIGO"), QStringLiteral("PRODUTO"))),
              QStringLiteral("OR (%1)").arg(codigoTextoIgual(QStringLiteral("P.CODIGOAUXILIAR"), QStringLiteral("PRODUTO"))),
              QStringLiteral("OR (%1)").arg(textoMaiusculo(QStringLiteral("P.PRODUTO"), QStringLiteral("STARTING WITH"),
                                                           QStringLiteral("PRODUTO")))},
    .ordem = "ORDER BY PRODUTO"};

// Other values of EMISSOR are left out, so a type that should appear in the entry form must carry
// 'P'.
const DefinicaoConsulta TBTipoNotaNFe{
    .nome = "TBTipoNota",
    .selecao = "SELECT CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, PERMITIRALTERACAOPRECO,"
               " CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO FROM CONFIGURACAONOTASFISCAIS",
    .where = {"WHERE EMISSOR = 'P'"},
    .ordem = "ORDER BY DESCRICAO"};

// The values follow the column list by position: 5102 and 6102 are the CFOPs inside and outside
// the state, 5405 and 6404 their ST counterparts. EMISSOR 'P' is what makes the row visible to
// TBTipoNotaNFe. The statement does not look for an existing type, so running it twice adds two.
const DefinicaoConsulta QTipoNotaPadrao{
    .nome = "QTipoNotaPadrao",
    .selecao = "INSERT INTO CONFIGURACAONOTASFISCAIS (DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO,"
               " PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO)"
               " VALUES ('NOTA FISCAL DE VENDA AO CONSUMIDOR', 'S', 'P', 'Y', 'O', 'Y', 5102, 6102, 5405, 6404)",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// Always answers one row. The outer COALESCE covers a CAIXA without items, where SUM is NULL; the
// inner one counts an empty value as zero: totals of 10.00, null and 5.50 give 15.50.
const DefinicaoConsulta TBCalculaValores{
    .nome = "TBCalculaValores",
    .selecao = "SELECT COALESCE(SUM(COALESCE(TOTAL, 0.00)), 0) AS TOTALPRODUTOS,"
               " COALESCE(SUM(COALESCE(DESCONTO, 0.00)), 0) AS TOTALDESCONTOS,"
               " COALESCE(SUM(COALESCE(BC, 0.00)), 0) AS TOTALBASECALCULO,"
               " COALESCE(SUM(COALESCE(ICMS, 0.00)), 0) AS TOTALICMS,"
               " COALESCE(SUM(COALESCE(SEGURO, 0.00)), 0) AS TOTALSEGURO,"
               " COALESCE(SUM(COALESCE(FRETE, 0.00)), 0) AS TOTALFRETE,"
               " COALESCE(SUM(COALESCE(OUTROS, 0.00)), 0) AS TOTALOUTROS FROM AUXCADASTRANOTA",
    .where = {"WHERE CAIXA = :CAIXA"}};

// Exact lookup by code, giving at most one municipality if ID is unique; TBIBGE is the search by
// the beginning of the name.
const DefinicaoConsulta TBPesqIBGE{
    .nome = "TBPesqIBGE",
    .selecao = "SELECT ID, NOME, IDUF FROM MUNICIPIOS",
    .where = {"WHERE ID = :ID"}};

const DefinicaoConsulta TBIBGE{
    .nome = "TBIBGE",
    .selecao = "SELECT ID, NOME, IDUF FROM MUNICIPIOS",
    .where = {QStringLiteral("WHERE %1").arg(
        textoMaiusculo(QStringLiteral("NOME"), QStringLiteral("STARTING WITH"), QStringLiteral("NOME")))},
    .ordem = "ORDER BY NOME"};

// Both %1 are filled by the one arg call, so the same text is tried on the name and on the
// document number. CPFCNPJ is cast to text so that its first digits are enough: "123" finds
// 12345678000190. Notes already numbered are listed as well while they stay at 'G'.
const DefinicaoConsulta TBNotasNFe{
    .nome = "TBNotas",
    .selecao = "SELECT SEQUENCIAL, DATA, CPFCNPJ, INSCRICAOESTADUAL, NOME, ENDERECO, ENDER_NUMERO, ENDER_COMPLEMENTO,"
               " BAIRRO, CIDADE, CODCIDADEIBGE, ESTADO, CEP, TELEFONE, EMAIL, CONFIGURACAONOTA, TIPOVENDA,"
               " SERIENOTAFISCAL, NUMERONOTAFISCAL, TOTALPRODUTOSNOTA, DESCONTONOTA, BASECALCULOICMSNOTA,"
               " VALORICMSNOTA, SEGUROSNOTA, FRETENOTA, OUTROSNOTA, TOTALGERALNOTA, TIPOFRETE,"
               " INFORMACOESADICIONAIS, ENQUADRAMENTONFE, FINALIDADENFE FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE COALESCE(NFE, 'N') = 'Y' AND STATUSNFE = 'G'",
              QStringLiteral("AND ((NOME STARTING WITH %1) OR (CAST(CPFCNPJ AS VARCHAR(40)) STARTING WITH %1))")
                  .arg(textoPesquisa(QStringLiteral("NOME")))},
    .ordem = "ORDER BY DATA, SEQUENCIAL"};

// The alias TRIBUTACAO carries the description in place of the letter, and a letter outside the
// four gives NULL. Code that needs the letter itself cannot take it from this dataset.
const DefinicaoConsulta TBItensNotasNFe{
    .nome = "TBItensNotas",
    .selecao = "SELECT SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE, UNIDADE, PRECOCUSTO, SUBTOTAL, DESCONTO,"
               " TOTAL,"
               " CASE TRIBUTACAO WHEN 'F' THEN 'Substituição Tributária' WHEN 'I' THEN 'Isenta'"
               " WHEN 'N' THEN 'Não Tributada' WHEN 'T' THEN 'Base de Cálculo Integral' END AS TRIBUTACAO,"
               " ALIQUOTA, BASECALCULO, BC, ICMS, CST, NCM, LOTE, LOTE_FAB, LOTE_VAL, SEGURO, FRETE, OUTROS"
               " FROM ITENSENTRADASESAIDAS",
    .where = {"WHERE SEQNOTAFISCAL = :SEQNOTAFISCAL"},
    .ordem = "ORDER BY ITEM"};

// WITH LOCK must close the statement, which is why it sits in the last WHERE fragment and no order
// is given. The row stays held until the transaction ends, so the status and number read here
// cannot change before the note is deleted.
const DefinicaoConsulta QNotaAlterada{
    .nome = "QNotaAlterada",
    .selecao = "SELECT SEQUENCIAL, NFE, STATUSNFE, NUMERONOTAFISCAL FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE SEQUENCIAL = :SEQUENCIAL WITH LOCK"},
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// Checks neither status nor number, so it relies on what QNotaAlterada read and locked earlier in
// the same transaction.
const DefinicaoConsulta QExcluiNotaAlterada{
    .nome = "QExcluiNotaAlterada",
    .selecao = "DELETE FROM NOTASENTRADASESAIDAS WHERE SEQUENCIAL = :SEQUENCIAL",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// Must stay above TBNotasEnviadasNFe: objects of a source file are initialised in the order
// written, and the dataset copies this list while it is being built.
const QStringList WhereNotasEnviadasNFe{"WHERE COALESCE(NFE, 'N') = 'Y'", "AND STATUSNFE IN ('E', 'C')"};

// The filter lets only 'E' and 'C' through, so the CASE has a text for each row. The result's
// STATUSNFE is that text, while the filter still compares the stored letter.
const DefinicaoConsulta TBNotasEnviadasNFe{
    .nome = "TBNotas",
    .selecao = "SELECT SEQUENCIAL, DATA, CPFCNPJ, NOME, TOTALGERALNOTA, LOTENFE, NUMERONOTAFISCAL,"
               " CASE STATUSNFE WHEN 'C' THEN 'Cancelada' WHEN 'E' THEN 'Enviada' END AS STATUSNFE,"
               " CHAVENFE, PROTOCOLO, RECIBO, ESTADO, EMAIL FROM NOTASENTRADASESAIDAS",
    .where = WhereNotasEnviadasNFe,
    .ordem = "ORDER BY DATA, SEQUENCIAL"};

// Gives STATUSNFE as the stored letter, unlike TBNotasEnviadasNFe, and has no status filter of its
// own.
const DefinicaoConsulta QXmlNotaNFe{
    .nome = "QXmlNotaNFe",
    .selecao = "SELECT SEQUENCIAL, XMLNFE, STATUSNFE, CHAVENFE, PROTOCOLO FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE SEQUENCIAL = :SEQUENCIAL"}};

// Only a note at 'E' can be cancelled; a repeated run finds 'C', changes no row and keeps the
// first cancellation protocol. XMLNFE is untouched, so the authorised document remains beside the
// cancellation.
const DefinicaoConsulta QCancelaNotaNFe{
    .nome = "QCancelaNotaNFe",
    .selecao = "UPDATE NOTASENTRADASESAIDAS SET STATUSNFE = 'C', CANCELADO = 'Y',"
               " PROTOCOLOCANCELAMENTO = :PROTOCOLOCANCELAMENTO, XMLCANCELAMENTO = :XMLCANCELAMENTO"
               " WHERE SEQUENCIAL = :SEQUENCIAL AND STATUSNFE = 'E'",
    .leitura = DefinicaoConsulta::Leitura::Gravacao};

// Lists the datasets of this group that are not marked Leitura::Gravacao; the statements that
// write or lock are left out. A new reading dataset has to be added by hand.
const std::vector<const DefinicaoConsulta *> &nfe()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. It holds addresses, not copies, of the definitions above.
    static const std::vector<const DefinicaoConsulta *> definicoes{
        &TBClientesNFe, &TBProdutosNFe, &TBTipoNotaNFe,  &TBCalculaValores,   &TBPesqIBGE,
        &TBIBGE,        &TBNotasNFe,    &TBItensNotasNFe, &TBNotasEnviadasNFe, &QXmlNotaNFe};
    return definicoes;
}

} // namespace dolvero::retaguarda::consultas
