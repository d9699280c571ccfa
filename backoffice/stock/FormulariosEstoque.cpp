#include "backoffice/stock/FormulariosEstoque.h"

#include "backoffice/data/TDatacliente.h"
#include "backoffice/stock/TAlteraEstoque.h"
#include "backoffice/stock/TFrmInventarioInicial.h"
#include "backoffice/stock/TTransfCCusto.h"
#include "common/ui/ChamaFormulario.h"

namespace dolvero::retaguarda {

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

void registraFormulariosEstoque()
{
    registra<TAlteraEstoque>();
    registra<TTransfCCusto>();
    registra<TFrmInventarioInicial>();
}

} // namespace dolvero::retaguarda
