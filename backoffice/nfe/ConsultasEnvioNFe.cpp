/*
 * Holds the SQL that takes an NF-e from generated to authorised. A note starts at STATUSNFE 'G'
 * without number, receives number, key, batch and signed document, then the receipt of its batch,
 * and ends either at 'E' or back at number 0. The updates of notes repeat the expected state in
 * their WHERE, so one that comes late or twice changes no row. Numbering depends on the lock of
 * QTravaPadraoNFe being taken before the highest numbers are read.
 */
#include "backoffice/nfe/ConsultasEnvioNFe.h"

namespace dolvero::retaguarda::consultas {

using Leitura = DefinicaoConsulta::Leitura;

// Without a WHERE it locks whatever rows PADRAO has, and the lock falls with the commit or
// rollback; the numbering must therefore finish in this same transaction.
const DefinicaoConsulta QTravaPadraoNFe{
    .nome = "QTravaPadraoNFe",
    .selecao = "SELECT CODIGO, ULTIMANFEGERADA, CGC, INSCRICAOESTADUAL, RAZAOSOCIAL, NOME, TELEFONE, CEP, ENDERECO, "
               "NUMERO, COMPLEMENTO, BAIRRO, CODIGOMUNICIPIO, CIDADE, ESTADO, NUMEROSERIECERTIFICADO FROM PADRAO "
               "WITH LOCK",
    .leitura = Leitura::Gravacao};

// MAX over no rows is NULL, hence the COALESCE. All series count together, and a refused note
// leaves the maximum because its number returns to 0: with 101 and 102 given and 102 refused, this
// answers 101.
const DefinicaoConsulta QMaioresNFe{
    .nome = "QMaioresNFe",
    .selecao = "SELECT COALESCE(MAX(NUMERONOTAFISCAL), 0) AS NUMERO, COALESCE(MAX(LOTENFE), 0) AS LOTE "
               "FROM NOTASENTRADASESAIDAS WHERE NFE = 'Y'",
    .leitura = Leitura::Gravacao};

// NULL and 0 both count as not numbered, so a note awaiting its result is not taken again. The
// LEFT JOIN keeps a note whose invoice type no longer exists, with DESCRICAOTIPO null.
const DefinicaoConsulta QNotasMarcadasNFe{
    .nome = "QNotasMarcadasNFe",
    .selecao = "SELECT N.SEQUENCIAL, N.DATA, N.DATAEMISSAO, N.CPFCNPJ, N.INSCRICAOESTADUAL, N.ESTADO, N.NOME, "
               "N.ENDERECO, N.ENDER_NUMERO, N.ENDER_COMPLEMENTO, N.BAIRRO, N.CIDADE, N.CODCIDADEIBGE, N.CEP, "
               "N.TELEFONE, N.EMAIL, N.NATUREZA, N.TIPOVENDA, N.SERIENOTAFISCAL, N.BASECALCULOICMSNOTA, "
               "N.VALORICMSNOTA, N.SEGUROSNOTA, N.FRETENOTA, N.OUTROSNOTA, N.TOTALGERALNOTA, N.TIPOFRETE, "
               "N.INFORMACOESADICIONAIS, N.ENQUADRAMENTONFE, N.FINALIDADENFE, T.DESCRICAO AS DESCRICAOTIPO "
               "FROM NOTASENTRADASESAIDAS N LEFT JOIN CONFIGURACAONOTASFISCAIS T ON T.CODIGO = N.CONFIGURACAONOTA",
    .where = {"WHERE COALESCE(N.NFE, 'N') = 'Y' AND N.STATUSNFE = 'G' AND N.ENVIAR = 'Y'",
              "AND COALESCE(N.NUMERONOTAFISCAL, 0) = 0"},
    .ordem = "ORDER BY N.DATA, N.SEQUENCIAL",
    .leitura = Leitura::Gravacao};

const DefinicaoConsulta QItensEnvioNFe{
    .nome = "QItensEnvioNFe",
    .selecao = "SELECT SEQUENCIAL, ITEM, CODIGOPRODUTO, PRODUTO, LOTE, LOTE_FAB, LOTE_VAL, QUANTIDADE, UNIDADE, "
               "PRECOCUSTO, SUBTOTAL, DESCONTO, TOTAL, ALIQUOTA, BASECALCULO, BC, ICMS, CFOP, CST, NCM, SEGURO, "
               "FRETE, OUTROS FROM ITENSENTRADASESAIDAS",
    .where = {"WHERE SEQNOTAFISCAL = :SEQNOTAFISCAL"},
    .ordem = "ORDER BY ITEM, SEQUENCIAL",
    .leitura = Leitura::Gravacao};

// Clearing RECIBO matters: QDevolveNFe takes a null receipt as the mark of a batch that never
// left, and a leftover one would hold the number back.
const DefinicaoConsulta QNumeraNFe{
    .nome = "QNumeraNFe",
    .selecao = "UPDATE NOTASENTRADASESAIDAS SET NUMERONOTAFISCAL = :NUMERO, XMLNFE = :XML, CHAVENFE = :CHAVE, "
               "LOTENFE = :LOTE, RECIBO = NULL, PROTOCOLO = NULL WHERE SEQUENCIAL = :SEQUENCIAL AND STATUSNFE = 'G' "
               "AND COALESCE(NUMERONOTAFISCAL, 0) = 0",
    .leitura = Leitura::Gravacao};

const DefinicaoConsulta QUltimaNFe{
    .nome = "QUltimaNFe",
    .selecao = "UPDATE PADRAO SET ULTIMANFEGERADA = :NUMERO",
    .leitura = Leitura::Gravacao};

// Notes of the batch that already reached 'E' are left alone: in a batch of three with two
// authorised, one row changes.
const DefinicaoConsulta QReciboNFe{
    .nome = "QReciboNFe",
    .selecao = "UPDATE NOTASENTRADASESAIDAS SET RECIBO = :RECIBO WHERE NFE = 'Y' AND STATUSNFE = 'G' "
               "AND LOTENFE = :LOTE AND NUMERONOTAFISCAL > 0",
    .leitura = Leitura::Gravacao};

// The status condition keeps the first result: a second run for the same key finds 'E' and
// overwrites neither protocol nor document.
const DefinicaoConsulta QAutorizaNFe{
    .nome = "QAutorizaNFe",
    .selecao = "UPDATE NOTASENTRADASESAIDAS SET STATUSNFE = 'E', PROTOCOLO = :PROTOCOLO, XMLNFE = :XML "
               "WHERE CHAVENFE = :CHAVE AND NFE = 'Y' AND STATUSNFE = 'G' AND NUMERONOTAFISCAL > 0",
    .leitura = Leitura::Gravacao};

// The status stays 'G' and ENVIAR is untouched, so a note still ticked is picked up again by
// QNotasMarcadasNFe.
const DefinicaoConsulta QRecusaNFe{
    .nome = "QRecusaNFe",
    .selecao = "UPDATE NOTASENTRADASESAIDAS SET NUMERONOTAFISCAL = 0, XMLNFE = NULL, CHAVENFE = NULL, LOTENFE = NULL, "
               "RECIBO = NULL, PROTOCOLO = NULL WHERE CHAVENFE = :CHAVE AND NFE = 'Y' AND STATUSNFE = 'G'",
    .leitura = Leitura::Gravacao};

const DefinicaoConsulta QPendentesNFe{
    .nome = "QPendentesNFe",
    .selecao = "SELECT SEQUENCIAL, NUMERONOTAFISCAL, CHAVENFE, LOTENFE, RECIBO, XMLNFE, NOME, EMAIL "
               "FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE COALESCE(NFE, 'N') = 'Y' AND STATUSNFE = 'G' AND NUMERONOTAFISCAL > 0"},
    .ordem = "ORDER BY LOTENFE, NUMERONOTAFISCAL",
    .leitura = Leitura::Gravacao};

// A batch with a receipt is not touched, since its notes may yet be authorised under their
// numbers. PADRAO.ULTIMANFEGERADA is not lowered here.
const DefinicaoConsulta QDevolveNFe{
    .nome = "QDevolveNFe",
    .selecao = "UPDATE NOTASENTRADASESAIDAS SET NUMERONOTAFISCAL = 0, XMLNFE = NULL, CHAVENFE = NULL, LOTENFE = NULL "
               "WHERE NFE = 'Y' AND STATUSNFE = 'G' AND LOTENFE = :LOTE AND RECIBO IS NULL",
    .leitura = Leitura::Gravacao};

// The condition on the number protects notes already numbered, whose document may have been sent.
const DefinicaoConsulta QApagaNFe{
    .nome = "QApagaNFe",
    .selecao = "DELETE FROM NOTASENTRADASESAIDAS WHERE ENVIAR = 'Y' AND NUMERONOTAFISCAL = 0 AND NFE = 'Y' "
               "AND STATUSNFE = 'G'",
    .leitura = Leitura::Gravacao};

// Numbered notes awaiting a result are listed too. The table and key serve the posting of ENVIAR
// to the right row.
const DefinicaoConsulta TBNotasEnvioNFe{
    .nome = "TBNotas",
    .selecao = "SELECT SEQUENCIAL, DATA, CPFCNPJ, NOME, TOTALGERALNOTA, NUMERONOTAFISCAL, LOTENFE, PROTOCOLO, RECIBO, "
               "CHAVENFE, XMLNFE, EMAIL, ENVIAR FROM NOTASENTRADASESAIDAS",
    .where = {"WHERE COALESCE(NFE, 'N') = 'Y' AND STATUSNFE = 'G'"},
    .ordem = "ORDER BY DATA, SEQUENCIAL",
    .tabela = "NOTASENTRADASESAIDAS",
    .chave = {"SEQUENCIAL"}};

// Counts ticked notes whether numbered or not, so it can exceed what QNotasMarcadasNFe returns:
// five ticked with two already numbered give 5 here and 3 there.
const DefinicaoConsulta QNotasSelecionadasNFe{
    .nome = "QNotasSelecionadasNFe",
    .selecao = "SELECT COALESCE(COUNT(*), 0) AS QUANTIDADE FROM NOTASENTRADASESAIDAS WHERE COALESCE(NFE, 'N') = 'Y' "
               "AND STATUSNFE = 'G' AND ENVIAR = 'Y'"};

} // namespace dolvero::retaguarda::consultas
