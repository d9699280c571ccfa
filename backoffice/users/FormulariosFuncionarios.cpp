#include "backoffice/users/FormulariosFuncionarios.h"

#include "backoffice/data/TDatacliente.h"
#include "backoffice/users/TAlteraSenhaGerente.h"
#include "backoffice/users/TFuncionarios.h"
#include "common/ui/ChamaFormulario.h"

namespace dolvero::retaguarda {

namespace {

void registra(const QMetaObject &classe, RegistroFormularios::Fabrica fabrica)
{
    const QString nome = RegistroFormularios::nomeDaClasse(classe);
    if (!RegistroFormularios::disponivel(nome))
        RegistroFormularios::registra(nome, std::move(fabrica));
}

} // namespace

void registraFormulariosFuncionarios()
{
    registra(TFuncionarios::staticMetaObject, [](QWidget *dono) -> QWidget * {
        return Datacliente ? new TFuncionarios(*Datacliente, dono) : nullptr;
    });
    registra(TAlteraSenhaGerente::staticMetaObject, [](QWidget *dono) -> QWidget * {
        return Datacliente ? new TAlteraSenhaGerente(Datacliente->TBPadrao, dono) : nullptr;
    });
}

} // namespace dolvero::retaguarda
