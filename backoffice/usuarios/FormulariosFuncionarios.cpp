/*
 * Hooks two forms into the registry that opens forms by class: the employee register through the
 * shared data-module template, the manager password dialog through a factory that also creates the
 * dataset it edits.
 */
#include "backoffice/usuarios/FormulariosFuncionarios.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/usuarios/TAlteraSenhaGerente.h"
#include "backoffice/usuarios/TFuncionarios.h"

namespace dolvero::retaguarda {

void registraFormulariosFuncionarios()
{
    registraFormularioDoModulo<TFuncionarios>();
    registraFormulario(TAlteraSenhaGerente::staticMetaObject, [](QWidget *dono) -> QWidget * {
        if (!Datacliente)
            return nullptr;
        // The dialog's own company row, which goes with it.
        Consulta &padrao = Datacliente->cria(consultas::TBPadrao, *Datacliente);
        auto *dialogo = new TAlteraSenhaGerente(padrao, dono);
        // The dialog keeps only a reference to the dataset, so both must have the same lifetime.
        padrao.setParent(dialogo);
        return dialogo;
    });
}

} // namespace dolvero::retaguarda
