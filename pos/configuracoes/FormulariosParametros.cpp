/*
 * Puts the settings form TParametrosGerais into the registry of forms made over the data module.
 */
#include "pos/configuracoes/FormulariosParametros.h"

#include "pos/dados/FormularioDoModulo.h"
#include "pos/configuracoes/TParametrosGerais.h"

namespace dolvero::pos {

void RegistraFormulariosParametros()
{
    registraFormularioDoModulo<TParametrosGerais>();
}

} // namespace dolvero::pos
