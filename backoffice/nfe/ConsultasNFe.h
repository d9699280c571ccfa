#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the NF-e windows (ConsultasNFe.cpp), each with the names of
// its columns. The NF-e entry form keeps its items in the terminal's work
// rows, the datasets of the invoice forms (TBAuxCadNota, TBAuxNota of
// ConsultasNotasFiscais.h).
namespace dolvero::retaguarda {

namespace consultas {

// The customers by code: the code equal to the text or the name starting
// with it, in any case (:NOME).
extern const DefinicaoConsulta TBClientesNFe;

// The product list of the NF-e: code, name with presentation, laboratory,
// subclass ('Nenhuma' when none), the cost of a package (PRECOCUSTO x
// FRACIONAMENTO to the cent, the unit's cost when the fraction is null or
// 0), the sale price, the term and cash prices (the promotional ones unless
// null or 0), the tax class, rate and base reduction, the unit ('UN' when
// none), the NCM, the subclass's ALTERAPRECOENTRADA as ALTERARPRECO ('N'
// when none) and the percentages of insurance, freight and other costs.
// Found by code or auxiliary code equal to the text, or by the name starting
// with it in any case; :PRODUTO.
extern const DefinicaoConsulta TBProdutosNFe;

// The invoice types the shop issues (EMISSOR 'P'), by description.
extern const DefinicaoConsulta TBTipoNotaNFe;

// The type an NF-e takes when the shop issues none: "NOTA FISCAL DE VENDA AO
// CONSUMIDOR", an exit of the shop's own that moves the stock, at the sale
// price, the price editable, CFOP 5102/6102 and, for tax substitution,
// 5405/6404.
extern const DefinicaoConsulta QTipoNotaPadrao;

// The sums of the terminal's work rows (:CAIXA): the items' totals,
// discounts, ICMS bases and values, insurance, freight and other costs; a
// sum of nothing is 0.
extern const DefinicaoConsulta TBCalculaValores;

// One municipality by its IBGE code (:ID).
extern const DefinicaoConsulta TBPesqIBGE;

// The municipalities whose name starts with the text, in any case, by name
// (:NOME).
extern const DefinicaoConsulta TBIBGE;

// The NF-e generated and not yet sent (NFE 'Y', STATUSNFE 'G') whose name or
// document starts with the text (:NOME), by date, with every column an
// alteration loads.
extern const DefinicaoConsulta TBNotasNFe;

// The items of an invoice (:SEQNOTAFISCAL), by item, the tax class written
// out ('F' "Substituição Tributária", 'I' "Isenta", 'N' "Não Tributada",
// 'T' "Base de Cálculo Integral").
extern const DefinicaoConsulta TBItensNotasNFe;

// The invoice being altered (:SEQUENCIAL), its row held by the alteration's
// transaction until it ends (WITH LOCK): its NF-e flag, state and number.
extern const DefinicaoConsulta QNotaAlterada;

// Deletes the invoice being altered (:SEQUENCIAL); its items and their stock
// go with it (the invoice's deletion triggers).
extern const DefinicaoConsulta QExcluiNotaAlterada;

// The NF-e sent or cancelled (NFE 'Y', STATUSNFE 'E' or 'C'), by date, the
// state written out ('Enviada', 'Cancelada'): what the maintenance lists and
// acts on. Its filter adds the period (:DATAINICIAL, :DATAFINAL) or the
// number (:NUMERO) to the two lines of the WHERE (WhereNotasEnviadasNFe).
extern const DefinicaoConsulta TBNotasEnviadasNFe;
extern const QStringList WhereNotasEnviadasNFe;

// The stored XML and the NF-e state of one invoice (:SEQUENCIAL), read
// afresh.
extern const DefinicaoConsulta QXmlNotaNFe;

// Records an accepted cancellation on the invoice (:SEQUENCIAL) still sent:
// STATUSNFE 'C', CANCELADO 'Y' (the stock comes back by the invoice's
// trigger), the event's protocol (:PROTOCOLOCANCELAMENTO) and the event with
// its registration (:XMLCANCELAMENTO); nothing else of the row.
extern const DefinicaoConsulta QCancelaNotaNFe;

// Every query above that a window opens (not the statements, nor the
// alteration's lock).
const std::vector<const DefinicaoConsulta *> &nfe();

} // namespace consultas

namespace colunas {

namespace TBClientesNFe {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Endereco{u"ENDERECORESIDENCIAL"};
inline constexpr Coluna Bairro{u"BAIRRORESIDENCIAL"};
inline constexpr Coluna Cidade{u"CIDADERESIDENCIAL"};
inline constexpr Coluna Estado{u"ESTADORESIDENCIAL"};
inline constexpr Coluna CEP{u"CEPRESIDENCIAL"};
inline constexpr Coluna CIC{u"CIC"};
inline constexpr Coluna RG{u"RG"};
inline constexpr Coluna Telefone{u"TELEFONERESIDENCIAL"};
inline constexpr Coluna Email{u"EMAIL"};
} // namespace TBClientesNFe

namespace TBProdutosNFe {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Laboratorio{u"LABORATORIO"};
inline constexpr Coluna Subsecao{u"SUBSECAO"};
inline constexpr Coluna PrecoCusto{u"PRECOCUSTO"};
inline constexpr Coluna PrecoVenda{u"PRECOVENDA"};
inline constexpr Coluna PrecoPrazo{u"PRECOPRAZO"};
inline constexpr Coluna PrecoVista{u"PRECOVISTA"};
inline constexpr Coluna Tributacao{u"TRIBUTACAO"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna BaseCalculo{u"BASECALCULO"};
inline constexpr Coluna Unidade{u"UNIDADE"};
inline constexpr Coluna NCM{u"NCM"};
inline constexpr Coluna AlterarPreco{u"ALTERARPRECO"};
inline constexpr Coluna Seguro{u"SEGURO"};
inline constexpr Coluna Frete{u"FRETE"};
inline constexpr Coluna Outros{u"OUTROS"};
} // namespace TBProdutosNFe

namespace TBCalculaValores {
inline constexpr Coluna TotalProdutos{u"TOTALPRODUTOS"};
inline constexpr Coluna TotalDescontos{u"TOTALDESCONTOS"};
inline constexpr Coluna TotalBaseCalculo{u"TOTALBASECALCULO"};
inline constexpr Coluna TotalICMS{u"TOTALICMS"};
inline constexpr Coluna TotalSeguro{u"TOTALSEGURO"};
inline constexpr Coluna TotalFrete{u"TOTALFRETE"};
inline constexpr Coluna TotalOutros{u"TOTALOUTROS"};
} // namespace TBCalculaValores

namespace TBNotasEnviadasNFe {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna TotalGeralNota{u"TOTALGERALNOTA"};
inline constexpr Coluna LoteNFe{u"LOTENFE"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
inline constexpr Coluna StatusNFe{u"STATUSNFE"};
inline constexpr Coluna ChaveNFe{u"CHAVENFE"};
inline constexpr Coluna Protocolo{u"PROTOCOLO"};
inline constexpr Coluna Recibo{u"RECIBO"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna Email{u"EMAIL"};
inline constexpr Coluna DataInicial{u"DATAINICIAL"}; // parameters of the filter
inline constexpr Coluna DataFinal{u"DATAFINAL"};
inline constexpr Coluna Numero{u"NUMERO"};
} // namespace TBNotasEnviadasNFe

namespace QXmlNotaNFe {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna XmlNFe{u"XMLNFE"};
inline constexpr Coluna StatusNFe{u"STATUSNFE"};
inline constexpr Coluna ChaveNFe{u"CHAVENFE"};
inline constexpr Coluna Protocolo{u"PROTOCOLO"};
} // namespace QXmlNotaNFe

namespace QCancelaNotaNFe {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna ProtocoloCancelamento{u"PROTOCOLOCANCELAMENTO"};
inline constexpr Coluna XmlCancelamento{u"XMLCANCELAMENTO"};
} // namespace QCancelaNotaNFe

namespace TBIBGE {
inline constexpr Coluna Id{u"ID"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna IdUF{u"IDUF"};
} // namespace TBIBGE

namespace TBNotasNFe {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna EnderNumero{u"ENDER_NUMERO"};
inline constexpr Coluna EnderComplemento{u"ENDER_COMPLEMENTO"};
inline constexpr Coluna Bairro{u"BAIRRO"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna CodCidadeIBGE{u"CODCIDADEIBGE"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna CEP{u"CEP"};
inline constexpr Coluna Telefone{u"TELEFONE"};
inline constexpr Coluna Email{u"EMAIL"};
inline constexpr Coluna ConfiguracaoNota{u"CONFIGURACAONOTA"};
inline constexpr Coluna TipoVenda{u"TIPOVENDA"};
inline constexpr Coluna SerieNotaFiscal{u"SERIENOTAFISCAL"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
inline constexpr Coluna TotalProdutosNota{u"TOTALPRODUTOSNOTA"};
inline constexpr Coluna DescontoNota{u"DESCONTONOTA"};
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
} // namespace TBNotasNFe

namespace TBItensNotasNFe {
inline constexpr Coluna SeqNotaFiscal{u"SEQNOTAFISCAL"};
inline constexpr Coluna Item{u"ITEM"};
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna Unidade{u"UNIDADE"};
inline constexpr Coluna PrecoCusto{u"PRECOCUSTO"};
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna Total{u"TOTAL"};
inline constexpr Coluna Tributacao{u"TRIBUTACAO"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna BaseCalculo{u"BASECALCULO"};
inline constexpr Coluna BC{u"BC"};
inline constexpr Coluna ICMS{u"ICMS"};
inline constexpr Coluna CST{u"CST"};
inline constexpr Coluna NCM{u"NCM"};
inline constexpr Coluna Lote{u"LOTE"};
inline constexpr Coluna LoteFab{u"LOTE_FAB"};
inline constexpr Coluna LoteVal{u"LOTE_VAL"};
inline constexpr Coluna Seguro{u"SEGURO"};
inline constexpr Coluna Frete{u"FRETE"};
inline constexpr Coluna Outros{u"OUTROS"};
} // namespace TBItensNotasNFe

namespace QNotaAlterada {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna NFe{u"NFE"};
inline constexpr Coluna StatusNFe{u"STATUSNFE"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
} // namespace QNotaAlterada

} // namespace colunas

} // namespace dolvero::retaguarda
