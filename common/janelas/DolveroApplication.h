#pragma once

#include <QApplication>

#include <memory>

namespace dolvero {

class TerminationSignals;

// Loads Qt's own Brazilian Portuguese translation into the application;
// false when Qt's translations folder has none.
bool carregaTraducoesQt(QCoreApplication &app);

// The application object of both programs. Every event is delivered through
// guardHandler, so an exception that a handler let escape is shown through the
// installed error handler (setErrorHandler) instead of crossing the event loop.
// This is the last resort: handlers still run their bodies through
// guardHandler or safeSlot, which catch the exception where it arose.
//
// SIGTERM and SIGINT end the program cleanly (TerminationSignals, Shutdown):
// they are blocked before the QApplication base starts any thread, and read
// by the event loop from then on.
//
// Qt's own dialogs and buttons (the file and print dialogs, a box's standard
// buttons) speak Brazilian Portuguese: Qt's translation qtbase_pt_BR (else
// qtbase_pt) is loaded from Qt's translations folder.
class DolveroApplication : public QApplication
{
    Q_OBJECT

public:
    DolveroApplication(int &argc, char **argv);
    ~DolveroApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs the application's event loop, as QApplication::exec does, unless
    // the end was asked for before it (a signal read while the program was
    // starting): then it returns 0 at once. Hides QApplication::exec, so
    // app.exec() in main() is this one.
    static int exec();

private:
    std::unique_ptr<TerminationSignals> terminationSignals_;
};

} // namespace dolvero
