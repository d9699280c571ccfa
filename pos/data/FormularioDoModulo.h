#pragma once

#include "common/ui/ChamaFormulario.h"
#include "pos/data/TDatacliente.h"

namespace dolvero::pos {

// Registers a checkout form for ChamaFormulario: created on the program's
// data module (nothing while there is none), owned by the given window.
// Registering a class twice keeps the first registration.
template <class Formulario>
void registraFormularioDoModulo()
{
    const QString classe = RegistroFormularios::nomeDaClasse(Formulario::staticMetaObject);
    if (RegistroFormularios::disponivel(classe))
        return;
    RegistroFormularios::registra(classe, [](QWidget *dono) -> QWidget * {
        return Datacliente ? new Formulario(*Datacliente, dono) : nullptr;
    });
}

} // namespace dolvero::pos
