#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

// The datasets of the settings forms (ConsultasConfiguracao.cpp) beside the
// company's row of the data module (TBPadrao), each with the names of its
// columns.
namespace dolvero::retaguarda {

namespace consultas {

extern const DefinicaoConsulta QMunicipios;         // the municipalities of a state by NOME; :ESTADO, :NOME
extern const DefinicaoConsulta QMaiorNumeroNFE;     // the highest number given to an NF-e (MAIOR)

// Every definition above.
const std::vector<const DefinicaoConsulta *> &configuracao();

} // namespace consultas

namespace colunas {

namespace QMunicipios {
inline constexpr Coluna Id{u"ID"};
inline constexpr Coluna IdUF{u"IDUF"};
inline constexpr Coluna Nome{u"NOME"};
} // namespace QMunicipios

namespace QMaiorNumeroNFE {
inline constexpr Coluna Maior{u"MAIOR"};
} // namespace QMaiorNumeroNFE

} // namespace colunas

} // namespace dolvero::retaguarda
