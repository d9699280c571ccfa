#pragma once

namespace dolvero::retaguarda {

// The agreement register and the remittance windows, for ChamaFormulario.
void registraFormulariosConvenios();

} // namespace dolvero::retaguarda
