#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/Relatorio.h"

#include <vector>

namespace dolvero::retaguarda {

// The change a courier takes to a delivery: TROCOPARA - VALOR (negative
// when the customer pays with less than the amount); none without TROCOPARA.
fb::Value trocoDaEntrega(const fb::Row &entrega);

// "LISTA DE ENTREGAS" of one courier: a band per delivery with the address,
// the amount, the cash it is paid with, the change and a line for the
// receiver's signature, and "Total a Receber:" at the end.
Relatorio relatorioListaEntregas(std::vector<fb::Row> entregas, const QString &entregador);

} // namespace dolvero::retaguarda
