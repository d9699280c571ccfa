#pragma once

// Helpers for tests that answer the program's message boxes and drive its forms.

#include "common/janelas/DialogHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <vector>

namespace dolvero::test {

// The texts of the message boxes asked, in order.
inline QStringList texts(const std::vector<MessageRequest> &asked)
{
    QStringList list;
    for (const MessageRequest &request : asked)
        list << request.text;
    return list;
}

// Answers every message box with the first of the given answers that is one of
// its buttons (Ok for a box with only Ok) and keeps what was asked.
class MessageRecorder
{
public:
    explicit MessageRecorder(std::vector<ModalResult> answers = {}) : answers_(std::move(answers)) {}

    DialogHost::MessageAnswerer answerer()
    {
        return [this](const MessageRequest &request) {
            asked.push_back(request);
            for (ModalResult answer : answers_) {
                for (ModalResult button : request.buttons) {
                    if (button == answer)
                        return answer;
                }
            }
            return request.buttons.front();
        };
    }

    // The texts of the boxes asked, in order.
    QStringList texts() const { return test::texts(asked); }

    std::vector<MessageRequest> asked;

private:
    std::vector<ModalResult> answers_;
};

// An answerer that, before it answers, does to the window what a box on the
// screen does: comes up over it and takes the activation, and with it the
// focus of its control (a line edit being left hears that too), then gives
// them back when answered.
inline DialogHost::MessageAnswerer comoNaTela(DialogHost::MessageAnswerer responde)
{
    return [responde = std::move(responde)](const MessageRequest &pedido) {
        QWidget *ativa = QApplication::activeWindow();
        QWidget caixa;
        caixa.show();
        QApplication::setActiveWindow(&caixa);
        QCoreApplication::processEvents();
        const ModalResult resposta = responde(pedido);
        caixa.hide();
        if (ativa)
            QApplication::setActiveWindow(ativa);
        QCoreApplication::processEvents();
        return resposta;
    };
}

// The widget that takes a window's keys: the focused control of its window,
// or the window.
inline QWidget *keyTarget(QWidget &form)
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused->window() == form.window())
        return focused;
    return form.focusWidget() ? form.focusWidget() : &form;
}

inline void pressKey(QWidget &form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(form), key, modifiers);
}

inline void typeText(QWidget &form, const QString &text)
{
    QTest::keyClicks(keyTarget(form), text);
}

// Types the text into the widget a character at a time, as a keyboard
// layout sends it: an ASCII character by its key, any other (accented
// letters, symbols, a pair of surrogates) as a key event carrying it.
inline void digitaTexto(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype size = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, size);
        i += size - 1;
        if (character.size() == 1 && character[0].unicode() < 0x80)
            QTest::keyClicks(widget, character);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
    }
}

// Replaces what a line edit holds by typing, as the user does: the field
// entered with TAB, its text selected and deleted, the new text typed.
inline void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Shows the window as the menu opens it: visible, active, its first events
// handled.
inline void mostraAtiva(QWidget &janela)
{
    janela.show();
    janela.activateWindow();
    QApplication::setActiveWindow(&janela);
    QCoreApplication::processEvents();
}

// Deletes now the windows that asked for deleteLater(), as the event loop
// would on its next turn.
inline void deletePendingWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace dolvero::test
