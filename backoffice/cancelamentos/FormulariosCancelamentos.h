#pragma once

namespace dolvero::retaguarda {

// Registers the cancellation windows for ChamaFormulario under their class
// names (TCancVendaVista, TCancelaVendaPrazo, TCancelaPagamento), each made
// over the program's data module. A class that has a form registered
// already (by a test, say) keeps it.
void registraFormulariosCancelamentos();

} // namespace dolvero::retaguarda
