#pragma once

namespace dolvero::retaguarda {

// Registers the delivery forms: couriers, sectors, the delivery control and
// the delivery list.
void registraFormulariosEntregas();

} // namespace dolvero::retaguarda
