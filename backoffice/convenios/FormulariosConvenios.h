#pragma once

namespace dolvero::retaguarda {

// The agreement register, for ChamaFormulario.
void registraFormulariosConvenios();

} // namespace dolvero::retaguarda
