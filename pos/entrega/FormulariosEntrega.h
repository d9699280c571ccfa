#pragma once

namespace dolvero::pos {

// Makes the delivery form available to ChamaFormulario by its class name.
void RegistraFormulariosEntrega();

} // namespace dolvero::pos
