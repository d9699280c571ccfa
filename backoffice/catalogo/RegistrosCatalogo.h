#pragma once

namespace dolvero::retaguarda {

// Registers the catalogue's master-data registers for ChamaFormulario, made
// over the program's data module: the product classes (TSecao) and
// subclasses (TSubSecao), the price classes (TFrmClassePrecos), the
// laboratories (TLaboratorios) and the raw materials (TMateriaPrima). A class
// registered already (by a test, say) keeps its factory.
void registraRegistrosCatalogo();

} // namespace dolvero::retaguarda
