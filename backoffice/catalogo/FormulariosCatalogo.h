#pragma once

#include <span>

namespace dolvero::retaguarda {

struct CadastroDoMenu;

// Registers the catalogue's windows for ChamaFormulario: the product register
// (TCadProduto) with its raw-material picker (TPesqProdutos), and the
// registers of classes, subclasses, price classes, laboratories and raw
// materials, made over the program's data module;
// a class registered already (by a test, say) keeps its factory.
void registraFormulariosCatalogo();

// The registers of laboratories and product classes, with their items of the
// menu "Cadastro".
std::span<const CadastroDoMenu> cadastrosCatalogo();

} // namespace dolvero::retaguarda
