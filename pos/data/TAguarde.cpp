#include "pos/data/TAguarde.h"

#include "common/ui/DialogHost.h"
#include "common/ui/Forms.h"
#include "common/ui/HandlerGuard.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace dolvero::pos {

TAguarde::TAguarde(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Aguarde"));
    makeBorderless(*this, true);
    paintPanel(*this, Qt::red, Qt::white);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont fonte = Label1->font();
    fonte.setBold(true);
    fonte.setPointSize(12);
    Label1->setFont(fonte);

    Label2 = new QLabel(QStringLiteral("ENTER = SIM                               ESC = NÃO"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(fonte);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 1);
    layout->addWidget(Label2);
    resize(520, 160);
}

void TAguarde::keyPressEvent(QKeyEvent *event)
{
    guardHandler(this, [&] { FormKeyDown(event); });
}

void TAguarde::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        endModal(*this, ModalResult::Yes);
        break;
    case Qt::Key_Escape:
        endModal(*this, ModalResult::No);
        break;
    default:
        break;
    }
}

void TAguarde::closeEvent(QCloseEvent *event)
{
    // Only ENTER and ESC end it.
    event->ignore();
}

} // namespace dolvero::pos
