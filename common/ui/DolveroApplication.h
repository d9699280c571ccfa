#pragma once

#include <QApplication>

namespace dolvero {

// The application object of both programs. Every event is delivered through
// guardHandler, so an exception that a handler let escape is shown through the
// installed error handler (setErrorHandler) instead of crossing the event loop.
// This is the last resort: handlers still run their bodies through
// guardHandler or safeSlot, which catch the exception where it arose.
class DolveroApplication : public QApplication
{
    Q_OBJECT

public:
    DolveroApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace dolvero
