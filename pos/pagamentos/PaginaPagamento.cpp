#include "pos/pagamentos/PaginaPagamento.h"

#include "common/janelas/CurrencyEdit.h"
#include "pos/venda/TPDV.h"

#include <QDialog>
#include <QLabel>

namespace dolvero::pos {

void abrePorCimaDoPagamento(QDialog &form)
{
    form.setWindowFlags(form.windowFlags() | Qt::FramelessWindowHint);
    form.setGeometry(25, 170, 390, 150);
}

void mostraValorRecebido()
{
    if (PDV)
        PDV->Label12->setText(
            (PDV->hhfCurrencyEdit1->value() + PDV->TotalCheques + PDV->TotalCartoes).formatCurrency());
}

} // namespace dolvero::pos
