/*
 * Warns of low paper by giving the PainelAviso base its texts and sizes; the key handler ends the
 * dialog with Ok on ENTER and does nothing on other keys.
 */
#include "pos/dialogos/TFrmPoucoPapel.h"

#include "common/janelas/DialogHost.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSize>

namespace dolvero::pos {

TFrmPoucoPapel::TFrmPoucoPapel(QWidget *parent)
    : PainelAviso(QStringLiteral("FrmPoucoPapel"), QStringLiteral("Pressione ENTER para continuar"), 16,
                  QSize(420, 140), parent)
{
    Label1->setText(QStringLiteral("Atenção!!! Pouco Papel!!!"));
}

void TFrmPoucoPapel::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        endModal(*this, ModalResult::Ok);
}

} // namespace dolvero::pos
