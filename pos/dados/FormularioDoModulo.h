#pragma once

#include "common/janelas/ChamaFormulario.h"
#include "pos/dados/TDatacliente.h"

namespace dolvero::pos {

// Registers a checkout form, made over the program's data module, for
// ChamaFormulario under its class name; a class registered already (by a
// test, say) keeps its factory.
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
