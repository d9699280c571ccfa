#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the Farmácia Popular windows (ConsultasFarmaciaPopular.cpp),
// each with the names of its columns.
namespace dolvero::retaguarda {

namespace consultas {

extern const DefinicaoConsulta TBFPVendas;          // VENDASFARMACIAPOPULAR; :DATAINICIAL, :DATAFINAL
extern const DefinicaoConsulta TBFPIVendas;         // ITENSVENDAFARMACIAPOPULAR with SALDO; :CODIGOVENDA
extern const DefinicaoConsulta TBExtornos;          // EXTORNOFP of a sale's item; :SEQUENCIALVENDA
extern const DefinicaoConsulta QLimpaExtornos;      // clears the quantities to reverse of a sale; :CODIGOVENDA
extern const DefinicaoConsulta QLimpaItemExtorno;   // clears the quantity to reverse of an item; :SEQUENCIAL
extern const DefinicaoConsulta ProcExtornaFP;       // PROC_EXTORNOFP
// The definitions above that read rows (not those that only run a statement).
const std::vector<const DefinicaoConsulta *> &farmaciaPopular();

} // namespace consultas

namespace colunas {

namespace TBFPVendas {
inline constexpr Coluna CodigoVenda{u"CODIGOVENDA"};
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Autorizacao{u"AUTORIZACAO"};
inline constexpr Coluna CPFPaciente{u"CPFPACIENTE"};
inline constexpr Coluna NumeroCupomFiscal{u"NUMEROCUPOMFISCAL"};
inline constexpr Coluna TotalGoverno{u"TOTALGOVERNO"};
inline constexpr Coluna TotalPaciente{u"TOTALPACIENTE"};
} // namespace TBFPVendas

namespace TBFPIVendas {
inline constexpr Coluna Sequencial{u"SEQUENCIAL"};
inline constexpr Coluna CodigoVenda{u"CODIGOVENDA"};
inline constexpr Coluna CodigoProduto{u"CODIGOPRODUTO"};
inline constexpr Coluna Produto{u"PRODUTO"};
inline constexpr Coluna ValorUnitarioGoverno{u"VALORUNITARIOGOVERNO"};
inline constexpr Coluna ValorUnitarioPaciente{u"VALORUNITARIOPACIENTE"};
inline constexpr Coluna Quantidade{u"QUANTIDADE"};
inline constexpr Coluna QuantidadeExtornada{u"QUANTIDADEEXTORNADA"};
inline constexpr Coluna QuantidadeEmbalagem{u"QUANTIDADEEMBALAGEM"};
inline constexpr Coluna QuantidadeAExtornar{u"QUANTIDADEAEXTORNAR"};
inline constexpr Coluna Saldo{u"SALDO"};
} // namespace TBFPIVendas

namespace TBExtornos {
inline constexpr Coluna Data{u"DATA"};
inline constexpr Coluna Hora{u"HORA"};
inline constexpr Coluna QuantidadeExtornada{u"QUANTIDADEEXTORNADA"};
inline constexpr Coluna AutorizacaoExtorno{u"AUTORIZACAOEXTORNO"};
inline constexpr Coluna Operador{u"OPERADOR"};
} // namespace TBExtornos

} // namespace colunas

} // namespace dolvero::retaguarda
