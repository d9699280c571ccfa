#pragma once

#include "backoffice/data/TDatacliente.h"
#include "common/ui/ChamaFormulario.h"

namespace dolvero::retaguarda {

// Registers a back-office form made over the program's data module for
// ChamaFormulario under its class name; a class registered already (by a
// test, say) keeps its factory.
template <class Formulario>
void registraFormularioRetaguarda()
{
    const QString classe = RegistroFormularios::nomeDaClasse(Formulario::staticMetaObject);
    if (RegistroFormularios::disponivel(classe))
        return;
    RegistroFormularios::registra(classe, [](QWidget *dono) -> QWidget * {
        return Datacliente ? new Formulario(*Datacliente, dono) : nullptr;
    });
}

} // namespace dolvero::retaguarda
