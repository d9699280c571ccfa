// SIGTERM and SIGINT in a process whose application object is the programs'
// own (main() of ../janelas/DolveroApplicationTest.cpp): the signal is taken
// by the event loop, not by a handler, and ends what runs.

#include "common/janelas/DialogHost.h"
#include "common/janelas/DolveroApplication.h"
#include "common/processo/Shutdown.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

using namespace dolvero;

namespace {

struct Signal
{
    int number;
    const char *name;
};

void PrintTo(const Signal &signal, std::ostream *out)
{
    *out << signal.name;
}

bool pending(int signal)
{
    sigset_t set;
    sigpending(&set);
    return sigismember(&set, signal) == 1;
}

// Should the end not come, the guard ends the wait after a deadline with a
// result the test refuses, instead of leaving the test hanging.
constexpr int DeadlineMs = 20000;

class TerminationSignalsTest : public ::testing::TestWithParam<Signal>
{
protected:
    void TearDown() override { Shutdown::reset(); }
};

// The operator's password prompt over the sale screen is such a form: the
// signal must end it as cancelled, so what its confirmation leads to (the
// reset of the sale) never runs.
TEST_P(TerminationSignalsTest, SignalEndsTheOpenModalFormAsCancelled)
{
    ASSERT_FALSE(DialogHost::answering());
    QDialog form;
    int accepted = 0;
    int finished = 0;
    QObject::connect(&form, &QDialog::accepted, [&] { ++accepted; });
    QObject::connect(&form, &QDialog::finished, [&] { ++finished; });
    QTimer::singleShot(0, &form, [] { raise(GetParam().number); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &form, &QDialog::accept);
    guard.start(DeadlineMs);

    EXPECT_EQ(DialogHost::exec(form), ModalResult::Cancel);
    guard.stop();
    EXPECT_TRUE(Shutdown::requested());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(pending(GetParam().number));

    // What comes after returns at once: a new prompt, a question, and the
    // application's loop itself (the signal came before main() reached it).
    QDialog next;
    QTimer::singleShot(DeadlineMs, &next, &QDialog::accept);
    EXPECT_EQ(DialogHost::exec(next), ModalResult::Cancel);
    EXPECT_FALSE(next.isVisible());
    EXPECT_FALSE(askYesNo(QStringLiteral("Deseja sair ?")));
    QTimer appGuard;
    QObject::connect(&appGuard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    appGuard.start(DeadlineMs);
    EXPECT_EQ(DolveroApplication::exec(), 0);
}

TEST_P(TerminationSignalsTest, EveryNestedLoopReturnsAndASecondSignalChangesNothing)
{
    QEventLoop outer;
    QEventLoop inner;
    bool innerReturned = false;
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [] { raise(GetParam().number); });
        QTimer::singleShot(DeadlineMs, &inner, [&] { inner.exit(1); });
        EXPECT_EQ(inner.exec(), 0);
        innerReturned = true;
    });
    QTimer::singleShot(DeadlineMs, &outer, [&] { outer.exit(1); });
    EXPECT_EQ(outer.exec(), 0);
    EXPECT_TRUE(innerReturned);

    // The other signal, while ending: taken like the first, nothing waits.
    const int other = GetParam().number == SIGTERM ? SIGINT : SIGTERM;
    raise(other);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pending(other));
    EXPECT_TRUE(Shutdown::requested());
    QEventLoop later;
    QTimer::singleShot(DeadlineMs, &later, [&] { later.exit(1); });
    EXPECT_NE(later.exec(), 1);
    EXPECT_EQ(DialogHost::message({MessageKind::Question, QString(), QStringLiteral("Confirma ?"),
                                   {ModalResult::Yes, ModalResult::No}}),
              ModalResult::No);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest,
                         ::testing::Values(Signal{SIGTERM, "SIGTERM"}, Signal{SIGINT, "SIGINT"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
