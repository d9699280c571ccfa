#pragma once

namespace dolvero::retaguarda {

// Registers the update form for ChamaFormulario under its class name, made
// over the program's data module (Datacliente): "TAtualiza".
void registraFormulariosAtualizacao();

} // namespace dolvero::retaguarda
