/*
 * Asks whether to try the printer again and holds the user there until a key answers. FormKeyDown
 * turns the key into the result, closeEvent refuses other ways out, and changeEvent with
 * FormDeactivate brings the window back when another one takes the focus.
 */
#include "pos/data/TFrmTentarNovamente.h"

#include "common/ui/DialogHost.h"
#include "common/ui/HandlerGuard.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSize>
#include <QTimer>

namespace dolvero::pos {

TFrmTentarNovamente::TFrmTentarNovamente(QWidget *parent)
    : PainelAviso(QStringLiteral("FrmTentarNovamente"),
                  QStringLiteral("ENTER PARA SIM                    ESC PARA NÃO"), 14, QSize(460, 150), parent)
{
    Label1->setText(QStringLiteral("A impressora não responde !!! ") + QStringLiteral("\n")
                    + QStringLiteral("Tentar novamente ?"));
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
        // setResult only stores the value, so the question stays open.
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
    PainelAviso::changeEvent(event);
    // ActivationChange arrives on gaining the focus as well as on losing it, hence the
    // isActiveWindow test.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        guardHandler(this, [this] { FormDeactivate(); });
}

void TFrmTentarNovamente::FormDeactivate()
{
    // Once the window system has finished the change of active window.
    QTimer::singleShot(0, this, [this] {
        // Tested again because the question may have been answered, or have regained the focus,
        // before the timer fired.
        if (isVisible() && !isActiveWindow()) {
            raise();
            activateWindow();
        }
    });
}

} // namespace dolvero::pos
