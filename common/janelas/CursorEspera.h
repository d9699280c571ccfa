#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace dolvero {

// The wait cursor (the hourglass) for as long as the object lives, back
// however the work ends. Without a window system (a program of the command
// line) it does nothing.
class CursorEspera
{
public:
    CursorEspera()
        : ativo_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (ativo_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CursorEspera()
    {
        if (ativo_)
            QGuiApplication::restoreOverrideCursor();
    }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;

private:
    bool ativo_;
};

} // namespace dolvero
