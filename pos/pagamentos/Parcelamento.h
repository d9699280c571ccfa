#pragma once

#include "common/dinheiro/Money.h"

#include <QString>

namespace dolvero::pos {

class TDatacliente;

// What the two instalment forms (TFormaPagamento, TPagPersonalizado) share
// of the sale screen's credit sale.
namespace parcelamento {

// The purchase the plan pays: the total the sale screen shows, which holds
// the sale's discount or surcharge already.
Money valorDaCompra();
// What the customer handed over so far: the cash field, the cheques and the
// cards.
Money valorRecebido();
// The refusal of an entry for a purchase; empty when it may be given.
QString recusaDaEntrada(Money entrada, Money compra);
// Deletes the terminal's AUXPARCELAMENTO rows through the data module's
// TBAuxParc, which stays open on the terminal.
void apagaParcelas(TDatacliente &dm);
// The plan for the sale screen and the blackboard: the number of
// instalments (the entry counting as one) and the entry.
void gravaPlano(TDatacliente &dm, int parcelas, Money entrada);

} // namespace parcelamento
} // namespace dolvero::pos
