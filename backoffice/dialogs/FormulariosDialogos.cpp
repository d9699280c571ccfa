/*
 * One call registers both dialogs, TFrmAbout through the data module's template and TProgresso
 * through the simple one.
 */
#include "backoffice/dialogs/FormulariosDialogos.h"

#include "backoffice/data/FormularioDoModulo.h"
#include "backoffice/dialogs/TFrmAbout.h"
#include "backoffice/dialogs/TProgresso.h"

namespace dolvero::retaguarda {

void registraFormulariosDialogos()
{
    registraFormularioDoModulo<TFrmAbout>();
    registraFormularioSimples<TProgresso>();
}

} // namespace dolvero::retaguarda
