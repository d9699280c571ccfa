#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

namespace dolvero::retaguarda::consultas {

// Every dataset definition of the back office: the data module's own and
// those of every area's Consultas file.
const std::vector<const DefinicaoConsulta *> &todas();

} // namespace dolvero::retaguarda::consultas
