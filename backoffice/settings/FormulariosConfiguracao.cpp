#include "backoffice/settings/FormulariosConfiguracao.h"

#include "backoffice/dialogs/FormularioRetaguarda.h"
#include "backoffice/settings/TConfigFinanceira.h"
#include "backoffice/settings/TConfigSistema.h"
#include "backoffice/settings/TDadosEmpresa.h"

namespace dolvero::retaguarda {

void registraFormulariosConfiguracao()
{
    registraFormularioRetaguarda<TDadosEmpresa>();
    registraFormularioRetaguarda<TConfigSistema>();
    registraFormularioRetaguarda<TConfigFinanceira>();
}

} // namespace dolvero::retaguarda
