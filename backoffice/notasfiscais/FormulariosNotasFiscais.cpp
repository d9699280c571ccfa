#include "backoffice/notasfiscais/FormulariosNotasFiscais.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/notasfiscais/TFrmCadastraNota.h"
#include "backoffice/notasfiscais/TFrmConfigNota.h"

namespace dolvero::retaguarda {

void registraFormulariosNotasFiscais()
{
    registraFormularioDoModulo<TFrmCadastraNota>();
    registraFormularioDoModulo<TFrmConfigNota>();
}

} // namespace dolvero::retaguarda
