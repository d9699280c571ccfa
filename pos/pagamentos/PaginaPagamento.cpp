/*
 * Adds the frameless flag to the dialog's existing window flags and fixes its geometry.
 */
#include "pos/pagamentos/PaginaPagamento.h"

#include <QDialog>

namespace dolvero::pos {

void abrePorCimaDoPagamento(QDialog &form)
{
    form.setWindowFlags(form.windowFlags() | Qt::FramelessWindowHint);
    form.setGeometry(25, 170, 390, 150);
}

} // namespace dolvero::pos
