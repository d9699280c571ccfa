/*
 * Registers the TAtualiza window by its class through registraFormularioDoModulo, in one call.
 */
#include "backoffice/update/RegistraFormulariosAtualizacao.h"

#include "backoffice/data/FormularioDoModulo.h"
#include "backoffice/update/TAtualiza.h"

namespace dolvero::retaguarda {

void registraFormulariosAtualizacao()
{
    registraFormularioDoModulo<TAtualiza>();
}

} // namespace dolvero::retaguarda
