/*
 * Single gateway for message boxes and modal forms, which either reach the user or are answered by
 * installed functions. Each request first checks whether the program is ending, and then gets a
 * refusing answer without being shown. Next it looks at the shared Answers: when inactive, Qt's
 * own modal loop runs; when active, the answerer or form driver replies, and a missing or unfit
 * reply raises UnansweredDialog. ScopedAnswers swaps that shared state in and out. The show and
 * ask helpers at the end all go through DialogHost::message.
 */
#include "common/janelas/DialogHost.h"

#include "common/processo/Shutdown.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace dolvero {

namespace {

// `active` is kept apart from the functions: active with an empty function means a dialog raises,
// while inactive means it is really shown.
struct Answers
{
    bool active = false;
    DialogHost::MessageAnswerer messages;
    DialogHost::FormDriver forms;
};

Answers &answers()
{
    static Answers instance;
    return instance;
}

QString buttonText(ModalResult button)
{
    switch (button) {
    case ModalResult::Yes: return QStringLiteral("Sim");
    case ModalResult::No: return QStringLiteral("Não");
    case ModalResult::Cancel: return QStringLiteral("Cancelar");
    default: return QStringLiteral("OK");
    }
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Notice: return QMessageBox::Warning;
    case MessageKind::Question: return QMessageBox::Question;
    case MessageKind::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The answer of a box that nobody answers while the program ends: its
// refusing button (Cancel, else No), else its last one.
ModalResult refusalOf(const MessageRequest &request)
{
    // Cancel is looked for before No: {Yes, No, Cancel} gives Cancel, {Yes, No} gives No, and {Ok}
    // falls through to its last button, Ok.
    for (ModalResult refusal : {ModalResult::Cancel, ModalResult::No}) {
        if (std::find(request.buttons.begin(), request.buttons.end(), refusal) != request.buttons.end())
            return refusal;
    }
    return request.buttons.empty() ? ModalResult::Ok : request.buttons.back();
}

ModalResult showMessageBox(const MessageRequest &request)
{
    QMessageBox box(iconOf(request.kind), request.caption, request.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<std::pair<QPushButton *, ModalResult>> buttons;
    for (ModalResult result : request.buttons) {
        const auto role = (result == ModalResult::No || result == ModalResult::Cancel)
            ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton *button = box.addButton(buttonText(result), role);
        buttons.emplace_back(button, result);
        // Each refusing button replaces the one before, so with {Yes, No, Cancel} ESC means
        // Cancel.
        if (role == QMessageBox::RejectRole)
            box.setEscapeButton(button);
    }
    // The first button requested is the default, so the order of the list decides what ENTER
    // answers.
    if (!buttons.empty())
        box.setDefaultButton(buttons.front().first);
    box.exec();
    // Checked before the clicked button, since the loop may have ended without the user choosing.
    if (Shutdown::requested())
        return refusalOf(request);
    for (const auto &[button, result] : buttons) {
        if (box.clickedButton() == button)
            return result;
    }
    // Closed without a button (ESC on a box without a refusing button).
    return request.buttons.empty() ? ModalResult::Ok : request.buttons.back();
}

// QDialog::exec, whose loop the end of the program may also end: then the
// form is taken as cancelled, whatever it had set, and hidden without its
// closing handlers.
ModalResult showForm(QDialog &dialog)
{
    // A form with WA_DeleteOnClose may be gone when exec returns; the guard is then null and the
    // form isn't touched.
    QPointer<QDialog> guard(&dialog);
    const auto result = static_cast<ModalResult>(dialog.exec());
    if (!Shutdown::requested())
        return result;
    if (guard) {
        guard->setResult(static_cast<int>(ModalResult::Cancel));
        guard->hide();
    }
    return ModalResult::Cancel;
}

} // namespace

void endModal(QDialog &dialog, ModalResult result)
{
    dialog.done(static_cast<int>(result));
}

ModalResult DialogHost::message(const MessageRequest &request)
{
    if (Shutdown::requested())
        return refusalOf(request);
    const Answers &current = answers();
    if (!current.active)
        return showMessageBox(request);
    if (!current.messages)
        throw UnansweredDialog("no answer for the message box: " + request.text.toStdString());
    // Copied: the answerer may replace the answers while it runs.
    const MessageAnswerer answerer = current.messages;
    const ModalResult answer = answerer(request);
    if (std::find(request.buttons.begin(), request.buttons.end(), answer) == request.buttons.end())
        throw UnansweredDialog("the answer is not a button of the message box: " + request.text.toStdString());
    return answer;
}

ModalResult DialogHost::exec(QDialog &dialog)
{
    // A form that frees itself on close would never get to close here, so it is deleted in its
    // place; callers must not use such a form after this call.
    if (Shutdown::requested()) {
        // Not shown, so none of its handlers runs.
        if (dialog.testAttribute(Qt::WA_DeleteOnClose))
            delete &dialog;
        return ModalResult::Cancel;
    }
    const Answers &current = answers();
    if (!current.active)
        return showForm(dialog);

    // Taken now because the messages below may need it after the form has been deleted.
    const QString name = QString::fromLatin1(dialog.metaObject()->className());
    if (!current.forms)
        throw UnansweredDialog("no driver for the form " + name.toStdString());
    const FormDriver driver = current.forms;

    // Shown as QDialog::exec shows it, minus the nested event loop.
    QPointer<QDialog> guard(&dialog);
    const bool deleteOnClose = dialog.testAttribute(Qt::WA_DeleteOnClose);
    const bool wasShowModal = dialog.testAttribute(Qt::WA_ShowModal);
    // Turned off while the driver runs, so that a form it closes is still there for its result to
    // be read; Finish does the deleting instead.
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    // A form closed without setting a result then counts as cancelled, not as whatever an earlier
    // run left.
    dialog.setResult(static_cast<int>(ModalResult::Cancel));
    dialog.show();
    dialog.activateWindow();
    // Lets the events of showing and activating be handled before the driver starts.
    QCoreApplication::processEvents();

    // Whatever the driver does (even raise), the form ends closed and restored.
    struct Finish
    {
        QPointer<QDialog> &dialog;
        bool wasShowModal;
        bool deleteOnClose;
        ~Finish()
        {
            if (!dialog)
                return;
            if (dialog->isVisible())
                endModal(*dialog, ModalResult::Cancel);
            // Put back for a form that outlives this call and may be shown again.
            dialog->setAttribute(Qt::WA_ShowModal, wasShowModal);
            if (deleteOnClose)
                delete dialog.data();
        }
    };

    ModalResult result = ModalResult::Cancel;
    bool leftOpen = false;
    {
        // The inner block makes Finish run before the checks below. The result and visibility are
        // read inside it, because Finish closes a form left open and may delete it.
        Finish finish{guard, wasShowModal, deleteOnClose};
        driver(dialog);
        if (guard) {
            // Delivers what the driver left queued, such as a queued close, before the outcome is
            // read.
            QCoreApplication::sendPostedEvents();
            result = static_cast<ModalResult>(guard->result());
            leftOpen = guard->isVisible();
        }
    }
    if (Shutdown::requested())
        return ModalResult::Cancel; // the end came while the driver ran
    if (leftOpen)
        throw UnansweredDialog("the form " + name.toStdString() + " was left open by its driver");
    return result;
}

bool DialogHost::answering()
{
    return answers().active;
}

// The current answers are moved into this object before new ones are set, so scopes can nest; they
// must end in reverse order for each to put back the right ones.
DialogHost::ScopedAnswers::ScopedAnswers(MessageAnswerer messages, FormDriver forms)
    : previousActive_(answers().active)
    , previousMessages_(std::move(answers().messages))
    , previousForms_(std::move(answers().forms))
{
    Answers &current = answers();
    current.active = true;
    current.messages = std::move(messages);
    current.forms = std::move(forms);
}

DialogHost::ScopedAnswers::~ScopedAnswers()
{
    Answers &current = answers();
    current.active = previousActive_;
    current.messages = std::move(previousMessages_);
    current.forms = std::move(previousForms_);
}

QString messageCaption()
{
    return QGuiApplication::applicationDisplayName();
}

namespace {

ModalResult ask(MessageKind kind, const QString &text, std::vector<ModalResult> buttons)
{
    return DialogHost::message(MessageRequest{kind, messageCaption(), text, std::move(buttons)});
}

} // namespace

void showError(const QString &text)
{
    ask(MessageKind::Error, text, {ModalResult::Ok});
}

void showNotice(const QString &text)
{
    ask(MessageKind::Notice, text, {ModalResult::Ok});
}

void showInformation(const QString &text)
{
    ask(MessageKind::Information, text, {ModalResult::Ok});
}

// ESC and the end of the program both pick No, the refusing button, so they give false.
bool askYesNo(const QString &text)
{
    return ask(MessageKind::Question, text, {ModalResult::Yes, ModalResult::No}) == ModalResult::Yes;
}

} // namespace dolvero
