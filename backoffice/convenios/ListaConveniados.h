#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/Listagem.h"

#include <QString>

#include <vector>

namespace dolvero::retaguarda {

// The customers of an agreement company (CODIGO, NOME, CIC, RG), as the
// agreement register prints them on laser or dot-matrix printers.
Listagem listaConveniados(const QString &convenio, std::vector<fb::Row> clientes);

} // namespace dolvero::retaguarda
