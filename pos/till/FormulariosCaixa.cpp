/*
 * Registers TFrmAberturaCaixa and TFrmMenu by class; a static flag, raised before the
 * registrations, makes every later call return without doing anything.
 */
#include "pos/till/FormulariosCaixa.h"

#include "common/ui/ChamaFormulario.h"
#include "pos/data/FormularioDoModulo.h"
#include "pos/data/TDatacliente.h"
#include "pos/menus/TFrmMenu.h"
#include "pos/till/TFrmAberturaCaixa.h"

namespace dolvero::pos {

void RegistraFormulariosCaixa()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    registraFormularioDoModulo<TFrmAberturaCaixa>();
    registraFormularioDoModulo<TFrmMenu>();
}

} // namespace dolvero::pos
