#pragma once

namespace dolvero::pos {

// Registers the terminal settings (TParametrosGerais), made over the
// program's data module, so that the manager menu opens it through
// ChamaFormulario. Once in the program's life; a class that has a form
// registered already keeps it.
void RegistraFormulariosParametros();

} // namespace dolvero::pos
