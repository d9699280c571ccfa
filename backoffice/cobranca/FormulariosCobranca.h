#pragma once

namespace dolvero::retaguarda {

// The bank slip run and the bank accounts' registers, for ChamaFormulario.
void registraFormulariosCobranca();

} // namespace dolvero::retaguarda
