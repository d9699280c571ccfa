#pragma once

#include "pos/pbm/TPbm.h"

#include <QString>

#include <functional>

namespace dolvero::pos {

// A request number for the e-Pharma exchange: a random integer from 0 to
// 9998, as text.
QString NumeroSolicitacao();

// Confirms an e-Pharma sale with the programme: up to three tries of
// ConfirmaVenda, each announced first through `aviso` ("Confirmando...
// Tentativa 1 de 3" and so on), then the exchange files are deleted. "OK"
// at the first success, "ERRO" after three failures (the last refusal, if
// any, stays in the component's Mensagem). An error of the exchange files
// reaches the caller.
QString ConfirmaVendaEpharma(TPbm &pbm, const QString &terminal, const QString &contador,
                             const std::function<void(const QString &)> &aviso);

} // namespace dolvero::pos
