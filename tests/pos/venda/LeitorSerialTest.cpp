#include "common/configuracao/DolveroConfig.h"
#include "pos/venda/LeitorCodigoBarras.h"
#include "tests/pos/venda/CatalogoDeTeste.h"
#include "tests/pos/venda/ParDeTerminais.h"

#include <QSignalSpy>
#include <QStandardPaths>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using test::ParDeTerminais;
using test::PrazoMs;

class LeitorSerial : public test::VendaComCatalogo
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            GTEST_SKIP() << "socat is not installed";
        ASSERT_TRUE(terminais.pronto());
        DolveroConfig config(pasta.path());
        config.setLeitorSerial(true);
        config.setPortaLeitorSerial(terminais.leitor);
    }

    // Waits until the terminal's sale holds that many rows.
    bool esperaItens(int quantidade)
    {
        return QTest::qWaitFor([&] { return itens().size() >= quantidade; }, PrazoMs) && itens().size() == quantidade;
    }

    ParDeTerminais terminais{pasta.path()};
};

TEST_F(LeitorSerial, ACodeReadIsTypedIntoTheEntryFieldAndRegistered)
{
    abreTela();
    ASSERT_TRUE(pdv->LCB->ativo());
    QSignalSpy lidos(pdv->LCB, &LeitorCodigoBarras::leCodigo);

    // Between sales the code goes nowhere: no sale starts.
    ASSERT_TRUE(terminais.envia(QByteArrayLiteral("789100\r\n")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lidos.count() == 1; }, PrazoMs));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pdv->painelLivre());
    EXPECT_TRUE(itens().isEmpty());

    iniciaVenda();
    // The line feed the reader sent after the last code starts this one.
    ASSERT_TRUE(terminais.envia(QByteArrayLiteral("789100\r\n")));
    ASSERT_TRUE(esperaItens(1));

    // A quantity typed before scanning stays in front of the code; a code may
    // come in pieces.
    QTest::keyClicks(pdv->Edit1, QStringLiteral("2*"));
    ASSERT_TRUE(terminais.envia(QByteArrayLiteral("789100010")));
    ASSERT_TRUE(terminais.envia(QByteArrayLiteral("0103\r\n")));
    ASSERT_TRUE(esperaItens(2));

    EXPECT_EQ(itens(), (QStringList{QStringLiteral("789100 1,000 10,00"), QStringLiteral("7891000100103 2,000 24,70")}));
    EXPECT_EQ(lidos.count(), 3);
    EXPECT_EQ(lidos.at(2).at(0).toString(), QStringLiteral("7891000100103"));
    EXPECT_TRUE(pdv->Edit1->text().isEmpty());
    EXPECT_EQ(pdv->TotalVenda, reais(u"34,7"));
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();

    // Closing the screen lets the port go.
    tecla(Qt::Key_Escape);
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(pdv->isVisible());
    EXPECT_FALSE(pdv->LCB->ativo());
}

TEST_F(LeitorSerial, AReaderThatCannotBeOpenedIsLeftOutSilently)
{
    DolveroConfig(pasta.path()).setPortaLeitorSerial(pasta.path(QStringLiteral("nao-existe")));
    abreTela();
    EXPECT_FALSE(pdv->LCB->ativo());
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(paineis.isEmpty());
    iniciaVenda();
    digita(QStringLiteral("789100")); // the keyboard still registers
    EXPECT_EQ(itens().size(), 1);
}

TEST(LeitorCodigoBarras, PortNamesOfTheIniFileAreDevices)
{
    EXPECT_EQ(LeitorCodigoBarras::dispositivo(QStringLiteral("COM2")), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(LeitorCodigoBarras::dispositivo(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}

} // namespace
