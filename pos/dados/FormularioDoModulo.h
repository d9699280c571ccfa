#pragma once

#include "common/janelas/ChamaFormulario.h"
#include "pos/dados/TDatacliente.h"

namespace dolvero::pos {

// Registers the factory of a checkout form for ChamaFormulario under its
// class name; a class registered already (by a test, say) keeps its factory.
template <class Formulario>
void registraFormularioSeFalta(RegistroFormularios::Fabrica fabrica)
{
    const QString classe = RegistroFormularios::nomeDaClasse(Formulario::staticMetaObject);
    if (!RegistroFormularios::disponivel(classe))
        RegistroFormularios::registra(classe, std::move(fabrica));
}

// Registers a checkout form, made over the program's data module, for
// ChamaFormulario under its class name; a class registered already (by a
// test, say) keeps its factory.
template <class Formulario>
void registraFormularioDoModulo()
{
    registraFormularioSeFalta<Formulario>([](QWidget *dono) -> QWidget * {
        return Datacliente ? new Formulario(*Datacliente, dono) : nullptr;
    });
}

} // namespace dolvero::pos
