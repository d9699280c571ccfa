#pragma once

namespace dolvero::retaguarda {

// The invoice types' register, for ChamaFormulario.
void registraFormulariosNotasFiscais();

} // namespace dolvero::retaguarda
