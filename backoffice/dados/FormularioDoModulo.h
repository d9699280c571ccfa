#pragma once

#include "backoffice/dados/TDatacliente.h"
#include "common/cadastro/FormularioCadastro.h"
#include "common/janelas/ChamaFormulario.h"

#include <span>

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

// A register of an area declared once, as data: the main window's item that
// opens it and the register itself. An area keeps its registers in one
// table, which registers them (registraCadastros) and which the main window
// places, in its order, where the area's items go (TF_Menu).
struct CadastroDoMenu
{
    // The item's object name and caption, and how it opens the register.
    const char *item;
    QString legenda;
    ModoFormulario modo;
    RegistroSimples registro;
};

// Registers each register of an area's table under its class name.
inline void registraCadastros(std::span<const CadastroDoMenu> cadastros)
{
    for (const CadastroDoMenu &cadastro : cadastros) {
        const QString nome = cadastro.registro.classe;
        if (!RegistroFormularios::disponivel(nome))
            RegistroFormularios::registra(nome, [&registro = cadastro.registro](QWidget *dono) -> QWidget * {
                return Datacliente ? new FormularioCadastro(*Datacliente, registro, dono) : nullptr;
            });
    }
}

} // namespace dolvero::retaguarda
