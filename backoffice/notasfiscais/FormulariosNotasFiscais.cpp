#include "backoffice/notasfiscais/FormulariosNotasFiscais.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/notasfiscais/TFrmCadastraNota.h"
#include "backoffice/notasfiscais/TFrmConfigNota.h"
#include "backoffice/notasfiscais/TFrmManutencaoNotas.h"

namespace dolvero::retaguarda {

void registraFormulariosNotasFiscais()
{
    registraFormularioDoModulo<TFrmCadastraNota>();
    registraFormularioDoModulo<TFrmConfigNota>();
    registraFormularioDoModulo<TFrmManutencaoNotas>();
}

} // namespace dolvero::retaguarda
