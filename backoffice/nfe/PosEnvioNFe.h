#pragma once

#include "backoffice/nfe/EnvioNFe.h"

#include <vector>

namespace dolvero::retaguarda {

class TFrmEnviaNFE;

// What follows the recording of a sending's authorised notes in the program
// (TFrmEnviaNFE::posEnvio): one preview with the DANFE of every note, from
// which they are printed, then, when the shop's mail account has a server,
// each note with a recipient address mailed to it with its DANFE (EmailNFe).
// A message the server refuses does not stop the others; a server out of
// reach stops the mail. The failures are raised together at the end, after
// both steps were tried: the form tells them, and nothing recorded changes.
void imprimeEEnviaNFe(TFrmEnviaNFE &formulario, const std::vector<NotaAutorizadaNFe> &notas);

} // namespace dolvero::retaguarda
