#include "backoffice/configuracoes/FormulariosConfiguracao.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/configuracoes/TConfigFinanceira.h"
#include "backoffice/configuracoes/TConfigSistema.h"
#include "backoffice/configuracoes/TDadosEmpresa.h"

namespace dolvero::retaguarda {

void registraFormulariosConfiguracao()
{
    registraFormularioDoModulo<TDadosEmpresa>();
    registraFormularioDoModulo<TConfigSistema>();
    registraFormularioDoModulo<TConfigFinanceira>();
}

} // namespace dolvero::retaguarda
