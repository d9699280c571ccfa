/*
 * Brings the four price forms into the program's form registry in a single call, one template
 * instance per form class; a further price form needs its include and its line here.
 */
#include "backoffice/precos/RegistraFormulariosPrecos.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/precos/TABCFarma.h"
#include "backoffice/precos/TFrmEtiquetaProdutos.h"
#include "backoffice/precos/TFrmExportaPreco.h"
#include "backoffice/precos/TFrmImportaProdutos.h"

namespace dolvero::retaguarda {

void registraFormulariosPrecos()
{
    registraFormularioDoModulo<TABCFarma>();
    registraFormularioDoModulo<TFrmEtiquetaProdutos>();
    registraFormularioDoModulo<TFrmExportaPreco>();
    registraFormularioDoModulo<TFrmImportaProdutos>();
}

} // namespace dolvero::retaguarda
