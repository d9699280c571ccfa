#pragma once

namespace dolvero::retaguarda {

// Makes the Sintegra form available to the main window by its class name.
void registraFormulariosSintegra();

} // namespace dolvero::retaguarda
