#pragma once

#include "common/dados/DefinicaoConsulta.h"

// The statements of the NF-e sending (ConsultasEnvioNFe.cpp), each run in
// the sending's own transactions.
namespace dolvero::retaguarda {

namespace consultas {

// The company's row held until the transaction ends (WITH LOCK): who numbers
// NF-e waits here for whoever numbers at the same time. Its issuer columns
// and the last number given.
extern const DefinicaoConsulta QTravaPadraoNFe;
// The highest number and batch of the NF-e rows (0 when none).
extern const DefinicaoConsulta QMaioresNFe;
// The generated notes ticked and not numbered, by date, with the description
// of their invoice type (DESCRICAOTIPO).
extern const DefinicaoConsulta QNotasMarcadasNFe;
// The items of a note (:SEQNOTAFISCAL) by item.
extern const DefinicaoConsulta QItensEnvioNFe;
// Numbers a generated note not yet numbered (:SEQUENCIAL): :NUMERO, the
// signed :XML, :CHAVE, :LOTE.
extern const DefinicaoConsulta QNumeraNFe;
// PADRAO.ULTIMANFEGERADA = :NUMERO.
extern const DefinicaoConsulta QUltimaNFe;
// The receipt of a batch (:LOTE, :RECIBO) on its notes still without result.
extern const DefinicaoConsulta QReciboNFe;
// An authorised note by key (:CHAVE): 'E' with its :PROTOCOLO and the
// authorised document (:XML).
extern const DefinicaoConsulta QAutorizaNFe;
// A refused note by key (:CHAVE): generated again, number 0, no document,
// key, batch, receipt nor protocol.
extern const DefinicaoConsulta QRecusaNFe;
// The numbered generated notes without result, by batch and number.
extern const DefinicaoConsulta QPendentesNFe;
// The numbers of a batch that never left (:LOTE) given back: its notes
// without receipt unnumbered.
extern const DefinicaoConsulta QDevolveNFe;
// Deletes the ticked generated notes without number.
extern const DefinicaoConsulta QApagaNFe;
// The generated notes of the sending form, by date; ENVIAR is posted at
// each tick.
extern const DefinicaoConsulta TBNotasEnvioNFe;
// How many generated notes are ticked (QUANTIDADE).
extern const DefinicaoConsulta QNotasSelecionadasNFe;

} // namespace consultas

namespace colunas {

namespace QTravaPadraoNFe {
inline constexpr Coluna UltimaNFeGerada{u"ULTIMANFEGERADA"};
inline constexpr Coluna CGC{u"CGC"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna RazaoSocial{u"RAZAOSOCIAL"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Telefone{u"TELEFONE"};
inline constexpr Coluna CEP{u"CEP"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna Numero{u"NUMERO"};
inline constexpr Coluna Complemento{u"COMPLEMENTO"};
inline constexpr Coluna Bairro{u"BAIRRO"};
inline constexpr Coluna CodigoMunicipio{u"CODIGOMUNICIPIO"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna NumeroSerieCertificado{u"NUMEROSERIECERTIFICADO"};
} // namespace QTravaPadraoNFe

namespace QMaioresNFe {
inline constexpr Coluna Numero{u"NUMERO"};
inline constexpr Coluna Lote{u"LOTE"};
} // namespace QMaioresNFe

namespace QNotasMarcadasNFe {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna DataEmissao{u"DATAEMISSAO"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna EnderNumero{u"ENDER_NUMERO"};
inline constexpr Coluna EnderComplemento{u"ENDER_COMPLEMENTO"};
inline constexpr Coluna Bairro{u"BAIRRO"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna CodCidadeIBGE{u"CODCIDADEIBGE"};
inline constexpr Coluna CEP{u"CEP"};
inline constexpr Coluna Telefone{u"TELEFONE"};
inline constexpr Coluna Email{u"EMAIL"};
inline constexpr Coluna Natureza{u"NATUREZA"};
inline constexpr Coluna TipoVenda{u"TIPOVENDA"};
inline constexpr Coluna SerieNotaFiscal{u"SERIENOTAFISCAL"};
inline constexpr Coluna BaseCalculoICMSNota{u"BASECALCULOICMSNOTA"};
inline constexpr Coluna ValorICMSNota{u"VALORICMSNOTA"};
inline constexpr Coluna SegurosNota{u"SEGUROSNOTA"};
inline constexpr Coluna FreteNota{u"FRETENOTA"};
inline constexpr Coluna OutrosNota{u"OUTROSNOTA"};
inline constexpr Coluna TotalGeralNota{u"TOTALGERALNOTA"};
inline constexpr Coluna TipoFrete{u"TIPOFRETE"};
inline constexpr Coluna InformacoesAdicionais{u"INFORMACOESADICIONAIS"};
inline constexpr Coluna EnquadramentoNFe{u"ENQUADRAMENTONFE"};
inline constexpr Coluna FinalidadeNFe{u"FINALIDADENFE"};
inline constexpr Coluna DescricaoTipo{u"DESCRICAOTIPO"};
} // namespace QNotasMarcadasNFe

namespace QItensEnvioNFe {
inline constexpr Coluna Item{u"ITEM"};
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Lote{u"LOTE"};
inline constexpr Coluna LoteFab{u"LOTE_FAB"};
inline constexpr Coluna LoteVal{u"LOTE_VAL"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna Unidade{u"UNIDADE"};
inline constexpr Coluna PrecoCusto{u"PRECOCUSTO"};
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna Total{u"TOTAL"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna BaseCalculo{u"BASECALCULO"};
inline constexpr Coluna BC{u"BC"};
inline constexpr Coluna ICMS{u"ICMS"};
inline constexpr Coluna CFOP{u"CFOP"};
inline constexpr Coluna CST{u"CST"};
inline constexpr Coluna NCM{u"NCM"};
inline constexpr Coluna Seguro{u"SEGURO"};
inline constexpr Coluna Frete{u"FRETE"};
inline constexpr Coluna Outros{u"OUTROS"};
} // namespace QItensEnvioNFe

namespace TBNotasEnvioNFe {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna TotalGeralNota{u"TOTALGERALNOTA"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
inline constexpr Coluna XmlNFe{u"XMLNFE"};
inline constexpr Coluna Enviar{u"ENVIAR"};
} // namespace TBNotasEnvioNFe

namespace QPendentesNFe {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
inline constexpr Coluna ChaveNFe{u"CHAVENFE"};
inline constexpr Coluna LoteNFe{u"LOTENFE"};
inline constexpr Coluna Recibo{u"RECIBO"};
inline constexpr Coluna XmlNFe{u"XMLNFE"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Email{u"EMAIL"};
} // namespace QPendentesNFe

} // namespace colunas

} // namespace dolvero::retaguarda
