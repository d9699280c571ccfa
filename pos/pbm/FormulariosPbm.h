#pragma once

namespace dolvero::pos {

// Registers the benefit-programme forms the sale screen opens by class name:
// the e-Pharma order (TFrmEpharma), made for the sale screen that opens it.
// Once in the program's life (RegistraFormulariosPDV); a class that has a
// form registered already (by a test, say) keeps it.
void RegistraFormulariosPbm();

} // namespace dolvero::pos
