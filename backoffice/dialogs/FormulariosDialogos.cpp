#include "backoffice/dialogs/FormulariosDialogos.h"

#include "backoffice/dialogs/FormularioRetaguarda.h"
#include "backoffice/dialogs/TFrmAbout.h"
#include "backoffice/dialogs/TProgresso.h"

namespace dolvero::retaguarda {

void registraFormulariosDialogos()
{
    registraFormularioRetaguarda<TFrmAbout>();
    const QString progresso = RegistroFormularios::nomeDaClasse(TProgresso::staticMetaObject);
    if (!RegistroFormularios::disponivel(progresso))
        RegistroFormularios::registra<TProgresso>();
}

} // namespace dolvero::retaguarda
