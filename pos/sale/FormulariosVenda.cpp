#include "pos/sale/FormulariosVenda.h"

#include "common/fechamento/TFechaCaixa.h"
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
    // The till closing report of the cashier menu: only the session user's
    // sessions (the form's flag as created).
    const QString fechaCaixa = RegistroFormularios::nomeDaClasse(TFechaCaixa::staticMetaObject);
    if (!RegistroFormularios::disponivel(fechaCaixa)) {
        RegistroFormularios::registra(fechaCaixa, [](QWidget *dono) -> QWidget * {
            if (!Datacliente)
                return nullptr;
            return new TFechaCaixa(Datacliente->IBDolvero, Datacliente->usuarioSessao(), Datacliente->pastaPrograma(),
                                   dono);
        });
    }
}

} // namespace dolvero::pos
