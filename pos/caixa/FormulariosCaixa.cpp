#include "pos/caixa/FormulariosCaixa.h"

#include "common/janelas/ChamaFormulario.h"
#include "pos/dados/FormularioDoModulo.h"
#include "pos/dados/TDatacliente.h"
#include "pos/menus/TFrmMenu.h"
#include "pos/caixa/TFrmAberturaCaixa.h"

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
