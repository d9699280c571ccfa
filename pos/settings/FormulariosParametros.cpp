/*
 * Registers the TParametrosGerais form, passed as a type to the registraFormularioDoModulo
 * template.
 */
#include "pos/settings/FormulariosParametros.h"

#include "pos/data/FormularioDoModulo.h"
#include "pos/settings/TParametrosGerais.h"

namespace dolvero::pos {

void RegistraFormulariosParametros()
{
    registraFormularioDoModulo<TParametrosGerais>();
}

} // namespace dolvero::pos
