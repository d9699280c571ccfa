#include "backoffice/cobranca/FormulariosCobranca.h"

#include "backoffice/cobranca/TBanco.h"
#include "backoffice/cobranca/TCobranca.h"
#include "backoffice/cobranca/TConfigCartaCobranca.h"
#include "backoffice/cobranca/TDesfazCob.h"
#include "backoffice/cobranca/TEnviaemail.h"
#include "backoffice/cobranca/TRelBoletos.h"
#include "backoffice/cobranca/TSegundaVia.h"
#include "backoffice/cobranca/TRetCnab.h"
#include "backoffice/dados/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosCobranca()
{
    registraFormularioDoModulo<TCobranca>();
    registraFormularioDoModulo<TBanco>();
    registraFormularioDoModulo<TConfigCartaCobranca>();
    registraFormularioDoModulo<TDesfazCob>();
    registraFormularioDoModulo<TSegundaVia>();
    registraFormularioDoModulo<TEnviaemail>();
    registraFormularioDoModulo<TRelBoletos>();
    registraFormularioDoModulo<TRetCnab>();
}

} // namespace dolvero::retaguarda
