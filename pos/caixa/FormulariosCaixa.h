#pragma once

namespace dolvero::pos {

// Registers the till forms that the sale screen opens by their class names
// (TFrmAberturaCaixa, and the cashier menu TFrmMenu), each made over the
// program's data module, so that ChamaFormulario finds them. Once in the
// program's life, when the sale screen is first created; a class that has a
// form registered already keeps it.
void RegistraFormulariosCaixa();

} // namespace dolvero::pos
