/*
 * Pairs each dialog with the registration that fits its constructor: TFrmAbout takes the data
 * module, TProgresso only a parent.
 */
#include "backoffice/dialogos/FormulariosDialogos.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/dialogos/TFrmAbout.h"
#include "backoffice/dialogos/TProgresso.h"

namespace dolvero::retaguarda {

void registraFormulariosDialogos()
{
    registraFormularioDoModulo<TFrmAbout>();
    registraFormularioSimples<TProgresso>();
}

} // namespace dolvero::retaguarda
