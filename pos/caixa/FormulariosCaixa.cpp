/*
 * Records how to make the till opening form; calls after the first return at the flag.
 */
#include "pos/caixa/FormulariosCaixa.h"

#include "common/janelas/ChamaFormulario.h"
#include "pos/dados/FormularioDoModulo.h"
#include "pos/dados/TDatacliente.h"
#include "pos/caixa/TFrmAberturaCaixa.h"
#include "pos/venda/TPDV.h"

namespace dolvero::pos {

void RegistraFormulariosCaixa()
{
    static bool registrados = false;
    if (registrados)
        return;
    registrados = true;
    // The till opening opens the session of the sale screen's terminal.
    registraFormularioSeFalta<TFrmAberturaCaixa>([](QWidget *dono) -> QWidget * {
        // Looked up when the form is asked for, not at registration. Without a data module or a
        // sale screen the factory gives null.
        TPDV *tela = Datacliente ? TPDV::TelaQueAbre(dono) : nullptr;
        return tela ? new TFrmAberturaCaixa(*Datacliente, tela->terminal(), dono) : nullptr;
    });
}

} // namespace dolvero::pos
