#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the deliveries' windows (ConsultasEntregas.cpp), each with
// the names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

extern const DefinicaoConsulta TBEntregas;          // ENTREGAS; :NOME, :DATAINICIAL, :DATAFINAL, :ENTREGUE
extern const DefinicaoConsulta TBEntregadores;      // ENTREGADORES; search NOME
extern const DefinicaoConsulta TBSetorEntrega;      // SETORESENTREGA; search NOME
extern const DefinicaoConsulta QSetoresLista;       // the delivery sectors by NOME, a look-up
extern const DefinicaoConsulta QEntregadoresLista;  // the couriers by NOME, a look-up
extern const DefinicaoConsulta QProdutosEntrega;    // the products of a delivery's sale; :VENDA

// Every definition above.
const std::vector<const DefinicaoConsulta *> &entregas();

} // namespace consultas

namespace colunas {

namespace TBEntregas {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna CodigoVenda{u"CODIGOVENDA"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Nome{u"NOME"};
inline constexpr Coluna Endereco{u"ENDERECO"};
inline constexpr Coluna Bairro{u"BAIRRO"};
inline constexpr Coluna Cidade{u"CIDADE"};
inline constexpr Coluna Telefone{u"TELEFONE"};
inline constexpr Coluna Valor{u"VALOR"};
inline constexpr Coluna TrocoPara{u"TROCOPARA"};
inline constexpr Coluna SetorEntrega{u"SETORENTREGA"};
inline constexpr Coluna Entregador{u"ENTREGADOR"};
inline constexpr Coluna MarcarParaEntrega{u"MARCARPARAENTREGA"};
inline constexpr Coluna Entregue{u"ENTREGUE"};
inline constexpr Coluna Observacao{u"OBSERVACAO"};
} // namespace TBEntregas

namespace TBEntregadores {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace TBEntregadores
namespace QEntregadoresLista = TBEntregadores;

namespace TBSetorEntrega {
inline constexpr Coluna Codigo{u"CODIGO"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace TBSetorEntrega
namespace QSetoresLista = TBSetorEntrega;

namespace QProdutosEntrega {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna PrecoUnitario{u"PRECOUNITARIO"};
inline constexpr Coluna Subtotal{u"SUBTOTAL"};
inline constexpr Coluna Desconto{u"DESCONTO"};
inline constexpr Coluna PrecoTotal{u"PRECOTOTAL"};
} // namespace QProdutosEntrega

} // namespace colunas

} // namespace dolvero::retaguarda
