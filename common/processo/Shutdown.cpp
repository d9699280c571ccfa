#include "common/processo/Shutdown.h"

#include <QCoreApplication>
#include <QTimer>

namespace dolvero {

namespace {

// Read and written on the main thread only (the signals are read there).
bool g_requested = false;

} // namespace

bool Shutdown::requested()
{
    return g_requested;
}

void Shutdown::request()
{
    g_requested = true;
    QCoreApplication::exit(0);
}

void Shutdown::reset()
{
    g_requested = false;
    // After QCoreApplication::exit every new event loop returns at once until
    // the application's loop has run and returned.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QTimer::singleShot(0, app, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

} // namespace dolvero
