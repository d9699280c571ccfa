/*
 * Wraps the delivery of each event in guardHandler, with the base class's notify as the guarded
 * body.
 */
#include "common/ui/DolveroApplication.h"

#include "common/ui/HandlerGuard.h"

namespace dolvero {

DolveroApplication::DolveroApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool DolveroApplication::notify(QObject *receiver, QEvent *event)
{
    // Stays false when the delivery throws.
    bool handled = false;
    guardHandler(receiver, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace dolvero
