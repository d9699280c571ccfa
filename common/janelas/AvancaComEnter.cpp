/*
 * Turns ENTER into a move of the focus. The event filter first watches only the form, adds itself
 * to the form's child widgets when the form shows, and from then on hands their key presses to
 * trata. That decides whether ENTER is used up, and proximoControle walks the focus chain for the
 * next stop. Both are static and work from their arguments alone, so a form's own filter can call
 * them. enterNaPesquisa stands apart from the class.
 */
#include "common/janelas/AvancaComEnter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace dolvero {

bool ehEnter(int tecla)
{
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

bool enterNaPesquisa(QObject *alvo, QEvent *evento, QLineEdit &busca, QWidget &grade,
                     const std::function<bool()> &nadaAchado, const std::function<void()> &escolhe)
{
    if (evento->type() != QEvent::KeyPress || !ehEnter(static_cast<QKeyEvent *>(evento)->key()))
        return false;
    if (alvo == &busca) {
        if (nadaAchado())
            busca.selectAll();
        else
            grade.setFocus(Qt::TabFocusReason);
        return true;
    }
    escolhe();
    return true;
}

AvancaComEnter::AvancaComEnter(QWidget &formulario, Alcance alcance)
    : QObject(&formulario)
    , formulario_(formulario)
    , alcance_(alcance)
{
    formulario.installEventFilter(this);
}

bool AvancaComEnter::trata(QWidget &formulario, QObject *alvo, const QKeyEvent &tecla, Alcance alcance)
{
    if (!ehEnter(tecla.key()))
        return false;
    // Qt offers a key that a child ignores to its parent, which is watched too; the focus test
    // stops the same ENTER from being acted on again there.
    auto *controle = qobject_cast<QWidget *>(alvo);
    // Only the control that has the focus (not the viewport of a grid, say).
    if (!controle || !controle->hasFocus() || controle->window() != formulario.window())
        return false;
    if (alcance == Alcance::TodoControle) {
        proximoControle(formulario);
        return true;
    }
    // Tested before QAbstractButton, which is its base class and would otherwise catch push
    // buttons as well.
    if (auto *botao = qobject_cast<QPushButton *>(controle)) {
        botao->click(); // a button takes ENTER as a press, whether it is a dialog's default or not
        return true;
    }
    if (qobject_cast<QAbstractButton *>(controle))
        return false; // a check box or option keeps ENTER
    if (controle->property("Tag").toInt() == 1)
        return false; // a control marked with tag 1 takes ENTER itself
    if (auto *lista = qobject_cast<QComboBox *>(controle); lista && lista->view()->isVisible())
        return false; // ENTER picks the item of the open list
    if (qobject_cast<QTextEdit *>(controle) || qobject_cast<QPlainTextEdit *>(controle))
        return false; // a new line
    proximoControle(formulario);
    return true;
}

void AvancaComEnter::proximoControle(QWidget &formulario)
{
    QWidget *janela = formulario.window();
    QWidget *atual = janela->focusWidget();
    if (!atual)
        return;
    // The focus chain is a ring, so coming back to the starting control means no other one
    // qualifies and the focus stays put.
    for (QWidget *proximo = atual->nextInFocusChain(); proximo && proximo != atual; proximo = proximo->nextInFocusChain()) {
        if ((proximo->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && proximo->isEnabled() && proximo->isVisible()
            && proximo->window() == janela && !proximo->focusProxy()) {
            proximo->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool AvancaComEnter::eventFilter(QObject *alvo, QEvent *event)
{
    // Installing the filter again on a later show doesn't make it run twice, and picks up controls
    // added since.
    if (alvo == &formulario_ && event->type() == QEvent::Show) {
        for (QWidget *controle : formulario_.findChildren<QWidget *>())
            controle->installEventFilter(this);
    } else if (event->type() == QEvent::KeyPress && trata(formulario_, alvo, *static_cast<QKeyEvent *>(event), alcance_)) {
        return true;
    }
    return QObject::eventFilter(alvo, event);
}

} // namespace dolvero
