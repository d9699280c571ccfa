#pragma once

namespace dolvero::retaguarda {

// Registers the Farmácia Popular windows for ChamaFormulario under their
// class names (TExtornaFP), each made over the program's data module. A class
// that has a form registered already (by a test, say) keeps it.
void registraFormulariosFarmaciaPopular();

} // namespace dolvero::retaguarda
