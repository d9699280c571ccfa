/*
 * Registers the supplier form through registraFormularioDoModulo, so that ChamaFormulario can open
 * it by class name.
 */
#include "backoffice/fornecedores/FormulariosFornecedores.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/fornecedores/TFornecedor.h"

namespace dolvero::retaguarda {

void registraFormulariosFornecedores()
{
    registraFormularioDoModulo<TFornecedor>();
}

} // namespace dolvero::retaguarda
