#pragma once

// Helpers for tests that answer the program's message boxes and drive its forms.

#include "common/ui/DialogHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QStringList>
#include <QTest>

#include <vector>

namespace dolvero::test {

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
    QStringList texts() const
    {
        QStringList list;
        for (const MessageRequest &request : asked)
            list << request.text;
        return list;
    }

    std::vector<MessageRequest> asked;

private:
    std::vector<ModalResult> answers_;
};

// The widget that takes the form's keys: its focused child, or the form.
inline QWidget *keyTarget(QDialog &form)
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused->window() == &form)
        return focused;
    return form.focusWidget() ? form.focusWidget() : &form;
}

inline void pressKey(QDialog &form, Qt::Key key)
{
    QTest::keyClick(keyTarget(form), key);
}

inline void typeText(QDialog &form, const QString &text)
{
    QTest::keyClicks(keyTarget(form), text);
}

// Deletes now the windows that asked for deleteLater(), as the event loop
// would on its next turn.
inline void deletePendingWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace dolvero::test
