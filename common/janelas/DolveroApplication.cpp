#include "common/janelas/DolveroApplication.h"

#include "common/janelas/HandlerGuard.h"
#include "common/processo/Shutdown.h"
#include "common/processo/TerminationSignals.h"

#include <QLibraryInfo>
#include <QTranslator>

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

bool carregaTraducoesQt(QCoreApplication &app)
{
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *nome : {"qtbase_pt_BR", "qtbase_pt"}) {
        auto *traducao = new QTranslator(&app);
        if (traducao->load(QLatin1String(nome), pasta) && QCoreApplication::installTranslator(traducao))
            return true;
        delete traducao;
    }
    return false;
}

DolveroApplication::DolveroApplication(int &argc, char **argv)
    : QApplication(blockingTerminationSignals(argc), argv)
    , terminationSignals_(std::make_unique<TerminationSignals>())
{
    // Without it Qt's dialogs speak English (the package that brings it is
    // installed by setup.sh).
    carregaTraducoesQt(*this);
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
