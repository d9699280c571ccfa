#include "backoffice/entregas/FormulariosEntregas.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/entregas/TFrmEntregadores.h"
#include "backoffice/entregas/TFrmEntregas.h"
#include "backoffice/entregas/TFrmListaEntregas.h"
#include "backoffice/entregas/TFrmSetoresEntrega.h"

namespace dolvero::retaguarda {

void registraFormulariosEntregas()
{
    registraFormularioDoModulo<TFrmEntregadores>();
    registraFormularioDoModulo<TFrmSetoresEntrega>();
    registraFormularioDoModulo<TFrmEntregas>();
    registraFormularioDoModulo<TFrmListaEntregas>();
}

} // namespace dolvero::retaguarda
