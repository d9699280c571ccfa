/*
 * Swallows input through an event filter on the application object, installed in the constructor
 * and removed in the destructor. eventFilter returns true for the types ehEntrada lists, which
 * stops their delivery; other events pass.
 */
#include "pos/dialogos/BloqueioEntrada.h"

#include <QCoreApplication>
#include <QEvent>

namespace dolvero::pos {

BloqueioEntrada::BloqueioEntrada()
{
    // The application object must already exist.
    QCoreApplication::instance()->installEventFilter(this);
}

BloqueioEntrada::~BloqueioEntrada()
{
    // instance() is null once the application object is gone, and there is then no filter to
    // remove.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool BloqueioEntrada::ehEntrada(const QEvent &evento)
{
    switch (evento.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool BloqueioEntrada::eventFilter(QObject *, QEvent *evento)
{
    return ehEntrada(*evento);
}

} // namespace dolvero::pos
