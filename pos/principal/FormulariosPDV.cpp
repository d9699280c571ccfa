/*
 * Gathers the form registrations of the point of sale's areas into one call, which does its work
 * the first time and returns at once afterwards.
 */
#include "pos/principal/FormulariosPDV.h"

#include "pos/caixa/FormulariosCaixa.h"
#include "pos/configuracoes/FormulariosParametros.h"
#include "pos/dados/FormularioDoModulo.h"
#include "pos/entrega/FormulariosEntrega.h"
#include "pos/farmaciapopular/FormulariosFarmaciaPopular.h"
#include "pos/menus/TFrmMenu.h"
#include "pos/pagamentos/FormulariosPagamento.h"
#include "pos/pbm/FormulariosPbm.h"
#include "pos/recebimentos/FormulariosRecebimento.h"
#include "pos/tef/JanelasTef.h"
#include "pos/venda/FormulariosVenda.h"

namespace dolvero::pos {

void RegistraFormulariosPDV()
{
    static bool registrados = false;
    if (registrados)
        return;
    // Set before the registrations run, not after them, so that a call made while they are still
    // running also returns instead of registering everything twice.
    registrados = true;
    RegistraFormulariosVenda();
    RegistraFormulariosPagamento();
    RegistraFormulariosRecebimento();
    RegistraFormulariosEntrega();
    RegistraFormulariosParametros();
    RegistraFormulariosCaixa();
    RegistraFormulariosTef();
    RegistraFormulariosFarmaciaPopular();
    RegistraFormulariosPbm();
    registraFormularioDoModulo<TFrmMenu>();
}

} // namespace dolvero::pos
