#pragma once

namespace dolvero::retaguarda {

// Registers the price forms for ChamaFormulario under their class names,
// made over the program's data module (Datacliente): "TABCFarma".
void registraFormulariosPrecos();

} // namespace dolvero::retaguarda
