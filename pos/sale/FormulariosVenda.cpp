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
    RegistroFormularios::registra(RegistroFormularios::nomeDaClasse(Formulario::staticMetaObject),
                                  [](QWidget *dono) -> QWidget * {
                                      return Datacliente ? new Formulario(*Datacliente, dono) : nullptr;
                                  });
}

} // namespace

void RegistraFormulariosVenda()
{
    registra<TPesqProdutos>();
    registra<TSelVendedor>();
    registra<TLancManual>();
}

} // namespace dolvero::pos
