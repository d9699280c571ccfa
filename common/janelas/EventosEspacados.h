#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace dolvero {

// Lets the window messages through during a long loop at most every 50 ms:
// the gauge moves and the window repaints without the loop paying for a pass
// of the event loop at every row.
class EventosEspacados
{
public:
    explicit EventosEspacados(QEventLoop::ProcessEventsFlags filtro = QEventLoop::AllEvents)
        : filtro_(filtro)
    {
    }

    void deixaPassar()
    {
        if (ultima_.isValid() && ultima_.elapsed() < IntervaloMs)
            return;
        QCoreApplication::processEvents(filtro_);
        ultima_.restart();
    }

private:
    static constexpr qint64 IntervaloMs = 50;
    QEventLoop::ProcessEventsFlags filtro_;
    QElapsedTimer ultima_;
};

} // namespace dolvero
