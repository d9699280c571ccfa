/*
 * Hands each of the four settings windows to registraFormularioDoModulo by its class, so a further
 * settings form needs its include above and one more line in this function.
 */
#include "backoffice/configuracoes/FormulariosConfiguracao.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/configuracoes/TConfigFinanceira.h"
#include "backoffice/configuracoes/TConfigSistema.h"
#include "backoffice/configuracoes/TDadosEmpresa.h"
#include "backoffice/configuracoes/TFrmConfigNFE.h"

namespace dolvero::retaguarda {

void registraFormulariosConfiguracao()
{
    registraFormularioDoModulo<TDadosEmpresa>();
    registraFormularioDoModulo<TConfigSistema>();
    registraFormularioDoModulo<TConfigFinanceira>();
    registraFormularioDoModulo<TFrmConfigNFE>();
}

} // namespace dolvero::retaguarda
