/*
 * Builds a red, borderless warning with two centred labels and waits for ENTER. Key presses go
 * through guardHandler to FormKeyDown, which ends the dialog with Ok.
 */
#include "pos/data/TFrmPoucoPapel.h"

#include "common/ui/DialogHost.h"
#include "common/ui/Forms.h"
#include "common/ui/HandlerGuard.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace dolvero::pos {

TFrmPoucoPapel::TFrmPoucoPapel(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPoucoPapel"));
    makeBorderless(*this, true);
    paintPanel(*this, Qt::red, Qt::white);

    Label1 = new QLabel(QStringLiteral("Atenção!!! Pouco Papel!!!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont fonte = Label1->font();
    fonte.setBold(true);
    fonte.setPointSize(16);
    Label1->setFont(fonte);

    Label2 = new QLabel(QStringLiteral("Pressione ENTER para continuar"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 1);
    layout->addWidget(Label2);
    resize(420, 140);
}

// QDialog's own key handling is not called, so ESC does not reject the warning.
void TFrmPoucoPapel::keyPressEvent(QKeyEvent *event)
{
    guardHandler(this, [&] { FormKeyDown(event); });
}

void TFrmPoucoPapel::FormKeyDown(QKeyEvent *event)
{
    // Key_Return is the main keyboard's ENTER and Key_Enter the keypad's; both are accepted, and
    // other keys leave the warning open.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        endModal(*this, ModalResult::Ok);
}

} // namespace dolvero::pos
