#include "pos/till/FormulariosCaixa.h"

#include "common/ui/ChamaFormulario.h"
#include "pos/data/TDatacliente.h"
#include "pos/menus/TFrmMenu.h"
#include "pos/till/TFrmAberturaCaixa.h"

namespace dolvero::pos {

namespace {

template <class Formulario>
void registra()
{
    const QString classe = RegistroFormularios::nomeDaClasse(Formulario::staticMetaObject);
    if (RegistroFormularios::disponivel(classe))
        return;
    RegistroFormularios::registra(classe, [](QWidget *dono) -> QWidget * {
        return Datacliente ? new Formulario(*Datacliente, dono) : nullptr;
    });
}

} // namespace

void RegistraFormulariosCaixa()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    registra<TFrmAberturaCaixa>();
    registra<TFrmMenu>();
}

} // namespace dolvero::pos
