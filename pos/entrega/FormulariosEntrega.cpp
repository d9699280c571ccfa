/*
 * Registers TFrmLocalEntrega with the data module's form registry, which creates it on request.
 */
#include "pos/entrega/FormulariosEntrega.h"

#include "pos/dados/FormularioDoModulo.h"
#include "pos/entrega/TFrmLocalEntrega.h"

namespace dolvero::pos {

void RegistraFormulariosEntrega()
{
    registraFormularioDoModulo<TFrmLocalEntrega>();
}

} // namespace dolvero::pos
