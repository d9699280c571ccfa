#pragma once

namespace dolvero::retaguarda {

// Registers the product register (TCadProduto) and its raw-material picker
// (TPesqProdutos) for ChamaFormulario, made over the program's data module;
// a class registered already (by a test, say) keeps its factory.
void registraFormulariosCatalogo();

} // namespace dolvero::retaguarda
