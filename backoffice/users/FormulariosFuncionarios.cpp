#include "backoffice/users/FormulariosFuncionarios.h"

#include "backoffice/data/FormularioDoModulo.h"
#include "backoffice/users/TAlteraSenhaGerente.h"
#include "backoffice/users/TFuncionarios.h"

namespace dolvero::retaguarda {

void registraFormulariosFuncionarios()
{
    registraFormularioDoModulo<TFuncionarios>();
    registraFormulario(TAlteraSenhaGerente::staticMetaObject, [](QWidget *dono) -> QWidget * {
        return Datacliente ? new TAlteraSenhaGerente(Datacliente->TBPadrao, dono) : nullptr;
    });
}

} // namespace dolvero::retaguarda
