/*
 * Checks the guard that runs event handlers and slots: what a handler throws stays inside, and its
 * text is shown, logged or dropped according to the exception's kind. Most tests put a recorder in
 * place of the message dialogs, run a throwing lambda through guardHandler or safeSlot and look at
 * what was asked. The error handler is shared by the whole program, so a test that replaces it
 * must put the previous one back. The last two tests cover the fixed clock and the instant pause,
 * which hold for as long as their objects live.
 */
#include "common/fb/FbError.h"
#include "common/processo/Clock.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/Wait.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/LogDoTeste.h"

#include <QPushButton>

#include <gtest/gtest.h>
#include <ibase.h>

#include <stdexcept>

using namespace dolvero;
using dolvero::test::MessageRecorder;

namespace {

TEST(HandlerGuard, ExceptionInASlotIsShownAndDoesNotPropagate)
{
    MessageRecorder recorder;
    DialogHost::ScopedAnswers answers(recorder.answerer());
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, safeSlot(&button, [&] {
        ++clicks;
        throw std::runtime_error("Valor máximo permitido ultrapassado!!!");
    }));

    EXPECT_NO_THROW(button.click());
    // The second click shows that the connection survives a throw: two clicks give two runs and
    // two messages.
    EXPECT_NO_THROW(button.click());

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(recorder.asked.size(), 2u);
    EXPECT_EQ(recorder.asked[0].kind, MessageKind::Error);
    EXPECT_EQ(recorder.asked[0].text, QStringLiteral("Valor máximo permitido ultrapassado!!!"));
}

TEST(HandlerGuard, DatabaseErrorShowsTheDatabasesOwnText)
{
    MessageRecorder recorder;
    DialogHost::ScopedAnswers answers(recorder.answerer());
    const QString text = QStringLiteral("violação de chave estrangeira \"FK_VENDAS\"");
    // The sender may be null. False tells the caller that the handler did not finish.
    EXPECT_FALSE(guardHandler(nullptr, [&] { throw fb::FbError(text); }));
    ASSERT_EQ(recorder.asked.size(), 1u);
    EXPECT_EQ(recorder.asked[0].text, text);
}

// An exception a procedure raised shows its own text; the whole status (the
// exception's name, where it was raised) goes to the program's log, once for
// each time the text is shown. A database error of another kind shows its
// whole text and leaves the log alone.
TEST(HandlerGuard, AProceduresRefusalShowsItsTextAndLogsTheWholeStatus)
{
    test::LogDoTeste log;
    const Clock::Fixed relogio(QDateTime(QDate(2024, 3, 25), QTime(14, 5, 9)));
    MessageRecorder recorder;
    DialogHost::ScopedAnswers answers(recorder.answerer());
    const QString recusa = QStringLiteral("O inventário inicial já foi confirmado!!!");
    const QString status = QStringLiteral("exception 3\n-E_ESTOQUE\n-") + recusa
                         + QStringLiteral("\n-At procedure 'PROC_CONFIRMAESTOQUEINICIAL' line: 35, col: 13");
    // The last argument is the procedure's own text, separate from the full status; exceptionText
    // returns it here. The next error is built without one, so its whole text is used.
    const fb::FbError procedimento(status, {isc_except, isc_random, isc_random, isc_stack_trace}, -836, {}, recusa);
    const fb::FbError chave(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" on table \"T\""),
                            {isc_unique_key_violation}, -803);

    EXPECT_EQ(exceptionText(procedimento), recusa);
    EXPECT_FALSE(guardHandler(nullptr, [&] { throw procedimento; }));
    EXPECT_EQ(exceptionText(chave), chave.text());
    ASSERT_EQ(recorder.asked.size(), 1u);
    EXPECT_EQ(recorder.asked[0].text, recusa);
    const QString linha = QStringLiteral("25/03/2024 14:05:09 Mensagem do banco de dados: exception 3 -E_ESTOQUE -") + recusa
                        + QStringLiteral(" -At procedure 'PROC_CONFIRMAESTOQUEINICIAL' line: 35, col: 13");
    // Two equal lines: one from the direct call of exceptionText, one from guardHandler showing
    // the message. The key violation adds none. The fixed clock gives the time stamp, and the line
    // breaks of the status become blanks, so each entry stays on one line.
    EXPECT_EQ(log.linhas(), QStringList(2, linha));
}

TEST(HandlerGuard, InstalledHandlerReceivesSenderAndExceptionAndIsReplaceable)
{
    QObject sender;
    QObject *seenSender = nullptr;
    QString seenText;
    ErrorHandler previous = setErrorHandler([&](QObject *from, const std::exception &error) {
        seenSender = from;
        seenText = exceptionText(error);
    });

    // A handler that ends normally gives true and the installed handler is not called, which the
    // null sender then confirms.
    EXPECT_TRUE(guardHandler(&sender, [] {}));
    EXPECT_EQ(seenSender, nullptr);
    EXPECT_FALSE(guardHandler(&sender, [] { throw std::logic_error("FECHAR"); }));
    EXPECT_EQ(seenSender, &sender);
    EXPECT_EQ(seenText, QStringLiteral("FECHAR"));

    // The installed lambda refers to locals of this test, so it must not stay behind. With the
    // previous handler back, the next throw shows a message again.
    setErrorHandler(std::move(previous));
    MessageRecorder recorder;
    DialogHost::ScopedAnswers answers(recorder.answerer());
    guardHandler(&sender, [] { throw std::runtime_error("de volta!!!"); });
    EXPECT_EQ(recorder.asked.size(), 1u);
}

// A refusal already told to the user stops the handler without a word, past
// the default and any installed handler alike.
TEST(HandlerGuard, ARefusalAlreadyToldIsDroppedSilently)
{
    MessageRecorder recorder;
    DialogHost::ScopedAnswers answers(recorder.answerer());
    EXPECT_FALSE(guardHandler(nullptr, [] { throw OperacaoRecusada("Valor inválido!!!"); }));
    int vistos = 0;
    ErrorHandler previous = setErrorHandler([&](QObject *, const std::exception &) { ++vistos; });
    // Thrown again with a counting handler installed: the count stays at zero, so this type is
    // dropped before any handler is consulted, not merely by the default one.
    EXPECT_FALSE(guardHandler(nullptr, [] { throw OperacaoRecusada("Valor inválido!!!"); }));
    setErrorHandler(std::move(previous));
    EXPECT_EQ(vistos, 0);
    EXPECT_TRUE(recorder.asked.empty());
}

TEST(HandlerGuard, FailingHandlerAndNonStandardExceptionsStayInside)
{
    // This handler throws in its turn, so the first check below covers a failure inside the error
    // report itself. The second throws an int, which is no std::exception and could not be passed
    // to a handler of this signature.
    ErrorHandler previous = setErrorHandler([](QObject *, const std::exception &) {
        throw std::runtime_error("o próprio tratador falhou");
    });
    EXPECT_NO_THROW(guardHandler(nullptr, [] { throw std::runtime_error("x"); }));
    EXPECT_NO_THROW(guardHandler(nullptr, [] { throw 42; }));
    setErrorHandler(std::move(previous));
}

TEST(HandlerGuard, SafeSlotTakesAsManySignalArgumentsAsTheHandlerAccepts)
{
    QPushButton button;
    // Only a checkable button changes state on a click; clicked then carries true, which the
    // second slot must receive. The first slot takes no argument and must still accept the same
    // signal.
    button.setCheckable(true);
    int withoutArgument = 0;
    bool checked = false;
    QObject::connect(&button, &QPushButton::clicked, &button, safeSlot(&button, [&] { ++withoutArgument; }));
    QObject::connect(&button, &QPushButton::clicked, &button, safeSlot(&button, [&](bool on) { checked = on; }));
    button.click();
    EXPECT_EQ(withoutArgument, 1);
    EXPECT_TRUE(checked);
}

TEST(Clock, FixedClockGivesItsDayUntilReleased)
{
    // Read before the clock is fixed, so that the checks at the end can compare the released clock
    // with it.
    const QDate real = QDate::currentDate();
    {
        Clock::Fixed fixed(QDateTime(QDate(2011, 2, 28), QTime(23, 59, 30)));
        EXPECT_EQ(Clock::today(), QDate(2011, 2, 28));
        EXPECT_EQ(Clock::time(), QTime(23, 59, 30));
        {
            // When the inner clock ends, the outer one's day must come back, not the real day:
            // 01/03/2012 gives way to 28/02/2011.
            Clock::Fixed inner(QDate(2012, 3, 1));
            EXPECT_EQ(Clock::today(), QDate(2012, 3, 1));
        }
        EXPECT_EQ(Clock::today(), QDate(2011, 2, 28));
    }
    // The real clock again (allowing for a run across midnight).
    EXPECT_LE(real.daysTo(Clock::today()), 1);
    EXPECT_GE(real.daysTo(Clock::today()), 0);
}

TEST(Wait, InstantPauseReturnsAtOnceAndKeepsTheDurations)
{
    Wait::Instant instant;
    Wait::pause(2500);
    Wait::pause(1);
    // Both pauses are kept in the order of the calls, though neither is waited for.
    EXPECT_EQ(instant.pauses(), (std::vector<int>{2500, 1}));
}

} // namespace
