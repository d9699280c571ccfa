#pragma once

#include "common/ui/ChamaFormulario.h"
#include "pos/data/TDatacliente.h"

#include <QWidget>

namespace dolvero::pos {

// Registers the factory of a checkout form that is made over the data
// module: `Formulario(TDatacliente &, QWidget *dono)`. A class registered
// already keeps its factory; without a data module the factory makes nothing.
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
