#include "backoffice/precos/RegistraFormulariosPrecos.h"

#include "backoffice/data/TDatacliente.h"
#include "backoffice/precos/TABCFarma.h"
#include "common/ui/ChamaFormulario.h"

namespace dolvero::retaguarda {

void registraFormulariosPrecos()
{
    RegistroFormularios::registra(RegistroFormularios::nomeDaClasse(TABCFarma::staticMetaObject),
                                  [](QWidget *dono) -> QWidget * {
                                      return Datacliente ? new TABCFarma(*Datacliente, dono) : nullptr;
                                  });
}

} // namespace dolvero::retaguarda
