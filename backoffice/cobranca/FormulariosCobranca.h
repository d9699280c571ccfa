#pragma once

#include <span>

namespace dolvero::retaguarda {

struct CadastroDoMenu;

// The bank slip run and the bank accounts' registers, for ChamaFormulario.
void registraFormulariosCobranca();

// The register of the kinds of collection letter, with its item of the menu
// "Configurações".
std::span<const CadastroDoMenu> cadastrosCobranca();

} // namespace dolvero::retaguarda
