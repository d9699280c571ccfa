// The real Ortiven, started on a prepared shop and waiting at its login
// dialog, ends on SIGTERM and SIGINT through its normal path, which closes
// the database.

#include "common/configuracao/DolveroConfig.h"
#include "common/login/CredenciaisBanco.h"
#include "tests/support/DadosDaEmpresa.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/CaminhosTeste.h"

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

// The number of the program's statements (its attachment is the only one of
// the application user) whose text contains `trecho`, or its attachments
// when `trecho` is empty; every call reads a new snapshot.
std::int64_t doPrograma(fb::Attachment &monitor, const QString &trecho)
{
    const auto linhas =
        trecho.isEmpty()
            ? test::queryAlone(monitor, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$USER = ?"),
                               {UsuarioAplicacao})
            : test::queryAlone(monitor,
                               QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS A JOIN MON$STATEMENTS S "
                                              "ON S.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID "
                                              "WHERE A.MON$USER = ? AND S.MON$SQL_TEXT CONTAINING ?"),
                               {UsuarioAplicacao, trecho});
    return fb::toInteger(linhas.front().at(0)).value_or(0);
}

class OrtivenSinaisTest : public ::testing::TestWithParam<Sinal>
{
};

TEST_P(OrtivenSinaisTest, EndsCleanlyFromTheLogin)
{
    test::ShopDatabase db;
    test::ScratchDir pasta;
    DolveroConfig config(pasta.path());
    config.writeString(QStringLiteral("Protocolo"), QStringLiteral("LOCAL"));
    config.writeString(QStringLiteral("Caminho"), db.adminParams().path);
    test::completaDadosDaEmpresa(db);
    fb::Attachment monitor = db.connectAdmin();

    test::RunningProgram ortiven(test::caminhoBinario(ORTIVEN_PROGRAMA), pasta.path());
    // The login's employee list is the start-up's last statement: once it
    // was prepared the program is at its login dialog or about to run its
    // event loop, which reads the signal wherever it comes.
    const bool pronto = ortiven.awaitReady(
        [&] { return ortiven.readsSignals() && doPrograma(monitor, QStringLiteral("COALESCE(CANCELAMENTOS")) > 0; },
        90s);
    ASSERT_TRUE(pronto) << "the program did not reach its login:\n" << ortiven.output().toStdString();
    EXPECT_TRUE(ortiven.blocksTerminationSignals());

    const auto tempo = ortiven.endWith(GetParam().numero, 5s);
    ASSERT_TRUE(tempo) << "still running 5 s after " << GetParam().nome << ":\n" << ortiven.output().toStdString();
    EXPECT_EQ(ortiven.exitStatus(), QProcess::NormalExit) << ortiven.output().toStdString();
    EXPECT_EQ(ortiven.exitCode(), 0) << ortiven.output().toStdString();
    EXPECT_EQ(doPrograma(monitor, QString()), 0);
}

INSTANTIATE_TEST_SUITE_P(Sinais, OrtivenSinaisTest,
                         ::testing::Values(Sinal{SIGTERM, "SIGTERM"}, Sinal{SIGINT, "SIGINT"}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
