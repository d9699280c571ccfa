/*
 * Makes the Farmácia Popular reversal window available by registering its class with the module's
 * form registry.
 */
#include "backoffice/farmaciapopular/FormulariosFarmaciaPopular.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/farmaciapopular/TExtornaFP.h"

namespace dolvero::retaguarda {

void registraFormulariosFarmaciaPopular()
{
    registraFormularioDoModulo<TExtornaFP>();
}

} // namespace dolvero::retaguarda
