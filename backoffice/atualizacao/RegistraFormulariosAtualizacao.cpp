/*
 * Ties the update window to the back office's form registry through a single template call.
 */
#include "backoffice/atualizacao/RegistraFormulariosAtualizacao.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/atualizacao/TAtualiza.h"

namespace dolvero::retaguarda {

void registraFormulariosAtualizacao()
{
    registraFormularioDoModulo<TAtualiza>();
}

} // namespace dolvero::retaguarda
