#include "pos/sale/FormulariosVenda.h"

#include "common/ui/ChamaFormulario.h"
#include "pos/data/TDatacliente.h"
#include "pos/sale/TLancManual.h"
#include "pos/sale/TPesqProdutos.h"
#include "pos/sale/TSelVendedor.h"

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

void RegistraFormulariosVenda()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    registra<TPesqProdutos>();
    registra<TSelVendedor>();
    registra<TLancManual>();
}

} // namespace dolvero::pos
