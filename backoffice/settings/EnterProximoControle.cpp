/*
 * Translates ENTER into TAB with one event filter shared by a form's controls. The form owns the
 * filter, so both go together. The form must be a top-level window, since eventFilter compares it
 * with each control's window().
 */
#include "backoffice/settings/EnterProximoControle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace dolvero::retaguarda {

EnterProximoControle::EnterProximoControle(QWidget &formulario)
    : QObject(&formulario)
    , formulario_(formulario)
{
}

void EnterProximoControle::instala(QWidget &formulario)
{
    auto *filtro = new EnterProximoControle(formulario);
    for (QWidget *controle : formulario.findChildren<QWidget *>())
        controle->installEventFilter(filtro);
}

bool EnterProximoControle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<QKeyEvent *>(event)->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
        return false;
    auto *controle = qobject_cast<QWidget *>(watched);
    if (!controle || controle->window() != &formulario_)
        return false;
    if (qobject_cast<QAbstractButton *>(controle) || controle->property("Tag").toInt() == 1)
        return false;
    if (auto *lista = qobject_cast<QComboBox *>(controle); lista && lista->view() && lista->view()->isVisible())
        return false;
    // The control moves on as it does with TAB.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The TAB passes through this same filter again and is let by, as it is not ENTER.
    QCoreApplication::sendEvent(controle, &tab);
    // Consumes the ENTER, so it neither reaches the control nor travels up to a dialog's default
    // button.
    return true;
}

} // namespace dolvero::retaguarda
