/*
 * Registers the back office's forms, area by area, so that they can be opened by class name. It
 * does so once per run of the program: later calls return without touching the registry.
 */
#include "backoffice/main/FormulariosRetaguarda.h"

#include "backoffice/catalogo/FormulariosCatalogo.h"
#include "backoffice/dialogs/FormulariosDialogos.h"
#include "backoffice/farmaciapopular/FormulariosFarmaciaPopular.h"
#include "backoffice/precos/RegistraFormulariosPrecos.h"
#include "backoffice/settings/FormulariosConfiguracao.h"
#include "backoffice/stock/FormulariosEstoque.h"
#include "backoffice/update/RegistraFormulariosAtualizacao.h"
#include "backoffice/users/FormulariosFuncionarios.h"

namespace dolvero::retaguarda {

void RegistraFormulariosRetaguarda()
{
    static bool registrados = false;
    if (registrados)
        return;
    // Set before the areas are registered, so that a call made from within one of them would
    // return at once.
    registrados = true;
    // One line per area; each area registers its forms through
    // registraFormularioDoModulo (backoffice/data/FormularioDoModulo.h).
    registraFormulariosDialogos();
    registraFormulariosConfiguracao();
    registraFormulariosFuncionarios();
    registraFormulariosEstoque();
    registraFormulariosCatalogo();
    registraFormulariosPrecos();
    registraFormulariosAtualizacao();
    registraFormulariosFarmaciaPopular();
}

} // namespace dolvero::retaguarda
