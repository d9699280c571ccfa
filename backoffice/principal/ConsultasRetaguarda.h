#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <vector>

namespace dolvero::retaguarda::consultas {

// Every definition of a dataset that reads rows in the back office: the data
// module's own and those of every area's Consultas file (not those that only
// run a statement).
const std::vector<const DefinicaoConsulta *> &todas();

} // namespace dolvero::retaguarda::consultas
