/*
 * Declares the dataset definitions of the catalogue and, under the same names in colunas, typed
 * constants for their columns. A window opens a definition from consultas and reads or writes its
 * fields through the matching colunas namespace, so a wrong column name fails at compile time.
 * Each constant must spell the column or alias that the SELECT in ConsultasCatalogo.cpp returns;
 * changing one side means changing the other. Where two datasets return the same columns, one
 * namespace is an alias of the other.
 */
#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the catalogue's windows (ConsultasCatalogo.cpp), each with
// the names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

extern const DefinicaoConsulta TBSecao;                // SECAO; search SECAO
extern const DefinicaoConsulta TBSubsecao;             // SUBSECAO; search NOME
// Has no generator of its own, unlike most registers here: a BeforePost rule fills in a missing
// code and adjusts the tax, promotion and fraction columns.
extern const DefinicaoConsulta TBProdutos;             // PRODUTOS left join LABORATORIOS; search PRODUTO
// Writes go to MATERIAPRIMAPRODUTOS alone; the name and unit come from the joined table.
extern const DefinicaoConsulta TBMatPrimaProd;         // MATERIAPRIMAPRODUTOS join MATERIAPRIMA; :PRODUTO
extern const DefinicaoConsulta TBMateriaPrima;         // MATERIAPRIMA; search CODIGO
extern const DefinicaoConsulta TBLaboratorios;         // LABORATORIOS; search NOME
extern const DefinicaoConsulta TBClassePreco;          // CLASSEPRECOS; search NOME
extern const DefinicaoConsulta TBFornecedores;         // FORNECEDORES; search NOME
extern const DefinicaoConsulta QSecoesLista;           // the classes by SECAO, a look-up
extern const DefinicaoConsulta QSubsecoesDaSecao;      // the subclasses of a class by NOME, a look-up; :SECAO
extern const DefinicaoConsulta QSubsecoesLista;        // every subclass by NOME, a look-up
extern const DefinicaoConsulta QFornecedoresRazao;     // the suppliers by RAZAOSOCIAL, a look-up
extern const DefinicaoConsulta QMateriasPrimasLista;   // the raw materials by MATERIAPRIMA with UNIDADE, a look-up
extern const DefinicaoConsulta QPesquisaMateriaPrima;  // the raw materials by code or name; :CODIGO
extern const DefinicaoConsulta QLaboratoriosLista;     // the laboratories by NOME, a look-up
extern const DefinicaoConsulta QClassesPrecoLista;     // the price classes by NOME with their prices, a look-up
extern const DefinicaoConsulta QPadraoPesagem;         // PADRAO's EXIBEDESCONTOPRODUTOPESAGEM
// Both dates are included in the period. The statement has no ORDER BY, so the row order is not
// guaranteed.
extern const DefinicaoConsulta QRastreamentoSaida;     // a product's sales; :DATAINICIAL, :DATAFINAL, :CODIGOPRODUTO
extern const DefinicaoConsulta QRastreamentoEntrada;   // a product's invoice items; the same parameters

// Every definition above.
const std::vector<const DefinicaoConsulta *> &catalogo();

} // namespace consultas

namespace colunas {

namespace TBSecao {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Secao{u"SECAO"};
} // namespace TBSecao

namespace TBSubsecao {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Secao{u"SECAO"};
inline constexpr Coluna DescontoMaximo{u"DESCONTOMAXIMO"};
inline constexpr Coluna SenhaLiberacao{u"SENHALIBERACAO"};
inline constexpr Coluna Comissao{u"COMISSAO"};
inline constexpr Coluna NaoAtualiza{u"NAOATUALIZA"};
inline constexpr Coluna AlteraPrecoEntrada{u"ALTERAPRECOENTRADA"};
} // namespace TBSubsecao

namespace TBProdutos {
// Text, not a number. A new product posted with a blank code gets "CODKS" and the next
// GEN_PRODUTOS value, so 42 gives "CODKS42". A code such as "2001234", 7 characters starting with
// "2", marks a product sold by weight and triggers the rules on the columns below.
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Apresentacao{u"APRESENTACAO"};
inline constexpr Coluna PrecoCusto{u"PRECOCUSTO"};
inline constexpr Coluna PrecoCustoGlobal{u"PRECOCUSTOGLOBAL"};
inline constexpr Coluna Lucro{u"LUCRO"};
inline constexpr Coluna PrecoVenda{u"PRECOVENDA"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna Unidade{u"UNIDADE"};
// "Isenta", "Não Tributada" and "Substituição Tributária" make the post write zero to ALIQUOTA and
// BASECALCULO, whatever was typed there. The match is on the exact text with outer spaces trimmed,
// so a change of wording in a window would switch the rule off.
inline constexpr Coluna Tributacao{u"TRIBUTACAO"};
inline constexpr Coluna Aliquota{u"ALIQUOTA"};
inline constexpr Coluna BaseCalculo{u"BASECALCULO"};
inline constexpr Coluna Fornecedor{u"FORNECEDOR"};
// The laboratory's code; its name is NomeLaboratorio.
inline constexpr Coluna Laboratorio{u"LABORATORIO"};
inline constexpr Coluna Secao{u"SECAO"};
inline constexpr Coluna Subsecao{u"SUBSECAO"};
inline constexpr Coluna EstoqueAtual{u"ESTOQUEATUAL"};
inline constexpr Coluna EstoqueAtualFracionado{u"ESTOQUEATUALFRACIONADO"};
inline constexpr Coluna EstoqueMinimo{u"ESTOQUEMINIMO"};
inline constexpr Coluna EstoqueIdeal{u"ESTOQUEIDEAL"};
// Called DATAINICIOPROM in the price class; CopiaClasseParaProduto maps the two names, and
// likewise FINALPROM.
inline constexpr Coluna InicioProm{u"INICIOPROM"};
inline constexpr Coluna FinalProm{u"FINALPROM"};
inline constexpr Coluna DescPromVista{u"DESCPROMVISTA"};
// For a product sold by weight the post overwrites this and PRECOPROMPRAZO with the cash values,
// unless EXIBEDESCONTOPRODUTOPESAGEM is "Y".
inline constexpr Coluna DescPromPrazo{u"DESCPROMPRAZO"};
inline constexpr Coluna AtalhoBalanca{u"ATALHOBALANCA"};
inline constexpr Coluna Comissao{u"COMISSAO"};
inline constexpr Coluna Imprimir{u"IMPRIMIR"};
inline constexpr Coluna Fracionamento{u"FRACIONAMENTO"};
inline constexpr Coluna PrecoPromPrazo{u"PRECOPROMPRAZO"};
inline constexpr Coluna PrecoPromVista{u"PRECOPROMVISTA"};
// This column and the next four, down to QuantidadeFracionado, are set to NULL when a product sold
// by weight is posted.
inline constexpr Coluna PrecoPromFracVista{u"PRECOPROMFRACVISTA"};
inline constexpr Coluna PrecoPromFracPrazo{u"PRECOPROMFRACPRAZO"};
inline constexpr Coluna PrecoFracionado{u"PRECOFRACIONADO"};
inline constexpr Coluna PrecoProporcional{u"PRECOPROPORCIONAL"};
inline constexpr Coluna QuantidadeFracionado{u"QUANTIDADEFRACIONADO"};
inline constexpr Coluna PrincipioAtivo{u"PRINCIPIOATIVO"};
inline constexpr Coluna RegMS{u"REGMS"};
// The product search compares this as well as CODIGO, so a product can be found by either code.
inline constexpr Coluna CodigoAuxiliar{u"CODIGOAUXILIAR"};
inline constexpr Coluna FabricacaoPropria{u"FABRICACAOPROPRIA"};
inline constexpr Coluna MateriaPrima{u"MATERIAPRIMA"};
inline constexpr Coluna QuantidadeConversao{u"QUANTIDADECONVERSAO"};
inline constexpr Coluna NCM{u"NCM"};
inline constexpr Coluna Lista{u"LISTA"};
inline constexpr Coluna PrecoFarmaciaPopular{u"PRECOFARMACIAPOPULAR"};
inline constexpr Coluna Frete{u"FRETE"};
inline constexpr Coluna Seguro{u"SEGURO"};
inline constexpr Coluna Outros{u"OUTROS"};
// The code of the product's price class, which AtribuiClassePrecos writes for each listed product.
inline constexpr Coluna ClassePreco{u"CLASSEPRECO"};
// Comes from the joined LABORATORIOS, not from PRODUTOS, and is NULL when the product has no
// matching laboratory.
inline constexpr Coluna NomeLaboratorio{u"NOMELABORATORIO"};
} // namespace TBProdutos

namespace TBMatPrimaProd {
// Forms the key together with MATERIAPRIMA, so a row is identified by the pair and not by either
// code alone.
inline constexpr Coluna Produto{u"PRODUTO"};
// The raw material's code here, whereas in TBMateriaPrima the column of the same name holds the
// name.
inline constexpr Coluna MateriaPrima{u"MATERIAPRIMA"};
// An alias, needed because MATERIAPRIMA is already taken by the code in this SELECT.
inline constexpr Coluna NomeMateriaPrima{u"NOMEMATERIAPRIMA"};
inline constexpr Coluna Unidade{u"UNIDADE"};
// AdicionaMateriaPrima refuses zero and negative values before inserting; the dataset definition
// itself has no such check.
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
} // namespace TBMatPrimaProd

namespace TBMateriaPrima {
inline constexpr Coluna Codigo{u"CODIGO"};
// The material's name, which is also the sort order of the register.
inline constexpr Coluna MateriaPrima{u"MATERIAPRIMA"};
inline constexpr Coluna Estoque{u"ESTOQUE"};
inline constexpr Coluna Unidade{u"UNIDADE"};
} // namespace TBMateriaPrima

namespace TBLaboratorios {
// Left blank on a new laboratory, it becomes 15000 plus the next GEN_LABORATORIOS value: 7 gives
// 15007. A typed code is kept.
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace TBLaboratorios

namespace TBClassePreco {
// PropagaClassePrecos updates this column to its own value to start the copy to the products.
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna PrecoCusto{u"PRECOCUSTO"};
inline constexpr Coluna Lucro{u"LUCRO"};
inline constexpr Coluna PrecoVenda{u"PRECOVENDA"};
inline constexpr Coluna DataInicioProm{u"DATAINICIOPROM"};
inline constexpr Coluna DataFinalProm{u"DATAFINALPROM"};
inline constexpr Coluna DescPromVista{u"DESCPROMVISTA"};
inline constexpr Coluna DescPromPrazo{u"DESCPROMPRAZO"};
inline constexpr Coluna PrecoPromVista{u"PRECOPROMVISTA"};
inline constexpr Coluna PrecoPromPrazo{u"PRECOPROMPRAZO"};
} // namespace TBClassePreco

namespace TBFornecedores {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna Bairro{u"BAIRRO"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna Estado{u"ESTADO"};
inline constexpr Coluna CEP{u"CEP"};
inline constexpr Coluna Telefone{u"TELEFONE"};
inline constexpr Coluna Celular{u"CELULAR"};
inline constexpr Coluna CGC{u"CGC"};
inline constexpr Coluna InscricaoEstadual{u"INSCRICAOESTADUAL"};
inline constexpr Coluna Email{u"EMAIL"};
inline constexpr Coluna Exterior{u"EXTERIOR"};
inline constexpr Coluna RazaoSocial{u"RAZAOSOCIAL"};
inline constexpr Coluna Observacao{u"OBSERVACAO"};
} // namespace TBFornecedores

namespace QSecoesLista = TBSecao;

namespace QSubsecoesDaSecao {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Secao{u"SECAO"};
} // namespace QSubsecoesDaSecao

namespace QSubsecoesLista {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace QSubsecoesLista

namespace QFornecedoresRazao {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna RazaoSocial{u"RAZAOSOCIAL"};
} // namespace QFornecedoresRazao

namespace QMateriasPrimasLista {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna MateriaPrima{u"MATERIAPRIMA"};
inline constexpr Coluna Unidade{u"UNIDADE"};
} // namespace QMateriasPrimasLista
namespace QPesquisaMateriaPrima = QMateriasPrimasLista;

namespace QLaboratoriosLista = TBLaboratorios;
namespace QClassesPrecoLista = TBClassePreco;

namespace QPadraoPesagem {
// "Y" lets a product sold by weight keep its own credit promotion; with another value the cash
// promotion is copied over it.
inline constexpr Coluna ExibeDescontoProdutoPesagem{u"EXIBEDESCONTOPRODUTOPESAGEM"};
} // namespace QPadraoPesagem

namespace QRastreamentoSaida {
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Hora{u"HORA"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna PrecoUnitario{u"PRECOUNITARIO"};
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna PrecoTotal{u"PRECOTOTAL"};
// The name found through ATENDENTE; NULL when no employee matches, and the sale is still listed.
inline constexpr Coluna Vendedor{u"VENDEDOR"};
// The alias of the sale's NATUREZA column.
inline constexpr Coluna Tipo{u"TIPO"};
inline constexpr Coluna NumeroSerie{u"NUMEROSERIE"};
inline constexpr Coluna NumeroCOO{u"NUMEROCOO"};
inline constexpr Coluna Cancelamento{u"CANCELAMENTO"};
inline constexpr Coluna Responsavel{u"RESPONSAVEL"};
} // namespace QRastreamentoSaida

namespace QRastreamentoEntrada {
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna CPFCNPJ{u"CPFCNPJ"};
// The name on the invoice; the operator's name, also NOME in its own table, is returned as
// OPERADOR.
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna NumeroNotaFiscal{u"NUMERONOTAFISCAL"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna Fracionamento{u"FRACIONAMENTO"};
inline constexpr Coluna Saldo{u"SALDO"};
inline constexpr Coluna PrecoCusto{u"PRECOCUSTO"};
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna Total{u"TOTAL"};
// Display text rather than the stored flag: "Y" gives "SIM", "N" or NULL gives "NÃO", and another
// value gives NULL. Compare it with these words, not with the letters.
inline constexpr Coluna Cancelado{u"CANCELADO"};
inline constexpr Coluna Operador{u"OPERADOR"};
} // namespace QRastreamentoEntrada

} // namespace colunas

} // namespace dolvero::retaguarda
