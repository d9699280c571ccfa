#include "backoffice/main/FormulariosRetaguarda.h"

#include "backoffice/main/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void RegistraFormulariosRetaguarda()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    // One line per form as each is written, for instance:
    //     registraFormularioDoModulo<TSecao>();
}

} // namespace dolvero::retaguarda
