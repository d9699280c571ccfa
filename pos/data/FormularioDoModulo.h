#pragma once

#include "common/ui/ChamaFormulario.h"
#include "pos/data/TDatacliente.h"

namespace dolvero::pos {

// Registers a form of the point of sale that is made over the program's data
// module, so that ChamaFormulario opens it by its class name. A class that
// has a form registered already keeps it (a test's stand-in, say); with no
// data module nothing is made.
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
