#pragma once

#include "common/dinheiro/Money.h"
#include "common/inicio/Terminal.h"

#include <QString>

namespace dolvero::pos {

class TDatacliente;

// What the two instalment forms (TFormaPagamento, TPagPersonalizado) share
// of the sale screen's credit sale.
namespace parcelamento {

// What the sale screen that opens an instalment form gives it: its
// terminal, the purchase the plan pays (the total it shows, which holds the
// sale's discount or surcharge already) and what the customer handed over
// so far (the cash field, the cheques and the cards).
struct Venda
{
    Terminal terminal;
    Money compra;
    Money recebido;
};

// The refusal of an entry for a purchase; empty when it may be given.
QString recusaDaEntrada(Money entrada, Money compra);
// Deletes the terminal's AUXPARCELAMENTO rows through the data module's
// TBAuxParc, which stays open on the terminal.
void apagaParcelas(TDatacliente &dm, const Terminal &terminal);
// The plan on the blackboard: the number of instalments (the entry counting
// as one) and the entry. The form hands the same to the sale screen.
void gravaPlano(TDatacliente &dm, int parcelas, Money entrada);

} // namespace parcelamento
} // namespace dolvero::pos
