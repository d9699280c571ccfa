#include "backoffice/financeiro/FormulariosFinanceiro.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/financeiro/TFormasPag.h"
#include "backoffice/financeiro/TFrmCartoes.h"
#include "backoffice/financeiro/TFrmContasFinanceiras.h"
#include "backoffice/financeiro/TFrmDespesasReceitas.h"
#include "backoffice/financeiro/TLancamentosFinanceiros.h"

namespace dolvero::retaguarda {

void registraFormulariosFinanceiro()
{
    registraFormularioDoModulo<TFormasPag>();
    registraFormularioDoModulo<TLancamentosFinanceiros>();
    registraFormularioDoModulo<TFrmContasFinanceiras>();
    registraFormularioDoModulo<TFrmCartoes>();
    registraFormularioDoModulo<TFrmDespesasReceitas>();
}

} // namespace dolvero::retaguarda
