// The real Ortiven, with its main window open, ends on SIGTERM and SIGINT.

#include "tests/support/RunningProgram.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace dolvero;
using namespace std::chrono_literals;

namespace {

struct Sinal
{
    int numero;
    const char *nome;
};

// For the test's name in ctest.
void PrintTo(const Sinal &sinal, std::ostream *saida)
{
    *saida << sinal.nome;
}

class OrtivenSinaisTest : public ::testing::TestWithParam<Sinal>
{
};

TEST_P(OrtivenSinaisTest, EndsWithinFiveSecondsWithStatusZero)
{
    test::ScratchDir pasta;
    test::RunningProgram ortiven(QStringLiteral(ORTIVEN_PROGRAMA), pasta.path());
    // With the signalfd open the signals are blocked and read by the event
    // loop, which runs once the main window is shown.
    ASSERT_TRUE(ortiven.awaitReady([&] { return ortiven.readsSignals(); }, 60s)) << ortiven.output().toStdString();
    EXPECT_TRUE(ortiven.blocksTerminationSignals());

    const auto tempo = ortiven.endWith(GetParam().numero, 5s);
    ASSERT_TRUE(tempo) << "still running 5 s after " << GetParam().nome << ":\n" << ortiven.output().toStdString();
    EXPECT_EQ(ortiven.exitStatus(), QProcess::NormalExit) << ortiven.output().toStdString();
    EXPECT_EQ(ortiven.exitCode(), 0) << ortiven.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sinais, OrtivenSinaisTest,
                         ::testing::Values(Sinal{SIGTERM, "SIGTERM"}, Sinal{SIGINT, "SIGINT"}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
