/*
 * Declares the query definitions of the price windows and, under colunas, a namespace of the same
 * name for each with the columns its result carries. A window opens a definition and reads its
 * rows through these constants. The constants repeat as text the names and AS aliases of the
 * SELECT lists in ConsultasPrecos.cpp; the compiler can't compare the two, so a column renamed or
 * added there has to be changed here as well.
 */
#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the price windows (ConsultasPrecos.cpp), each with the
// names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

// The one definition here with a table and a key (CAIXA, ITEM); the others only select.
extern const DefinicaoConsulta TBAuxEtiq;           // AUXETIQUETAPRODUTOS; :CAIXA
// The single :PRODUTO is compared with the code, the auxiliary code and the beginning of the name;
// one match is enough.
extern const DefinicaoConsulta QPesqEtiqueta;       // products for labels; :PRODUTO
// Both dates belong to the period, as BETWEEN includes its ends.
extern const DefinicaoConsulta QNotasEtiqueta;      // invoices for labels; :DATAINICIAL, :DATAFINAL
extern const DefinicaoConsulta QItensNotaEtiqueta;  // the products of an invoice for labels; :SEQUENCIAL
// Reads the same table as TBAuxEtiq, so it prints the rows kept there for that terminal, by ITEM.
extern const DefinicaoConsulta QImpEtiquetas;       // the labels of a terminal to print; :CAIXA
// The date itself is included. A product never dated counts as 1950-01-01, so it comes out only
// when the date asked for is that day or earlier.
extern const DefinicaoConsulta QExpProdutos;        // products changed since :DATAULTIMAALTERACAO, to export
extern const DefinicaoConsulta QExpLaboratorios;    // laboratories changed since :DATAULTIMAALTERACAO
extern const DefinicaoConsulta QExpSecao;           // classes changed since :DATAULTIMAALTERACAO
extern const DefinicaoConsulta QExpSubsecao;        // subclasses changed since :DATAULTIMAALTERACAO

// Every definition above.
const std::vector<const DefinicaoConsulta *> &precos();

} // namespace consultas

namespace colunas {

namespace TBAuxEtiq {
inline constexpr Coluna Caixa{u"CAIXA"};
// Unique only within one CAIXA, and also the order in which the labels print.
inline constexpr Coluna Item{u"ITEM"};
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Valor{u"VALOR"};
} // namespace TBAuxEtiq

namespace QPesqEtiqueta {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna CodigoAuxiliar{u"CODIGOAUXILIAR"};
// Not the bare PRODUTOS.PRODUTO: a blank and the presentation follow it, and a null presentation
// leaves just the blank at the end. It is the third column selected, which "ORDER BY 3" relies on;
// a column put before it would change the sort.
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna PrecoVenda{u"PRECOVENDA"};
// With PRECOVENDA 10.00, a promotion price that is null or 0.00 gives 10.00 and one of 8.50 gives
// 8.50.
inline constexpr Coluna PrecoPrazo{u"PRECOPRAZO"};
// Decided apart from PRECOPRAZO, so one may be a promotion price while the other is the normal
// one.
inline constexpr Coluna PrecoVista{u"PRECOVISTA"};
} // namespace QPesqEtiqueta

namespace QNotasEtiqueta {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
inline constexpr Coluna TotalGeralNota{u"TOTALGERALNOTA"};
} // namespace QNotasEtiqueta

namespace QItensNotaEtiqueta {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna CodigoAuxiliar{u"CODIGOAUXILIAR"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna PrecoVenda{u"PRECOVENDA"};
inline constexpr Coluna PrecoPrazo{u"PRECOPRAZO"};
inline constexpr Coluna PrecoVista{u"PRECOVISTA"};
// Only a null balance falls back to the quantity. For 10 units, a null SALDO gives 10, a SALDO of
// 3 gives 3 and a SALDO of 0 stays 0.
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
} // namespace QItensNotaEtiqueta

namespace QImpEtiquetas {
// Cut first and trimmed afterwards: a code of 13 characters and the blank leave 23 for the name.
inline constexpr Coluna Descricao{u"DESCRICAO"};
inline constexpr Coluna Valor{u"VALOR"};
} // namespace QImpEtiquetas

namespace QExpProdutos {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna PrecoCusto{u"PRECOCUSTO"};
inline constexpr Coluna Lucro{u"LUCRO"};
inline constexpr Coluna PrecoVenda{u"PRECOVENDA"};
inline constexpr Coluna PrecoCustoGlobal{u"PRECOCUSTOGLOBAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna Unidade{u"UNIDADE"};
inline constexpr Coluna Tributacao{u"TRIBUTACAO"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna BaseCalculo{u"BASECALCULO"};
inline constexpr Coluna Fornecedor{u"FORNECEDOR"};
inline constexpr Coluna Laboratorio{u"LABORATORIO"};
inline constexpr Coluna Secao{u"SECAO"};
inline constexpr Coluna Subsecao{u"SUBSECAO"};
inline constexpr Coluna EstoqueMinimo{u"ESTOQUEMINIMO"};
inline constexpr Coluna EstoqueIdeal{u"ESTOQUEIDEAL"};
inline constexpr Coluna InicioProm{u"INICIOPROM"};
inline constexpr Coluna FinalProm{u"FINALPROM"};
inline constexpr Coluna DescPromVista{u"DESCPROMVISTA"};
inline constexpr Coluna DescPromPrazo{u"DESCPROMPRAZO"};
inline constexpr Coluna Comissao{u"COMISSAO"};
inline constexpr Coluna Fracionamento{u"FRACIONAMENTO"};
inline constexpr Coluna PrecoPromPrazo{u"PRECOPROMPRAZO"};
inline constexpr Coluna PrecoPromVista{u"PRECOPROMVISTA"};
inline constexpr Coluna PrincipioAtivo{u"PRINCIPIOATIVO"};
inline constexpr Coluna RegMS{u"REGMS"};
inline constexpr Coluna CodigoAuxiliar{u"CODIGOAUXILIAR"};
inline constexpr Coluna Apresentacao{u"APRESENTACAO"};
inline constexpr Coluna FabricacaoPropria{u"FABRICACAOPROPRIA"};
inline constexpr Coluna MateriaPrima{u"MATERIAPRIMA"};
inline constexpr Coluna QuantidadeConversao{u"QUANTIDADECONVERSAO"};
} // namespace QExpProdutos

namespace QExpLaboratorios {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace QExpLaboratorios

namespace QExpSecao {
inline constexpr Coluna Codigo{u"CODIGO"};
// The class's name, while SECAO in QExpSubsecao is the code of the class that the subclass belongs
// to.
inline constexpr Coluna Secao{u"SECAO"};
} // namespace QExpSecao

namespace QExpSubsecao {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Secao{u"SECAO"};
inline constexpr Coluna DescontoMaximo{u"DESCONTOMAXIMO"};
inline constexpr Coluna SenhaLiberacao{u"SENHALIBERACAO"};
inline constexpr Coluna Comissao{u"COMISSAO"};
inline constexpr Coluna NaoAtualiza{u"NAOATUALIZA"};
inline constexpr Coluna AlteraPrecoEntrada{u"ALTERAPRECOENTRADA"};
} // namespace QExpSubsecao

} // namespace colunas

} // namespace dolvero::retaguarda
