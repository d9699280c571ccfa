#pragma once

namespace dolvero::pos {

// Registers the till form that the sale screen opens by its class name
// (TFrmAberturaCaixa), made over the program's data module with the sale
// screen's terminal, so that ChamaFormulario finds it. Once in the
// program's life (RegistraFormulariosPDV); a class that has a form
// registered already keeps it.
void RegistraFormulariosCaixa();

} // namespace dolvero::pos
