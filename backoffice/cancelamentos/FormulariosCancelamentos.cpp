/*
 * Passes the three cancellation windows to the data module's form registration, one template call
 * per class, so code that calls this function needs none of the window headers.
 */
#include "backoffice/cancelamentos/FormulariosCancelamentos.h"

#include "backoffice/cancelamentos/TCancVendaVista.h"
#include "backoffice/cancelamentos/TCancelaPagamento.h"
#include "backoffice/cancelamentos/TCancelaVendaPrazo.h"
#include "backoffice/dados/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosCancelamentos()
{
    registraFormularioDoModulo<TCancVendaVista>();
    registraFormularioDoModulo<TCancelaVendaPrazo>();
    registraFormularioDoModulo<TCancelaPagamento>();
}

} // namespace dolvero::retaguarda
