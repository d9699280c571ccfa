#pragma once

#include "backoffice/data/TDatacliente.h"
#include "common/ui/ChamaFormulario.h"

namespace dolvero::retaguarda {

// Registers a back-office form for ChamaFormulario under its class name, so
// that the main window's item of that name opens it. The form is made over
// the program's data module: Formulario(TDatacliente &, QWidget *dono). A
// class registered already (by a test, say) keeps its factory.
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

// The same for a form that needs nothing but its owner: Formulario(QWidget *dono).
template <class Formulario>
void registraFormularioSimples()
{
    const QString classe = RegistroFormularios::nomeDaClasse(Formulario::staticMetaObject);
    if (!RegistroFormularios::disponivel(classe))
        RegistroFormularios::registra<Formulario>();
}

} // namespace dolvero::retaguarda
