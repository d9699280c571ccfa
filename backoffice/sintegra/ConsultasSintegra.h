#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the Sintegra file (ConsultasSintegra.cpp), one per record
// type, each with the names of its columns. They only read: the file is
// made of what the database holds, and making it changes nothing.
//
// An invoice of the period is one whose DATA lies between :DATAINICIAL and
// :DATAFINAL, but an NF-e never sent (STATUSNFE 'G', generated: it has no
// number the tax authority knows), which no record reports. A query whose
// rows move a gauge (all but 60A, 60D and 60I) tells on every row how many
// rows it has (LINHAS).
namespace dolvero::retaguarda {

namespace consultas {

// The company (PADRAO): CGC, INSCRICAOESTADUAL, RAZAOSOCIAL, CIDADE, ESTADO,
// FAX, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, CONTATO, TELEFONE.
extern const DefinicaoConsulta TBEmpresaSintegra;

// Type 50: the invoices of the period but model "02", by DATA and
// SEQUENCIAL, one row per (CFOP, rate) group of their items: the taxed
// ('T') groups, then the exempt or untaxed ('I', 'N') groups, then the tax
// substitution ('F') groups, each kind by CFOP and rate. A 'T' group gives
// its ICMS base (per item BC, or the value after the invoice discount less
// the item's base reduction) and the ICMS of its rate; an 'I'/'N' group its
// value as exempt; an 'F' group its value as "other". Groups of 'I', 'N' or
// 'F' items worth nothing are left out. The last row of an invoice also
// adds to its "other" the invoice's total less everything its rows counted,
// so that an invoice's rows add up to its total (TOTALIZACAO = base +
// exempt + other). ALIQUOTA is the group's rate on 'T' rows, 0 on the
// others. CANCELADA 'S' or 'N'. :DATAINICIAL, :DATAFINAL.
extern const DefinicaoConsulta TBRegistro50;

// Type 53: the invoices of the period with ICMS ST (VALORICMSSTNOTA not 0)
// and an 'F' item, by DATA and SEQUENCIAL: the CFOP of the first 'F' item,
// the accessory expenses (insurance + freight + other) and SITUACAO 'S' or
// 'N'. :DATAINICIAL, :DATAFINAL.
extern const DefinicaoConsulta TBRegistro53;

// Type 54: the items of the invoices of type 50, by DATA, SEQUENCIAL and
// ITEM, then per invoice the charges as items without product (CFOP of its
// last item): 991 the freight, 992 the insurance, 999 other charges + ICMS
// ST (when any of other charges, ICMS ST, reimbursement or complement is
// not 0), each in DESCONTO. :DATAINICIAL, :DATAFINAL.
extern const DefinicaoConsulta TBRegistro54;

// Type 60M: the Z-reductions of the period that have totalizers (R2 with R3
// rows of its printer and counter), by DATAMOVIMENTO and printer, with the
// printer's NUMEROCAIXA (R1) and the gross sale as the sum of the
// totalizers but 'AT' and 'OPNF'. :DATAINICIAL, :DATAFINAL.
extern const DefinicaoConsulta TBRegistro60M;

// Type 60A: the totalizers of a day and printer (:DATAMOVIMENTO,
// :NUMEROSERIEECF) of the kinds 'F', 'I', 'N', 'T', 'C', 'D' holding a
// value, by totalizer.
extern const DefinicaoConsulta TBRegistro60A;

// Types 60D and 60I: the items sold on a day and printer (:DATAMOVIMENTO,
// :NUMEROSERIEECF); 60D summed by product and tax (groups of quantity and
// value above 0), 60I each item of quantity and value above 0, by COO and
// item. TRIBUTACAO is 'T' for an item taxed at a rate (ALIQUOTA), 'F' for
// tax substitution and for an item taxed at rate 0, 'I' exempt, 'N' not
// taxed; ALIQUOTA 0 but for 'T'.
extern const DefinicaoConsulta TBRegistro60D;
extern const DefinicaoConsulta TBRegistro60I;

// Type 60R: the items sold in the period summed by product and tax (as
// 60D). :DATAINICIAL, :DATAFINAL.
extern const DefinicaoConsulta TBRegistro60R;

// Type 61: PROC_REGISTRO61 summed by DATA, MODELO, SERIE, SUBSERIE and
// ALIQUOTA, with the first and last invoice numbers. :DATAINICIAL,
// :DATAFINAL.
extern const DefinicaoConsulta TBRegistro61;

// Type 61R: the items of the period's model "02" invoices that are not
// cancelled, summed by product and rate. :DATAINICIAL, :DATAFINAL.
extern const DefinicaoConsulta TBRegistro61R;

// Type 74: the stock at the end of :DATAESTOQUE (PROC_REGISTRO74) of the
// products held at a cost, by code: ESTOQUE and VALOR, the stock's value
// (ESTOQUE x PRECOCUSTO to the cent, half away from zero).
extern const DefinicaoConsulta TBRegistro74;

// Type 75: the products of the period, by code (CODIGOPRODUTO) then ORDEM:
// 1 the invoice items, 2 the items sold at the checkouts; the unit 'UN' when
// none. :DATAINICIAL, :DATAFINAL. TBRegistro75Inventario adds 3, the
// products of the inventory (:DATAESTOQUE).
extern const DefinicaoConsulta TBRegistro75;
extern const DefinicaoConsulta TBRegistro75Inventario;

// Every definition above.
const std::vector<const DefinicaoConsulta *> &sintegra();

} // namespace consultas

namespace colunas {

// The rows of the query, on each of its rows.
inline constexpr Coluna LinhasSintegra{u"LINHAS"};

namespace TBEmpresaSintegra {
inline constexpr Coluna CGC{u"CGC"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna RazaoSocial{u"RAZAOSOCIAL"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna Fax{u"FAX"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna Numero{u"NUMERO"};
inline constexpr Coluna Complemento{u"COMPLEMENTO"};
inline constexpr Coluna Bairro{u"BAIRRO"};
inline constexpr Coluna CEP{u"CEP"};
inline constexpr Coluna Contato{u"CONTATO"};
inline constexpr Coluna Telefone{u"TELEFONE"};
} // namespace TBEmpresaSintegra

namespace TBRegistro50 {
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Natureza{u"NATUREZA"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna Modelo{u"MODELO"};
inline constexpr Coluna Serie{u"SERIE"};
inline constexpr Coluna Numero{u"NUMERO"};
inline constexpr Coluna CFOP{u"CFOP"};
inline constexpr Coluna Emissao{u"EMISSAO"};
inline constexpr Coluna Totalizacao{u"TOTALIZACAO"};
inline constexpr Coluna BaseCalculo{u"BASECALCULO"};
inline constexpr Coluna ValorICMS{u"VALORICMS"};
inline constexpr Coluna IsentaNaoTributadas{u"ISENTANAOTRIBUTADAS"};
inline constexpr Coluna Outras{u"OUTRAS"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna Cancelada{u"CANCELADA"};
} // namespace TBRegistro50

namespace TBRegistro53 {
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna Modelo{u"MODELONOTAFISCAL"};
inline constexpr Coluna Serie{u"SERIENOTAFISCAL"};
inline constexpr Coluna Numero{u"NUMERONOTAFISCAL"};
inline constexpr Coluna CFOP{u"CFOP"};
inline constexpr Coluna Emissao{u"EMISSAO"};
inline constexpr Coluna BaseCalculoICMSST{u"BASECALCULOICMSSTNOTA"};
inline constexpr Coluna ValorICMSST{u"VALORICMSSTNOTA"};
inline constexpr Coluna DespesasAcessorias{u"DESPESASACESSORIAS"};
inline constexpr Coluna Situacao{u"SITUACAO"};
} // namespace TBRegistro53

namespace TBRegistro54 {
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Modelo{u"MODELO"};
inline constexpr Coluna Serie{u"SERIE"};
inline constexpr Coluna Numero{u"NUMERO"};
inline constexpr Coluna CFOP{u"CFOP"};
inline constexpr Coluna CST{u"CST"};
inline constexpr Coluna Item{u"ITEM"};
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna ValorTotal{u"VALORTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna BaseCalculoICMS{u"BASECALCULOICMS"};
inline constexpr Coluna BaseCalculoICMSST{u"BASECALCULOICMSST"};
inline constexpr Coluna IPI{u"IPI"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
} // namespace TBRegistro54

namespace TBRegistro60M {
inline constexpr Coluna DataMovimento{u"DATAMOVIMENTO"};
inline constexpr Coluna NumeroSerieECF{u"NUMEROSERIEECF"};
inline constexpr Coluna NumeroCaixa{u"NUMEROCAIXA"};
inline constexpr Coluna COOInicial{u"COOINICIAL"};
inline constexpr Coluna COO{u"COO"};
inline constexpr Coluna CRZ{u"CRZ"};
inline constexpr Coluna CRO{u"CRO"};
inline constexpr Coluna VendaBruta{u"VENDABRUTA"};
inline constexpr Coluna TotalizadorGeral{u"TOTALIZADORGERAL"};
} // namespace TBRegistro60M

namespace TBRegistro60A {
inline constexpr Coluna DataMovimento{u"DATAMOVIMENTO"};
inline constexpr Coluna NumeroSerieECF{u"NUMEROSERIEECF"};
inline constexpr Coluna TipoTotalizador{u"TIPOTOTALIZADOR"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna ValorAcumulado{u"VALORACUMULADO"};
} // namespace TBRegistro60A

// The columns of 60D, 60I and 60R (60I also has COO and NUMEROITEM; 60R
// no date nor printer nor VALORICMS).
namespace TBRegistro60D {
inline constexpr Coluna DataMovimento{u"DATAMOVIMENTO"};
inline constexpr Coluna NumeroSerieECF{u"NUMEROSERIEECF"};
inline constexpr Coluna COO{u"COO"};
inline constexpr Coluna NumeroItem{u"NUMEROITEM"};
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna ValorTotal{u"VALORTOTAL"};
inline constexpr Coluna BaseCalculoICMS{u"BASECALCULOICMS"};
inline constexpr Coluna Tributacao{u"TRIBUTACAO"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna ValorICMS{u"VALORICMS"};
} // namespace TBRegistro60D

namespace TBRegistro61 {
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Modelo{u"MODELO"};
inline constexpr Coluna Serie{u"SERIE"};
inline constexpr Coluna Subserie{u"SUBSERIE"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna NumeroInicial{u"NUMEROINICIAL"};
inline constexpr Coluna NumeroFinal{u"NUMEROFINAL"};
inline constexpr Coluna ValorTotal{u"VALORTOTAL"};
inline constexpr Coluna BaseCalculo{u"BASECALCULO"};
inline constexpr Coluna ValorICMS{u"VALORICMS"};
inline constexpr Coluna Outras{u"OUTRAS"};
inline constexpr Coluna IsentaNaoTributadas{u"ISENTANAOTRIBUTADAS"};
} // namespace TBRegistro61

namespace TBRegistro61R {
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna ValorTotal{u"VALORTOTAL"};
inline constexpr Coluna BaseCalculo{u"BASECALCULO"};
} // namespace TBRegistro61R

namespace TBRegistro74 {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Valor{u"VALOR"};
inline constexpr Coluna Estoque{u"ESTOQUE"};
} // namespace TBRegistro74

namespace TBRegistro75 {
inline constexpr Coluna Ordem{u"ORDEM"};
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Unidade{u"UNIDADE"};
inline constexpr Coluna AliquotaICMS{u"ALIQUOTAICMS"};
inline constexpr Coluna AliquotaIPI{u"ALIQUOTAIPI"};
inline constexpr Coluna NCM{u"NCM"};
} // namespace TBRegistro75

} // namespace colunas

} // namespace dolvero::retaguarda
