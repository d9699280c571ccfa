#include "backoffice/precos/RegistraFormulariosPrecos.h"

#include "backoffice/data/FormularioDoModulo.h"
#include "backoffice/precos/TABCFarma.h"

namespace dolvero::retaguarda {

void registraFormulariosPrecos()
{
    registraFormularioDoModulo<TABCFarma>();
}

} // namespace dolvero::retaguarda
