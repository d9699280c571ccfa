#include "pos/data/TFrmTentarNovamente.h"

#include "common/ui/DialogHost.h"
#include "common/ui/Forms.h"
#include "common/ui/HandlerGuard.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace dolvero::pos {

TFrmTentarNovamente::TFrmTentarNovamente(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTentarNovamente"));
    makeBorderless(*this, true);
    paintPanel(*this, Qt::red, Qt::white);

    Label1 = new QLabel(QStringLiteral("A impressora não responde !!! ") + QStringLiteral("\n")
                            + QStringLiteral("Tentar novamente ?"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont fonte = Label1->font();
    fonte.setBold(true);
    fonte.setPointSize(14);
    Label1->setFont(fonte);

    Label2 = new QLabel(QStringLiteral("ENTER PARA SIM                    ESC PARA NÃO"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 1);
    layout->addWidget(Label2);
    resize(460, 150);
}

void TFrmTentarNovamente::keyPressEvent(QKeyEvent *event)
{
    guardHandler(this, [&] { FormKeyDown(event); });
}

void TFrmTentarNovamente::FormKeyDown(QKeyEvent *event)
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
        setResult(static_cast<int>(ModalResult::None));
        break;
    }
}

void TFrmTentarNovamente::closeEvent(QCloseEvent *event)
{
    // Only ENTER and ESC end it.
    event->ignore();
}

void TFrmTentarNovamente::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        guardHandler(this, [this] { FormDeactivate(); });
}

void TFrmTentarNovamente::FormDeactivate()
{
    // Once the window system has finished the change of active window.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !isActiveWindow()) {
            raise();
            activateWindow();
        }
    });
}

} // namespace dolvero::pos
