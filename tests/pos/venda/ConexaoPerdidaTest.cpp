// The checkout whose connection to the server is lost while the server's
// computer still answers the network's echo (the database service stopped,
// the link cut between switches): it is connected through a relay that the
// test cuts. When no new connection can be made the program ends with its
// message and nothing is half-recorded; when one can, it goes on with it.

#include "common/fb/Transaction.h"
#include "common/janelas/CurrencyEdit.h"
#include "tests/pos/venda/CatalogoDeTeste.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/RepasseTcp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

const QString FalhaConexao = QStringLiteral("Falha na Conexão com o servidor!!! O sistema será fechado!!!");

// The sale screen over the catalogue on the server, connected through the
// relay; the server's computer answers the echo all along.
class CaixaPeloRepasse : public test::VendaComCatalogo
{
protected:
    CaixaPeloRepasse() : VendaComCatalogo(test::serverAvailable() ? test::DbMode::Server : test::DbMode::Embedded) {}

    void SetUp() override
    {
        DOLVERO_SKIP_WITHOUT_SERVER(test::DbMode::Server);
        pinger.answers = true;
        repasse.emplace(3050, db.adminParams().server.section(u'/', 0, 0));
        dm.ParametrosIBDolvero.server = repasse->servidor();
        dm.Reconecta();
        ASSERT_EQ(repasse->conexoes(), 1);
    }

    std::int64_t conta(const QString &sql, const std::vector<fb::Value> &parametros = {})
    {
        return *fb::toInteger(db.query(sql, parametros).front().at(0));
    }

    // From the items to the recording, as the operator pays the exact
    // amount in cash: the last ENTER records the sale.
    void pagaEmDinheiro(const QString &total)
    {
        tecla(Qt::Key_F12);
        tecla(Qt::Key_F2);
        pdv->hhfCurrencyEdit1->selectAll();
        QTest::keyClicks(pdv->hhfCurrencyEdit1, total);
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
    }

    std::optional<test::RepasseTcp> repasse;
};

TEST_F(CaixaPeloRepasse, TheServerGoneBeforeAnItemEndsTheProgramWithItsMessage)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("2*789100"));
    ASSERT_EQ(itens(), QStringList{QStringLiteral("789100 2,000 20,00")});

    repasse->corta();
    digita(QStringLiteral("7891000100103"));

    EXPECT_EQ(paineis, QStringList{FalhaConexao});
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString(); // no text of the engine
    EXPECT_FALSE(pdv->isVisible());
    EXPECT_EQ(itens(), QStringList{QStringLiteral("789100 2,000 20,00")});
    EXPECT_EQ(repasse->conexoes(), 1);
}

// The recording waits for a stock row the test holds, and the relay is cut
// meanwhile: the server rolls the sale back with the lost connection.
TEST_F(CaixaPeloRepasse, TheServerGoneDuringTheRecordingEndsTheProgramAndRecordsNothing)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("2*789100"));
    digita(QStringLiteral("7891000100103"));
    ASSERT_EQ(itens().size(), 2);

    fb::Attachment outro = db.connectAdmin();
    fb::Attachment monitor = db.connectAdmin();
    const std::int64_t caixa = test::attachmentId(dm.IBDolvero);
    std::optional<fb::Transaction> presa;
    presa.emplace(outro);
    outro.execute(*presa, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL WHERE CODIGO = '7891000100103'"));
    std::future<bool> corte = std::async(std::launch::async, [&] {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool esperando = false;
        while (!esperando && std::chrono::steady_clock::now() < limite) {
            esperando = test::waitingForRow(monitor, caixa);
            if (!esperando)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        repasse->corta();
        return esperando;
    });

    pagaEmDinheiro(QStringLiteral("32,35"));
    tecla(Qt::Key_Return); // records
    ASSERT_TRUE(corte.get()) << "the recording was never seen waiting for the stock row";
    presa->rollback();

    EXPECT_EQ(paineis, QStringList{FalhaConexao});
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_FALSE(pdv->isVisible());
    // The server ends the lost connection's work: nothing of the sale stays.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (conta(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {caixa}) > 0
           && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {caixa}), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM VENDAS")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE (CODIGO = '789100' AND ESTOQUEATUAL = 100) "
                                   "OR (CODIGO = '7891000100103' AND ESTOQUEATUAL = 40)")),
              2);
    // The sale's items wait in the terminal's work rows for the next start.
    EXPECT_EQ(itens().size(), 2);
}

// The link dropped but the server answers a new connection: the program goes
// on with it, the failed item is told, and the next one is registered.
TEST_F(CaixaPeloRepasse, ALinkThatDroppedWhileTheServerAnswersIsReplacedAndTheSaleGoesOn)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("2*789100"));

    repasse->cortaConexoes();
    digita(QStringLiteral("7891000100103"));
    EXPECT_TRUE(paineis.isEmpty()) << paineis.join(u'|').toStdString();
    EXPECT_EQ(textos().size(), 1) << textos().join(u'|').toStdString();
    ASSERT_TRUE(pdv->isVisible());
    EXPECT_EQ(repasse->conexoes(), 3); // the test of the server's port, then the new connection

    mensagens.asked.clear();
    digita(QStringLiteral("7891000100103"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("789100 2,000 20,00"), QStringLiteral("7891000100103 1,000 12,35")}));
    EXPECT_EQ(pdv->TotalVenda, reais(u"32,35"));
}

} // namespace
