#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the stock windows (ConsultasEstoque.cpp), each with the
// names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

extern const DefinicaoConsulta TBInvInicial;             // INVENTARIOINICIAL join PRODUTOS left join LABORATORIOS
extern const DefinicaoConsulta QAuxCompras;              // the product analysis: prices, stock, purchases and sales
extern const DefinicaoConsulta QProdutosInventario;      // products by code or name, with LABORATORIO; :PRODUTO
extern const DefinicaoConsulta QMateriasPrimasEstoque;   // raw materials by code or name, with ESTOQUE; :MATERIAPRIMA
extern const DefinicaoConsulta QProdutosDaMateriaPrima;  // the products of a raw material; :MATERIAPRIMA
extern const DefinicaoConsulta ProcConfirmaEstoque;      // PROC_CONFIRMAESTOQUEINICIAL
extern const DefinicaoConsulta ProcTransfereEstoque;     // PROC_TRANSFEREESTOQUE
extern const DefinicaoConsulta ProcAlteraEstoque;        // PROC_ALTERAESTOQUE
// The definitions above that read rows (not those that only run a statement).
const std::vector<const DefinicaoConsulta *> &estoque();

} // namespace consultas

namespace colunas {

namespace TBInvInicial {
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Laboratorio{u"LABORATORIO"};
inline constexpr Coluna Estoque{u"ESTOQUE"};
inline constexpr Coluna Unidade{u"UNIDADE"};
} // namespace TBInvInicial

namespace QAuxCompras {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Laboratorio{u"LABORATORIO"};
inline constexpr Coluna Subclasse{u"SUBCLASSE"};
inline constexpr Coluna PrecoCusto{u"PRECOCUSTO"};
inline constexpr Coluna PrecoVenda{u"PRECOVENDA"};
inline constexpr Coluna EstoqueAtual{u"ESTOQUEATUAL"};
inline constexpr Coluna EstoqueIdeal{u"ESTOQUEIDEAL"};
inline constexpr Coluna PrincipioAtivo{u"PRINCIPIOATIVO"};
inline constexpr Coluna UltimoFornecedor{u"ULTIMOFORNECEDOR"};
inline constexpr Coluna UltimaCompra{u"ULTIMACOMPRA"};
inline constexpr Coluna UltimoValorCompra{u"ULTIMOVALORCOMPRA"};
inline constexpr Coluna CompraUltSemana{u"COMPRAULTSEMANA"};
inline constexpr Coluna CompraUltMes{u"COMPRAULTMES"};
inline constexpr Coluna UltimaVenda{u"ULTIMAVENDA"};
inline constexpr Coluna UltimoValorVenda{u"ULTIMOVALORVENDA"};
inline constexpr Coluna VendaUltSemana{u"VENDAULTSEMANA"};
inline constexpr Coluna VendaUltMes{u"VENDAULTMES"};
} // namespace QAuxCompras

namespace QProdutosInventario {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Laboratorio{u"LABORATORIO"};
inline constexpr Coluna Unidade{u"UNIDADE"};
} // namespace QProdutosInventario

namespace QMateriasPrimasEstoque {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna MateriaPrima{u"MATERIAPRIMA"};
inline constexpr Coluna Estoque{u"ESTOQUE"};
inline constexpr Coluna Unidade{u"UNIDADE"};
} // namespace QMateriasPrimasEstoque

namespace QProdutosDaMateriaPrima {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Estoque{u"ESTOQUE"};
inline constexpr Coluna QuantidadeConversao{u"QUANTIDADECONVERSAO"};
inline constexpr Coluna MateriaPrima{u"MATERIAPRIMA"};
} // namespace QProdutosDaMateriaPrima

} // namespace colunas

} // namespace dolvero::retaguarda
