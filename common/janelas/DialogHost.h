#pragma once

#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

class QDialog;

namespace dolvero {

// How a modal form or message box ended. Cancel and Ok share their values with
// QDialog::Rejected and QDialog::Accepted, so reject() (the window's close
// button) ends a form with Cancel and accept() with Ok.
enum class ModalResult : int {
    None = -1,
    Cancel = 0,
    Ok = 1,
    Yes = 2,
    No = 3,
};

// Ends a modal form with the given result (QDialog::done).
void endModal(QDialog &dialog, ModalResult result);

// The kinds of message box of the system.
enum class MessageKind {
    Error,        // a failure; the text ends in "!!!"
    Notice,       // a refusal or warning; the text ends in "!!!"
    Question,     // asked with Sim/Não
    Information,  // a plain statement
};

// One message box as it is about to be shown.
struct MessageRequest
{
    MessageKind kind = MessageKind::Information;
    QString caption;
    QString text;
    std::vector<ModalResult> buttons;
};

// Raised in place of showing a box or form when the answers installed for a test
// cannot answer it (no answerer of that sort, an answer that is not one of the
// box's buttons, a form left open after its driver returned): a test fails
// instead of blocking.
class UnansweredDialog : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The one routine through which every modal form and message box is shown.
//
// In the running program it shows them as usual (QDialog::exec, QMessageBox).
// When a test installs answers (ScopedAnswers), nothing blocks:
// - a message box is handed to the message answerer, whose result is the
//   button pressed;
// - a modal form is shown without a nested event loop and handed to the form
//   driver, which may send key events to it (QTest::keyClick) or set its fields;
//   the form ends through its own handlers as it would for a user. A form still
//   open when the driver returns is closed with Cancel and UnansweredDialog is
//   raised.
// Nested forms and boxes opened by a form's handlers go through the same
// answerers, so a driver can tell them apart by their class and answer each.
//
// While the program ends (Shutdown::requested), nothing waits and nothing of a
// form runs: a new box or form is not shown (nor handed to the answerers) and
// ends at once, a box with its refusing button (Cancel, else No, else its
// last button) and a form with Cancel; a box or form that was open when the
// end came ends the same way, whatever it had been answered.
class DialogHost
{
public:
    using MessageAnswerer = std::function<ModalResult(const MessageRequest &)>;
    using FormDriver = std::function<void(QDialog &)>;

    // Shows the box (or asks the message answerer) and returns the button pressed.
    static ModalResult message(const MessageRequest &request);

    // Shows the form modally (or hands it to the form driver) and returns how it
    // ended. A form with Qt::WA_DeleteOnClose is deleted before this returns, as
    // QDialog::exec does.
    static ModalResult exec(QDialog &dialog);

    // True while a test's answers are installed.
    static bool answering();

    // Installs answers for the life of the object and restores the previous ones
    // afterwards. An empty function leaves that sort of window unanswerable.
    class ScopedAnswers
    {
    public:
        explicit ScopedAnswers(MessageAnswerer messages, FormDriver forms = {});
        ~ScopedAnswers();
        ScopedAnswers(const ScopedAnswers &) = delete;
        ScopedAnswers &operator=(const ScopedAnswers &) = delete;

    private:
        bool previousActive_;
        MessageAnswerer previousMessages_;
        FormDriver previousForms_;
    };
};

// The caption of the program's message boxes: the application's display name.
QString messageCaption();

// Message helpers in the system's style; the caller's text is shown as given
// (errors and notices already end in "!!!", questions in " ?").
void showError(const QString &text);
void showNotice(const QString &text);
void showInformation(const QString &text);
// Asks with the buttons "Sim" and "Não"; true when the answer is Sim.
bool askYesNo(const QString &text);

} // namespace dolvero
