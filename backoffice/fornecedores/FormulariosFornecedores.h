#pragma once

namespace dolvero::retaguarda {

// The supplier register, for ChamaFormulario.
void registraFormulariosFornecedores();

} // namespace dolvero::retaguarda
