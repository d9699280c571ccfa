/*
 * Checks message boxes and modal forms run through DialogHost by three routes: answers installed
 * by ScopedAnswers, the real box under the event loop, and the refusals given while Shutdown is
 * requested. With answers installed, a MessageRecorder picks a button and keeps the request, while
 * a second callable receives the form shown by exec and has to end it. Answers and the ending
 * state reach beyond a single call, so the tests hold them in scoped objects whose destructors
 * undo them.
 */
#include "common/janelas/DialogHost.h"
#include "common/processo/Shutdown.h"
#include "tests/common/janelas/DialogTesting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace dolvero;
using dolvero::test::MessageRecorder;

namespace {

// A small form as the programs build them: an edit, ENTER confirms after asking,
// ESC cancels.
class AskingForm : public QDialog
{
public:
    AskingForm()
    {
        edit = new QLineEdit(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        edit->setFocus();
    }

    QLineEdit *edit;

protected:
    // Nothing is passed on to QDialog, so its own handling of ENTER and ESC does not run. A
    // question answered No therefore leaves the form open, and endModal is the only way these keys
    // close it.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return) {
            if (askYesNo(QStringLiteral("Confirma ") + edit->text() + QStringLiteral(" ?")))
                endModal(*this, ModalResult::Ok);
        } else if (event->key() == Qt::Key_Escape) {
            endModal(*this, ModalResult::Cancel);
        }
    }
};

TEST(DialogHost, QuestionAnsweredNoReturnsNoWithoutBlocking)
{
    MessageRecorder recorder({ModalResult::No});
    DialogHost::ScopedAnswers answers(recorder.answerer());

    EXPECT_FALSE(askYesNo(QStringLiteral("Deseja salvar as alterações ?")));

    ASSERT_EQ(recorder.asked.size(), 1u);
    const MessageRequest &asked = recorder.asked.front();
    EXPECT_EQ(asked.kind, MessageKind::Question);
    EXPECT_EQ(asked.text, QStringLiteral("Deseja salvar as alterações ?"));
    EXPECT_EQ(asked.buttons, (std::vector<ModalResult>{ModalResult::Yes, ModalResult::No}));
}

TEST(DialogHost, MessageHelpersShowTheCallersTextWithTheirKindAndButtons)
{
    struct Case
    {
        std::function<void(const QString &)> show;
        MessageKind kind;
        std::vector<ModalResult> buttons;
    };
    // The three plain helpers offer only Ok; askYesNo is wrapped in a lambda to drop its result
    // and fit the same signature.
    const std::vector<Case> cases = {
        {showError, MessageKind::Error, {ModalResult::Ok}},
        {showNotice, MessageKind::Notice, {ModalResult::Ok}},
        {showInformation, MessageKind::Information, {ModalResult::Ok}},
        {[](const QString &text) { askYesNo(text); }, MessageKind::Question, {ModalResult::Yes, ModalResult::No}},
    };
    QApplication::setApplicationDisplayName(QStringLiteral("KelmoPDV"));
    for (const Case &c : cases) {
        // One recorder setup serves all the rows: Yes is chosen where the box has it, and a box
        // with only Ok falls back to its first button.
        MessageRecorder recorder({ModalResult::Yes});
        DialogHost::ScopedAnswers answers(recorder.answerer());
        c.show(QStringLiteral("Nenhum cliente foi selecionado!!!"));
        ASSERT_EQ(recorder.asked.size(), 1u);
        EXPECT_EQ(recorder.asked[0].kind, c.kind);
        EXPECT_EQ(recorder.asked[0].text, QStringLiteral("Nenhum cliente foi selecionado!!!"));
        EXPECT_EQ(recorder.asked[0].caption, QStringLiteral("KelmoPDV"));
        EXPECT_EQ(recorder.asked[0].buttons, c.buttons);
    }
}

TEST(DialogHost, AnswerThatIsNotAButtonOrMissingAnswererRaisesInsteadOfBlocking)
{
    {
        // Yes is not among the buttons of an error box, which has only Ok, so the answer must be
        // rejected and not handed to the caller.
        DialogHost::ScopedAnswers answers([](const MessageRequest &) { return ModalResult::Yes; });
        EXPECT_THROW(showError(QStringLiteral("Falha!!!")), UnansweredDialog);
    }
    {
        // A null answerer still counts as answers being installed: the call raises and does not
        // fall back to a real box, which would wait for an operator.
        DialogHost::ScopedAnswers answers(nullptr);
        EXPECT_THROW(showInformation(QStringLiteral("x")), UnansweredDialog);
        AskingForm form;
        EXPECT_THROW(DialogHost::exec(form), UnansweredDialog);
    }
    // Both scopes have closed, so no answers may remain installed for the tests that follow.
    EXPECT_FALSE(DialogHost::answering());
}

TEST(DialogHost, FormIsDrivenByKeysAndItsOwnQuestionIsAnswered)
{
    MessageRecorder recorder({ModalResult::Yes});
    int driven = 0;
    DialogHost::ScopedAnswers answers(recorder.answerer(), [&](QDialog &form) {
        ++driven;
        EXPECT_TRUE(form.isVisible());
        // The keys go to the focused edit. ENTER then travels from the edit up to the form, whose
        // handler asks "Confirma 123 ?"; the recorder says Yes and the form ends with Ok.
        dolvero::test::typeText(form, QStringLiteral("123"));
        dolvero::test::pressKey(form, Qt::Key_Return);
    });

    AskingForm form;
    EXPECT_EQ(DialogHost::exec(form), ModalResult::Ok);

    EXPECT_EQ(driven, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.edit->text(), QStringLiteral("123"));
    ASSERT_EQ(recorder.asked.size(), 1u);
    EXPECT_EQ(recorder.asked[0].text, QStringLiteral("Confirma 123 ?"));
}

TEST(DialogHost, QuestionRefusedKeepsTheFormOpenUntilEsc)
{
    MessageRecorder recorder({ModalResult::No});
    DialogHost::ScopedAnswers answers(recorder.answerer(), [&](QDialog &form) {
        dolvero::test::pressKey(form, Qt::Key_Return);
        // ENTER has been asked about and refused by now; the form must still be there to receive
        // ESC, which ends it without a second question.
        EXPECT_TRUE(form.isVisible());
        dolvero::test::pressKey(form, Qt::Key_Escape);
    });
    AskingForm form;
    EXPECT_EQ(DialogHost::exec(form), ModalResult::Cancel);
    EXPECT_EQ(recorder.asked.size(), 1u);
}

TEST(DialogHost, FormLeftOpenByItsDriverIsClosedAndReported)
{
    // The driver returns without ending the form. exec must then close it and raise, since nobody
    // else would end it.
    DialogHost::ScopedAnswers answers(nullptr, [](QDialog &) {});
    AskingForm form;
    EXPECT_THROW(DialogHost::exec(form), UnansweredDialog);
    EXPECT_FALSE(form.isVisible());
}

TEST(DialogHost, FormThatDeletesItselfOnCloseIsDeletedAsExecDoes)
{
    DialogHost::ScopedAnswers answers(nullptr, [](QDialog &form) { dolvero::test::pressKey(form, Qt::Key_Escape); });
    // Allocated with new because WA_DeleteOnClose makes the form be deleted; one on the stack
    // would be destroyed twice. The QPointer turns null when that happens.
    QPointer<AskingForm> form = new AskingForm;
    form->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(DialogHost::exec(*form), ModalResult::Cancel);
    EXPECT_TRUE(form.isNull());
}

TEST(DialogHost, NestedAnswersAreRestored)
{
    MessageRecorder outer;
    // These recorders have no answers of their own, so each notice gets its first button, Ok.
    DialogHost::ScopedAnswers first(outer.answerer());
    {
        MessageRecorder inner;
        DialogHost::ScopedAnswers second(inner.answerer());
        showNotice(QStringLiteral("interno!!!"));
        EXPECT_EQ(inner.asked.size(), 1u);
    }
    showNotice(QStringLiteral("externo!!!"));
    ASSERT_EQ(outer.asked.size(), 1u);
    EXPECT_EQ(outer.asked[0].text, QStringLiteral("externo!!!"));
}

// Without answers the real box is shown; a timer of the event loop presses its
// refusing button, as an operator would.
TEST(DialogHost, RealQuestionBoxHasSimAndNaoAndNaoRefuses)
{
    ASSERT_FALSE(DialogHost::answering());
    QStringList seen;
    // Queued before the question because askYesNo blocks; the timer fires inside the box's own
    // event loop, when the box is already the active modal widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            seen << button->text();
        // The escape button is the one ESC would press. Clicking it must make askYesNo return
        // false.
        box->escapeButton()->click();
    });
    EXPECT_FALSE(askYesNo(QStringLiteral("Confirma a exclusão?")));
    // The order of buttons in a message box depends on the platform, so the texts are sorted
    // before comparing.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Não"), QStringLiteral("Sim")}));
}

// The program is ending for the life of the object.
class Ending
{
public:
    Ending() { Shutdown::request(); }
    ~Ending() { Shutdown::reset(); }
    // A copy would reset the shutdown state when destroyed, while the first object still relied on
    // it.
    Ending(const Ending &) = delete;
    Ending &operator=(const Ending &) = delete;
};

TEST(DialogHost, WhileEndingBoxesAreNotAskedAndGiveTheirRefusal)
{
    struct Case
    {
        std::vector<ModalResult> buttons;
        ModalResult answer;
    };
    // Cancel is preferred to No, and No to Yes, whatever their order: {Yes, No, Cancel} gives
    // Cancel and {No, Yes} gives No. A box with only Ok gives Ok, as there is nothing else to
    // give.
    const std::vector<Case> cases = {
        {{ModalResult::Yes, ModalResult::No}, ModalResult::No},
        {{ModalResult::No, ModalResult::Yes}, ModalResult::No},
        {{ModalResult::Ok, ModalResult::Cancel}, ModalResult::Cancel},
        {{ModalResult::Yes, ModalResult::No, ModalResult::Cancel}, ModalResult::Cancel},
        {{ModalResult::Ok}, ModalResult::Ok},
    };
    // Prefers Yes and Ok, so a No or Cancel below cannot come from it; the empty asked list at the
    // end covers the box with only Ok.
    MessageRecorder recorder({ModalResult::Yes, ModalResult::Ok});
    DialogHost::ScopedAnswers answers(recorder.answerer());
    const Ending ending;
    for (const Case &c : cases)
        EXPECT_EQ(DialogHost::message({MessageKind::Question, QStringLiteral("KelmoPDV"), QStringLiteral("Confirma ?"),
                                       c.buttons}),
                  c.answer);
    EXPECT_FALSE(askYesNo(QStringLiteral("Deseja zerar a venda ?")));
    EXPECT_TRUE(recorder.asked.empty());
}

// A form whose showing and ending are counted: none of it may run.
class WatchedForm : public AskingForm
{
public:
    WatchedForm()
    {
        // Counts the dialog's finished signal, which must not be emitted when exec gives up before
        // showing the form.
        connect(this, &QDialog::finished, this, [this] { ++finished; });
    }

    int shown = 0;
    int finished = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        ++shown;
        AskingForm::showEvent(event);
    }
};

TEST(DialogHost, WhileEndingFormsAreNotShownNorDrivenAndEndCancelled)
{
    // Lives to the end of the test, so both the path without answers and the one with a driver run
    // while ending.
    const Ending ending;
    {
        // The real path: no nested loop, nothing shown.
        ASSERT_FALSE(DialogHost::answering());
        WatchedForm form;
        EXPECT_EQ(DialogHost::exec(form), ModalResult::Cancel);
        EXPECT_EQ(form.shown, 0);
        EXPECT_EQ(form.finished, 0);
        EXPECT_FALSE(form.isVisible());
    }
    bool driven = false;
    DialogHost::ScopedAnswers answers(nullptr, [&](QDialog &form) {
        driven = true;
        // If the driver did run, this ENTER would raise a question; driven is what the test reads
        // to know it did not.
        dolvero::test::pressKey(form, Qt::Key_Return);
    });
    WatchedForm form;
    EXPECT_EQ(DialogHost::exec(form), ModalResult::Cancel);
    EXPECT_FALSE(driven);
    EXPECT_EQ(form.shown, 0);

    // Deleted as exec would delete it, still without being shown.
    QPointer<WatchedForm> deleting = new WatchedForm;
    // The form is not shown and so cannot be closed by its user, yet a caller that leaves deletion
    // to exec must not be left with a leaked form.
    deleting->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(DialogHost::exec(*deleting), ModalResult::Cancel);
    EXPECT_TRUE(deleting.isNull());
    EXPECT_FALSE(driven);
}

} // namespace
