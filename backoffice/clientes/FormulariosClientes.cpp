#include "backoffice/clientes/FormulariosClientes.h"

#include "backoffice/clientes/TCadAss.h"
#include "backoffice/data/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosClientes()
{
    registraFormularioDoModulo<TCadAss>();
}

} // namespace dolvero::retaguarda
