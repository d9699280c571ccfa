#pragma once

namespace dolvero::pos {

// Makes the receipt window available to ChamaFormulario by its class name.
void RegistraFormulariosRecebimento();

} // namespace dolvero::pos
