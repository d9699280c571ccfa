// The sending killed (SIGKILL) at its named steps, in a process of its own on
// the test server's database: the next send records the authorised notes
// without asking for a second authorisation, numbers and ULTIMANFEGERADA as
// they were; and two terminals sending at once give no number twice.

#include "backoffice/nfe/EnvioNFe.h"
#include "tests/backoffice/nfe/LojaEnvioNFe.h"
#include "tests/support/CaminhosTeste.h"
#include "tests/support/RunningProgram.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace falhas_envio_nfe_teste {

// Fixture for sendings that run outside the test's own process: database and web services are
// shared with them through the arguments processo passes, so a test can read what a killed process
// left behind and then let another one carry on from it. SetUp leaves ULTIMANFEGERADA at 41, the
// default of preparaLojaNFe, which is why the first number expected below is 42.
class FalhasEnvioNFeTest : public test::SuiteAmbienteNFe<>
{
protected:
    void SetUp() override
    {
        // Stands before the emplace because the database is opened in server mode, which several
        // processes need in order to work on it at once.
        DOLVERO_SKIP_WITHOUT_SERVER(test::DbMode::Server);
        db.emplace(test::DbMode::Server);
        reiniciaServicosNFe();
        test::preparaLojaNFe(*db);
    }

    // The sending in a process of its own, with a program folder of its own.
    std::unique_ptr<test::RunningProgram> processo(const QString &parada, const QString &sinal = {})
    {
        // The folder is kept by the fixture and not by the returned program, so it is still there
        // while the process runs and after it is killed.
        pastas_.push_back(std::make_unique<test::ScratchDir>());
        // The arguments are positional. A dash holds the place of the step when the process is to
        // run to its end, so that the optional signal file after it keeps its position.
        QStringList args{db->userParams().server, db->adminParams().path,
                         ambiente().servidor.endereco(QStringLiteral("/ws/")), ambiente().ca.certificado,
                         ambiente().arquivoPfx, parada.isEmpty() ? QStringLiteral("-") : parada};
        if (!sinal.isEmpty())
            args << sinal;
        return std::make_unique<test::RunningProgram>(test::caminhoBinario(ENVIA_NFE_PROCESSO), pastas_.back()->path(),
                                                      args);
    }

    // Optional because it can only be built in SetUp, after the check for a server.
    std::optional<test::ShopDatabase> db;

private:
    std::vector<std::unique_ptr<test::ScratchDir>> pastas_;
};

class MorteNoPassoTest : public FalhasEnvioNFeTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(MorteNoPassoTest, OProximoEnvioGravaSemReenviar)
{
    {
        const char *passo = GetParam();
        const qint64 a = test::insereNotaNFe(*db, test::NotaTesteNFe{});
        const qint64 b = test::insereNotaNFe(*db, test::NotaTesteNFe{});
        {
            auto envio = processo(QString::fromLatin1(passo));
            // The kill waits for the word PARADO, so the process is known to have reached the
            // named step and the death does not depend on timing.
            ASSERT_TRUE(envio->awaitReady([&] { return envio->output().contains(QStringLiteral("PARADO")); },
                                          std::chrono::seconds(60)))
                << envio->output().toStdString();
            ASSERT_TRUE(envio->endWith(SIGKILL, std::chrono::seconds(30)));
        }
        // The numbers were already taken before the kill, 41 + 1 and 41 + 2, while the status is
        // still G: this is the state the next sending has to recover from.
        EXPECT_EQ(test::linhaNFe(*db, a).numero, 42);
        EXPECT_EQ(test::linhaNFe(*db, b).numero, 43);
        EXPECT_EQ(test::linhaNFe(*db, a).status, QStringLiteral("G"));
        EXPECT_EQ(test::ultimaNFe(*db), 43);

        // The next send, by another process.
        auto seguinte = processo({});
        ASSERT_TRUE(seguinte->awaitReady([&] { return seguinte->output().contains(QStringLiteral("FIM")); },
                                         std::chrono::seconds(60)))
            << seguinte->output().toStdString();
        for (const qint64 s : {a, b}) {
            const test::LinhaNFe linha = test::linhaNFe(*db, s);
            EXPECT_EQ(linha.status, QStringLiteral("E")) << seguinte->output().toStdString();
            EXPECT_FALSE(linha.protocolo.isEmpty());
            // The stored key carries the prefix NFe, so mid(3) leaves the bare key. One request
            // for it over both processes shows that the second sending did not ask again.
            EXPECT_EQ(ambiente().servidor.pedidosComChave(QStringLiteral("NFeAutorizacao4"), linha.chave.mid(3)), 1);
        }
        EXPECT_EQ(test::linhaNFe(*db, a).numero, 42);
        EXPECT_EQ(test::linhaNFe(*db, b).numero, 43);
        EXPECT_EQ(test::ultimaNFe(*db), 43);
    }
}

INSTANTIATE_TEST_SUITE_P(Passos, MorteNoPassoTest,
                         ::testing::Values("lote enviado", "recibo gravado", "resultado recebido"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             // Test names may not hold spaces, so "lote enviado" becomes
                             // "lote_enviado". Just the first space is replaced, and a step
                             // without one would make replace throw.
                             return std::string(info.param).replace(std::string(info.param).find(' '), 1, "_");
                         });

TEST_F(FalhasEnvioNFeTest, DoisTerminaisAoMesmoTempoNaoRepetemNumero)
{
    std::vector<qint64> notas;
    for (int i = 0; i < 6; ++i)
        notas.push_back(test::insereNotaNFe(*db, test::NotaTesteNFe{}));
    test::ScratchDir sinal;
    const QString vai = sinal.path(QStringLiteral("vai"));
    auto um = processo({}, vai);
    auto outro = processo({}, vai);
    for (auto *p : {um.get(), outro.get()})
        ASSERT_TRUE(p->awaitReady([&] { return p->output().contains(QStringLiteral("PRONTO")); },
                                  std::chrono::seconds(60)))
            << p->output().toStdString();
    // The file appears after both processes have printed PRONTO, so neither gets a head start from
    // a faster launch.
    test::writeBytes(vai, "1");
    for (auto *p : {um.get(), outro.get()})
        ASSERT_TRUE(p->awaitReady([&] { return p->output().contains(QStringLiteral("FIM")); },
                                  std::chrono::seconds(90)))
            << p->output().toStdString();
    std::set<qint64> numeros;
    for (const qint64 s : notas) {
        const test::LinhaNFe linha = test::linhaNFe(*db, s);
        EXPECT_EQ(linha.status, QStringLiteral("E")) << um->output().toStdString() << outro->output().toStdString();
        numeros.insert(linha.numero);
        EXPECT_EQ(ambiente().servidor.pedidosComChave(QStringLiteral("NFeAutorizacao4"), linha.chave.mid(3)), 1);
    }
    // A set drops duplicates, so six notes filling 42 to 47 proves both that no number repeats and
    // that none was skipped.
    EXPECT_EQ(numeros, (std::set<qint64>{42, 43, 44, 45, 46, 47}));
    EXPECT_EQ(test::ultimaNFe(*db), 47);
}

} // namespace falhas_envio_nfe_teste
