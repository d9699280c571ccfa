#pragma once

#include <span>

namespace dolvero::retaguarda {

struct CadastroDoMenu;

// Registers the delivery forms: couriers, sectors, the delivery control and
// the delivery list.
void registraFormulariosEntregas();

// The registers of couriers and delivery sectors, with their items of the
// menu "Entregas".
std::span<const CadastroDoMenu> cadastrosEntregas();

} // namespace dolvero::retaguarda
