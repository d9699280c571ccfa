#pragma once

namespace dolvero::pos {

// Registers the Farmácia Popular order (TFrmCadAutorizacao), made over the
// program's data module for the sale screen that opens it, so that
// ChamaFormulario finds it. Once in the program's life, with the program's
// other forms (RegistraFormulariosPDV); a class that has a form registered
// already keeps it.
void RegistraFormulariosFarmaciaPopular();

} // namespace dolvero::pos
