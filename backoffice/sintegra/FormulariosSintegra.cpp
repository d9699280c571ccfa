/*
 * Registers TSintegra through registraFormularioDoModulo, so that callers need not include the
 * form's own header.
 */
#include "backoffice/sintegra/FormulariosSintegra.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/sintegra/TSintegra.h"

namespace dolvero::retaguarda {

void registraFormulariosSintegra()
{
    registraFormularioDoModulo<TSintegra>();
}

} // namespace dolvero::retaguarda
