/*
 * Registers the employee form by its class and the manager password dialog with a factory of its
 * own, because that dialog takes a company query instead of the data module.
 */
#include "backoffice/users/FormulariosFuncionarios.h"

#include "backoffice/data/Consultas.h"
#include "backoffice/data/FormularioDoModulo.h"
#include "backoffice/users/TAlteraSenhaGerente.h"
#include "backoffice/users/TFuncionarios.h"

namespace dolvero::retaguarda {

void registraFormulariosFuncionarios()
{
    registraFormularioDoModulo<TFuncionarios>();
    registraFormulario(TAlteraSenhaGerente::staticMetaObject, [](QWidget *dono) -> QWidget * {
        // Without the data module no query can be made, so the factory returns null.
        if (!Datacliente)
            return nullptr;
        // The dialog's own company row, which goes with it.
        Consulta &padrao = Datacliente->cria(consultas::TBPadrao, *Datacliente);
        auto *dialogo = new TAlteraSenhaGerente(padrao, dono);
        padrao.setParent(dialogo);
        return dialogo;
    });
}

} // namespace dolvero::retaguarda
