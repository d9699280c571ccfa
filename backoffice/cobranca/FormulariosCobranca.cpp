#include "backoffice/cobranca/FormulariosCobranca.h"

#include "backoffice/cobranca/TCobranca.h"
#include "backoffice/dados/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosCobranca()
{
    registraFormularioDoModulo<TCobranca>();
}

} // namespace dolvero::retaguarda
