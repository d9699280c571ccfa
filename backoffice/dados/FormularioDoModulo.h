#pragma once

#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/ChamaFormulario.h"

namespace dolvero::retaguarda {

// Registers a back-office form for ChamaFormulario under its class name, so
// that the main window's item of that name opens it. A class registered
// already (by a test, say) keeps its factory.
inline void registraFormulario(const QMetaObject &classe, RegistroFormularios::Fabrica fabrica)
{
    const QString nome = RegistroFormularios::nomeDaClasse(classe);
    if (!RegistroFormularios::disponivel(nome))
        RegistroFormularios::registra(nome, std::move(fabrica));
}

// A form made over the program's data module: Formulario(TDatacliente &,
// QWidget *dono); nothing is made while there is no data module.
template <class Formulario>
void registraFormularioDoModulo()
{
    registraFormulario(Formulario::staticMetaObject, [](QWidget *dono) -> QWidget * {
        return Datacliente ? new Formulario(*Datacliente, dono) : nullptr;
    });
}

// A form that needs nothing but its owner: Formulario(QWidget *dono).
template <class Formulario>
void registraFormularioSimples()
{
    registraFormulario(Formulario::staticMetaObject,
                       [](QWidget *dono) -> QWidget * { return new Formulario(dono); });
}

} // namespace dolvero::retaguarda
