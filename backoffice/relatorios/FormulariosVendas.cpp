/*
 * Passes four sales report classes to registraFormularioDoModulo by type alone, with no arguments
 * and no result to test; each class needs its header here for its call to compile.
 */
#include "backoffice/relatorios/FormulariosVendas.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/relatorios/TComissao.h"
#include "backoffice/relatorios/TFeriaDiaria.h"
#include "backoffice/relatorios/TRelVendaProduto.h"
#include "backoffice/relatorios/TVendaProduto.h"

namespace dolvero::retaguarda {

void registraFormulariosVendas()
{
    registraFormularioDoModulo<TRelVendaProduto>();
    registraFormularioDoModulo<TVendaProduto>();
    registraFormularioDoModulo<TFeriaDiaria>();
    registraFormularioDoModulo<TComissao>();
}

} // namespace dolvero::retaguarda
