/*
 * Makes the sale screen's forms available by class name. Each registration stores how to build a
 * form; forms that belong to the payment module come from its own registration, called from here.
 */
#include "pos/sale/FormulariosVenda.h"

#include "common/fechamento/TFechaCaixa.h"
#include "common/ui/ChamaFormulario.h"
#include "pos/data/FormularioDoModulo.h"
#include "pos/data/TDatacliente.h"
#include "pos/pagamentos/FormulariosPagamento.h"
#include "pos/sale/TLancManual.h"
#include "pos/sale/TPesqProdutos.h"
#include "pos/sale/TSelVendedor.h"

namespace dolvero::pos {

void RegistraFormulariosVenda()
{
    // Later calls return at once, since the flag is set before the first registration runs.
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    registraFormularioDoModulo<TPesqProdutos>();
    registraFormularioDoModulo<TSelVendedor>();
    registraFormularioDoModulo<TLancManual>();
    RegistraFormulariosPagamento();
    // The till closing report of the cashier menu: only the session user's
    // sessions (the form's flag as created).
    const QString fechaCaixa = RegistroFormularios::nomeDaClasse(TFechaCaixa::staticMetaObject);
    // A class name already registered keeps its existing factory.
    if (!RegistroFormularios::disponivel(fechaCaixa)) {
        RegistroFormularios::registra(fechaCaixa, [](QWidget *dono) -> QWidget * {
            // Datacliente is read when the form is opened, not at registration; while it is null,
            // no form is made.
            if (!Datacliente)
                return nullptr;
            return new TFechaCaixa(Datacliente->IBDolvero, Datacliente->usuarioSessao(), Datacliente->pastaPrograma(),
                                   dono);
        });
    }
}

} // namespace dolvero::pos
