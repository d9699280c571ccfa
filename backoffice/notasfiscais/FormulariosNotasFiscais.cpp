#include "backoffice/notasfiscais/FormulariosNotasFiscais.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/notasfiscais/TFrmConfigNota.h"

namespace dolvero::retaguarda {

void registraFormulariosNotasFiscais()
{
    registraFormularioDoModulo<TFrmConfigNota>();
}

} // namespace dolvero::retaguarda
