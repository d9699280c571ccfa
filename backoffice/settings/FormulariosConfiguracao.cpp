/*
 * Makes one registraFormularioDoModulo call for each of three settings forms, the form's type
 * being the template argument; a further form takes a further line.
 */
#include "backoffice/settings/FormulariosConfiguracao.h"

#include "backoffice/data/FormularioDoModulo.h"
#include "backoffice/settings/TConfigFinanceira.h"
#include "backoffice/settings/TConfigSistema.h"
#include "backoffice/settings/TDadosEmpresa.h"

namespace dolvero::retaguarda {

void registraFormulariosConfiguracao()
{
    registraFormularioDoModulo<TDadosEmpresa>();
    registraFormularioDoModulo<TConfigSistema>();
    registraFormularioDoModulo<TConfigFinanceira>();
}

} // namespace dolvero::retaguarda
