#include "common/janelas/DolveroApplication.h"

#include "common/janelas/HandlerGuard.h"
#include "common/processo/Shutdown.h"
#include "common/processo/TerminationSignals.h"

namespace dolvero {

namespace {

// Evaluated in the base's argument list, so the signals are blocked before
// QApplication (or anything after it) starts a thread.
int &blockingTerminationSignals(int &argc)
{
    TerminationSignals::block();
    return argc;
}

} // namespace

DolveroApplication::DolveroApplication(int &argc, char **argv)
    : QApplication(blockingTerminationSignals(argc), argv)
    , terminationSignals_(std::make_unique<TerminationSignals>())
{
}

DolveroApplication::~DolveroApplication() = default;

bool DolveroApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    guardHandler(receiver, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

int DolveroApplication::exec()
{
    // QApplication::exec would clear what QCoreApplication::exit left and
    // wait for a request that has already come.
    if (Shutdown::requested())
        return 0;
    return QApplication::exec();
}

} // namespace dolvero
