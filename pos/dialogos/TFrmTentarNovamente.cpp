/*
 * Asks whether to try the printer again, leaving the answer keys to respondeSimNao of the
 * PainelAviso base and scheduling a return of the focus when the visible dialog stops being the
 * active window.
 */
#include "pos/dialogos/TFrmTentarNovamente.h"

#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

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
    fechaSoPorTecla();
}

void TFrmTentarNovamente::FormKeyDown(QKeyEvent *event)
{
    // A key that is no answer resets the result, so no earlier value is left in it.
    if (!respondeSimNao(event))
        setResult(static_cast<int>(ModalResult::None));
}

void TFrmTentarNovamente::changeEvent(QEvent *event)
{
    PainelAviso::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        guardHandler(this, [this] { FormDeactivate(); });
}

void TFrmTentarNovamente::FormDeactivate()
{
    // Once the window system has finished the change of active window.
    QTimer::singleShot(0, this, [this] {
        // Checked again because the dialog may have closed or become active before this runs.
        if (isVisible() && !isActiveWindow()) {
            raise();
            activateWindow();
        }
    });
}

} // namespace dolvero::pos
