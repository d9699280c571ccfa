/*
 * Adds the form TCadAss to the module's registered forms with a single call.
 */
#include "backoffice/clientes/FormulariosClientes.h"

#include "backoffice/clientes/TCadAss.h"
#include "backoffice/dados/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosClientes()
{
    registraFormularioDoModulo<TCadAss>();
}

} // namespace dolvero::retaguarda
