#include "backoffice/convenios/FormulariosConvenios.h"

#include "backoffice/convenios/TConvenios.h"
#include "backoffice/dados/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosConvenios()
{
    registraFormularioDoModulo<TConvenios>();
}

} // namespace dolvero::retaguarda
