#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the invoice forms and of the ANVISA validations
// (ConsultasNotasFiscais.cpp), each with the names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

extern const DefinicaoConsulta TBConfigNota;        // CONFIGURACAONOTASFISCAIS; search DESCRICAO
extern const DefinicaoConsulta QCFOP;               // CFOP by CFNOME, read only; search NOME
extern const DefinicaoConsulta TBAuxCadNota;        // AUXCADASTRANOTA; :CAIXA
extern const DefinicaoConsulta TBAuxNota;           // AUXDADOSNOTA; :CAIXA
extern const DefinicaoConsulta TBAltNota;           // NOTASENTRADASESAIDAS; :DATAINICIAL, :DATAFINAL
extern const DefinicaoConsulta TBValidacao;         // VALIDACAOANVISA, by DATA, HORA

// The invoice types, read only, by description (the type list of the
// invoice form).
extern const DefinicaoConsulta TBTipoNota;

// The product list of the invoice form: code, name with presentation,
// laboratory, subclass ('Nenhuma' when none), fraction, the cost of a
// package (PRECOCUSTO x FRACIONAMENTO to the cent, the unit's cost when the
// fraction is null or 0), the sale price, the term and cash prices (the
// promotional ones unless null or 0), the tax class, rate and reduction,
// the unit ('UN' when none) and the subclass's ALTERAPRECOENTRADA as
// ALTERARPRECO ('N' when none). Found by code or auxiliary code equal to
// the text, or by the name starting with it in any case; :PRODUTO.
extern const DefinicaoConsulta TBProdutosNota;

// One product by its code (:CODIGO): its name with presentation, fraction,
// unit cost and the subclass's ALTERAPRECOENTRADA as ALTERARPRECO ('N'
// when none). The item rule and the XML import read it.
extern const DefinicaoConsulta TBPesqProdutos;

// A registered invoice of a document and number, compared as integers
// (:CPFCNPJ, :NUMERONOTAFISCAL), other than the one of :SEQUENCIAL (NULL:
// any).
extern const DefinicaoConsulta TBVerificaNota;

// The terminal's work rows not yet identified or not confirmed (:CAIXA).
extern const DefinicaoConsulta TBVerificaIdentificado;

// The sums of the terminal's work rows (:CAIXA): ICMS base and value of the
// taxed items (BASEICMS, VALORICMS), the same of the tax-substitution items
// (BASEICMSST, VALORICMSST), the IPI (IPI) and the items' totals (PRODUTOS);
// a sum of nothing is 0.
extern const DefinicaoConsulta TBTotaisNota;

// One row per item of a registered invoice of a document and number
// (:CNPJ, :NUMERONOTA), for its printout.
extern const DefinicaoConsulta QImpressaoNota;

// The suppliers and the customers for the invoice's party, with one shape
// of columns: CODIGO, NOME, CIC, RG, ESTADORESIDENCIAL; the code starting
// with the text or the name containing it (:NOME).
extern const DefinicaoConsulta QPesqFornecedores;
extern const DefinicaoConsulta QPesqClientes;

// What the terminal's work rows hold (:CAIXA): the count of items (ITENS)
// and of header rows (CABECALHOS), and the first header row's number and
// party (NUMERONOTAFISCAL, NOME).
extern const DefinicaoConsulta TBTrabalhoTerminal;

// EXECUTE PROCEDURE PROC_CADASTRANOTA with its 43 parameters by name.
extern const DefinicaoConsulta ProcCadastraNota;

// Every definition above.
const std::vector<const DefinicaoConsulta *> &notasFiscais();

} // namespace consultas

namespace colunas {

namespace TBConfigNota {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Descricao{u"DESCRICAO"};
inline constexpr Coluna Natureza{u"NATUREZA"};
inline constexpr Coluna Emissor{u"EMISSOR"};
inline constexpr Coluna AlterarEstoque{u"ALTERARESTOQUE"};
inline constexpr Coluna TipoPreco{u"TIPOPRECO"};
inline constexpr Coluna PermitirAlteracaoPreco{u"PERMITIRALTERACAOPRECO"};
inline constexpr Coluna CFOPMesmoEstado{u"CFOPMESMOESTADO"};
inline constexpr Coluna CFOPOutroEstado{u"CFOPOUTROESTADO"};
inline constexpr Coluna CFOPSTMesmoEstado{u"CFOPSTMESMOESTADO"};
inline constexpr Coluna CFOPSTOutroEstado{u"CFOPSTOUTROESTADO"};
} // namespace TBConfigNota

namespace QCFOP {
inline constexpr Coluna Codigo{u"CFCOD"};
inline constexpr Coluna Descricao{u"CFNOME"};
inline constexpr Coluna Nota{u"CFNOTA"};
} // namespace QCFOP

namespace TBAuxCadNota {
inline constexpr Coluna Caixa{u"CAIXA"};
inline constexpr Coluna Item{u"ITEM"};
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna Fracionamento{u"FRACIONAMENTO"};
inline constexpr Coluna Saldo{u"SALDO"};
inline constexpr Coluna Unidade{u"UNIDADE"};
inline constexpr Coluna Checado{u"CHECADO"};
inline constexpr Coluna ValorUnitario{u"VALORUNITARIO"};
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna Total{u"TOTAL"};
inline constexpr Coluna Identificado{u"IDENTIFICADO"};
inline constexpr Coluna Tributacao{u"TRIBUTACAO"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna BaseCalculo{u"BASECALCULO"};
inline constexpr Coluna IPI{u"IPI"};
inline constexpr Coluna CST{u"CST"};
inline constexpr Coluna NCM{u"NCM"};
inline constexpr Coluna AlterarPreco{u"ALTERARPRECO"};
inline constexpr Coluna BC{u"BC"};
inline constexpr Coluna ICMS{u"ICMS"};
inline constexpr Coluna Lote{u"LOTE"};
inline constexpr Coluna LoteFab{u"LOTE_FAB"};
inline constexpr Coluna LoteVal{u"LOTE_VAL"};
inline constexpr Coluna Seguro{u"SEGURO"};
inline constexpr Coluna Frete{u"FRETE"};
inline constexpr Coluna Outros{u"OUTROS"};
} // namespace TBAuxCadNota

namespace TBAuxNota {
inline constexpr Coluna Caixa{u"CAIXA"};
inline constexpr Coluna Item{u"ITEM"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna DataEmissao{u"DATAEMISSAO"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna ConfiguracaoNota{u"CONFIGURACAONOTA"};
inline constexpr Coluna ModeloNotaFiscal{u"MODELONOTAFISCAL"};
inline constexpr Coluna SerieNotaFiscal{u"SERIENOTAFISCAL"};
inline constexpr Coluna SubserieNotaFiscal{u"SUBSERIENOTAFISCAL"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
inline constexpr Coluna TotalProdutosNota{u"TOTALPRODUTOSNOTA"};
inline constexpr Coluna DescontoNota{u"DESCONTONOTA"};
inline constexpr Coluna ValorIPINota{u"VALORIPINOTA"};
inline constexpr Coluna BaseCalculoICMSNota{u"BASECALCULOICMSNOTA"};
inline constexpr Coluna ValorICMSNota{u"VALORICMSNOTA"};
inline constexpr Coluna BaseCalculoICMSSTNota{u"BASECALCULOICMSSTNOTA"};
inline constexpr Coluna ValorICMSSTNota{u"VALORICMSSTNOTA"};
inline constexpr Coluna SegurosNota{u"SEGUROSNOTA"};
inline constexpr Coluna FreteNota{u"FRETENOTA"};
inline constexpr Coluna OutrosNota{u"OUTROSNOTA"};
inline constexpr Coluna TotalGeralNota{u"TOTALGERALNOTA"};
inline constexpr Coluna Ressarcimento{u"RESSARCIMENTO"};
inline constexpr Coluna Complemento{u"COMPLEMENTO"};
} // namespace TBAuxNota

namespace TBAltNota {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna DataEmissao{u"DATAEMISSAO"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna ConfiguracaoNota{u"CONFIGURACAONOTA"};
inline constexpr Coluna Natureza{u"NATUREZA"};
inline constexpr Coluna Emissao{u"EMISSAO"};
inline constexpr Coluna ModeloNotaFiscal{u"MODELONOTAFISCAL"};
inline constexpr Coluna SerieNotaFiscal{u"SERIENOTAFISCAL"};
inline constexpr Coluna SubserieNotaFiscal{u"SUBSERIENOTAFISCAL"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
inline constexpr Coluna TotalProdutosNota{u"TOTALPRODUTOSNOTA"};
inline constexpr Coluna DescontoNota{u"DESCONTONOTA"};
inline constexpr Coluna ValorIPINota{u"VALORIPINOTA"};
inline constexpr Coluna BaseCalculoICMSNota{u"BASECALCULOICMSNOTA"};
inline constexpr Coluna ValorICMSNota{u"VALORICMSNOTA"};
inline constexpr Coluna BaseCalculoICMSSTNota{u"BASECALCULOICMSSTNOTA"};
inline constexpr Coluna ValorICMSSTNota{u"VALORICMSSTNOTA"};
inline constexpr Coluna SegurosNota{u"SEGUROSNOTA"};
inline constexpr Coluna FreteNota{u"FRETENOTA"};
inline constexpr Coluna OutrosNota{u"OUTROSNOTA"};
inline constexpr Coluna TotalGeralNota{u"TOTALGERALNOTA"};
inline constexpr Coluna TipoFrete{u"TIPOFRETE"};
inline constexpr Coluna ChaveNFE{u"CHAVENFE"};
inline constexpr Coluna CodigoOperador{u"CODIGOOPERADOR"};
inline constexpr Coluna Cancelado{u"CANCELADO"};
inline constexpr Coluna Ressarcimento{u"RESSARCIMENTO"};
inline constexpr Coluna Complemento{u"COMPLEMENTO"};
} // namespace TBAltNota

namespace TBTrabalhoTerminal {
inline constexpr Coluna Itens{u"ITENS"};
inline constexpr Coluna Cabecalhos{u"CABECALHOS"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace TBTrabalhoTerminal

namespace TBValidacao {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Hora{u"HORA"};
inline constexpr Coluna InicioPeriodo{u"INICIOPERIODO"};
inline constexpr Coluna FinalPeriodo{u"FINALPERIODO"};
inline constexpr Coluna Aceito{u"ACEITO"};
inline constexpr Coluna SequencialEntrada{u"SEQUENCIALENTRADA"};
inline constexpr Coluna SequencialSaida{u"SEQUENCIALSAIDA"};
inline constexpr Coluna SequencialPerda{u"SEQUENCIALPERDA"};
inline constexpr Coluna SequencialTransferencia{u"SEQUENCIALTRANSFERENCIA"};
inline constexpr Coluna Hash{u"HASH"};
} // namespace TBValidacao

} // namespace colunas

} // namespace dolvero::retaguarda
