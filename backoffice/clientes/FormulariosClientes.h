#pragma once

namespace dolvero::retaguarda {

// The customer register, for ChamaFormulario.
void registraFormulariosClientes();

} // namespace dolvero::retaguarda
