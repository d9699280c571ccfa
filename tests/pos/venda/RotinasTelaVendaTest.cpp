/*
 * Checks the sale screen's free routines without opening that screen: the delivery text built from
 * the sale board, the discarding of waiting keystrokes, and the printing of text lines either as a
 * report or as raw bytes to a port. Board and settings live in a scratch folder, so what a test
 * writes there through one object is read by the routine through another. The printing fixture
 * redirects the report output and the printer probe, which are shared by the whole process, and
 * puts them back afterwards.
 */
#include "common/configuracao/DolveroConfig.h"
#include "common/impressora/PortReadiness.h"
#include "common/relatorio/RelatorioTexto.h"
#include "common/processo/Wait.h"
#include "pos/dados/TDatacliente.h"
#include "pos/venda/QuadroVenda.h"
#include "pos/venda/RotinasTelaVenda.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace dolvero;
using namespace dolvero::pos;
using dolvero::test::MessageRecorder;
using Q = QuadroVenda;

namespace {

Money emReais(const char16_t *texto)
{
    return Money::parse(texto).value();
}

// Filled fields are listed trimmed, one per line, and blank ones leave no empty line. The two
// change lines need both the change amount and the sale value to be other than zero: 50,00 - 37,90
// = 12,10. With nothing to list the result is empty, without even the heading.
TEST(LocalEntrega, ListsWhatIsFilledAndTheChangeOnlyWithBothAmounts)
{
    struct Caso
    {
        const char *nome;
        QStringList entrega; // name, telephone, address, district, city
        const char16_t *troco;
        const char16_t *valor;
        QString esperado;
    };
    const QStringList completa = {QStringLiteral("  JOANA PRADO "), QStringLiteral("(19) 3232-4545"),
                                  QStringLiteral("RUA DAS FLORES, 12"), QStringLiteral("CAMBUÍ"),
                                  QStringLiteral("CAMPINAS")};
    const QString bloco = QStringLiteral("ENTREGAR PARA:\nJOANA PRADO\n(19) 3232-4545\nRUA DAS FLORES, 12\nCAMBUÍ\nCAMPINAS");
    // A change amount below the sale value is not hidden: 20,00 - 37,90 is printed as -R$ 17,90.
    const Caso casos[] = {
        {"nada a entregar", {}, u"0", u"0", QString()},
        {"so brancos", {QStringLiteral("   "), QString(), QStringLiteral(" ")}, u"0", u"0", QString()},
        {"tudo, sem valor", completa, u"50", u"0", bloco},
        {"tudo, sem troco", completa, u"0", u"37,9", bloco},
        {"com troco", completa, u"50", u"37,9",
         bloco + QStringLiteral("\nLEVAR TROCO PARA: R$ 50,00\nVALOR DO TROCO  : R$ 12,10")},
        {"troco menor que o valor", completa, u"20", u"37,9",
         bloco + QStringLiteral("\nLEVAR TROCO PARA: R$ 20,00\nVALOR DO TROCO  : -R$ 17,90")},
        {"so endereco e cidade", {QString(), QString(), QStringLiteral("AV. BRASIL, 900"), QString(),
                                  QStringLiteral("SUMARÉ")}, u"0", u"0",
         QStringLiteral("ENTREGAR PARA:\nAV. BRASIL, 900\nSUMARÉ")},
        {"so o troco", {}, u"100", u"80", QStringLiteral("ENTREGAR PARA:\nLEVAR TROCO PARA: R$ 100,00\nVALOR DO TROCO  : R$ 20,00")},
    };
    // Same order as the entrega list, whose index picks the key. A case with an empty list writes
    // none of these keys.
    const Q::ChaveTexto *chaves[] = {&Q::NomeEntrega, &Q::TelefoneEntrega, &Q::EnderecoEntrega, &Q::BairroEntrega,
                                     &Q::CidadeEntrega};
    for (const Caso &c : casos) {
        // A new folder for each case gives an empty board, so a field written by one case cannot
        // appear in the next.
        test::ScratchDir pasta;
        Q quadro(pasta.path());
        for (int i = 0; i < c.entrega.size(); ++i)
            quadro.grava(*chaves[i], c.entrega[i]);
        // The amount the customer will pay with is read from the board, while the sale value is
        // passed as an argument.
        quadro.grava(Q::TrocoEntrega, emReais(c.troco));
        EXPECT_EQ(LocalEntrega(quadro, emReais(c.valor)), c.esperado) << c.nome;
    }
}

// Counts the key events that reach it, and the other events.
class Contador : public QWidget
{
public:
    int teclas = 0;
    // Counts only QEvent::User, since showing a widget brings paint, show and other events of its
    // own that would make the number unpredictable.
    int outros = 0;

protected:
    // Counting is done in event(), which sees an event before it is handed to the specialised
    // handlers; the base class then handles it as usual.
    bool event(QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)
            ++teclas;
        else if (evento->type() == QEvent::User)
            ++outros;
        return QWidget::event(evento);
    }
};

// Keystrokes already queued when LimpaBuffer is called must disappear, while other queued events
// and later keys still arrive.
TEST(LimpaBuffer, DropsTheWaitingKeystrokesAndNothingElse)
{
    Contador alvo;
    alvo.show();
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_F12, Qt::Key_Escape}) {
        // postEvent only queues the event, and the queue takes ownership of it. Nothing reaches
        // the widget until events are processed, which is the state of keys typed ahead.
        QCoreApplication::postEvent(&alvo, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier));
        QCoreApplication::postEvent(&alvo, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier));
    }
    QCoreApplication::postEvent(&alvo, new QEvent(QEvent::User));

    LimpaBuffer();
    // Delivers whatever LimpaBuffer left in the queue: of the six key events and one user event
    // posted, just the user event.
    QCoreApplication::processEvents();

    EXPECT_EQ(alvo.teclas, 0);
    EXPECT_EQ(alvo.outros, 1);

    // Keys pressed afterwards arrive as usual.
    QCoreApplication::postEvent(&alvo, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(alvo.teclas, 1);
}

class ImprimeACBRTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps the destination that was set before, so that TearDown can restore it.
        anterior = RelatorioTexto::setDestino([this](const RelatorioTexto &r) { relatorios.push_back(r.linhas()); });
    }
    void TearDown() override
    {
        // The destination installed by SetUp captures this fixture; left in place, a later report
        // would write into a destroyed object.
        RelatorioTexto::setDestino(anterior);
        PortReadiness::setProbe({});
    }

    test::ScratchDir pasta;
    // Built from the scratch folder's path, so it must stay declared after pasta; in the same way
    // respostas depends on mensagens.
    TDatacliente dm{pasta.path()};
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
    // Records the pauses asked for instead of sleeping, so the five-second wait below costs no
    // time.
    Wait::Instant pausas;
    RelatorioTexto::Destino anterior;
    std::vector<QStringList> relatorios;
    // The empty last line is deliberate: both ways of printing must keep it as a line of its own.
    const QStringList linhas = {QStringLiteral("DROGARIA PAINEIRA"), QStringLiteral("DIPIRONA SÓDICA 500MG"),
                                QString()};
};

// Each line, the empty one included, gets three spaces in front. The port is not touched, and the
// 7 extra line feeds asked for do not appear in the report.
TEST_F(ImprimeACBRTest, WithoutTheDotMatrixSettingTheReportPrintsWithAMargin)
{
    ImprimeACBR(dm, linhas, pasta.path(QStringLiteral("porta.prn")), 7);
    ASSERT_EQ(relatorios.size(), 1u);
    EXPECT_EQ(relatorios[0], (QStringList{QStringLiteral("   DROGARIA PAINEIRA"),
                                          QStringLiteral("   DIPIRONA SÓDICA 500MG"), QStringLiteral("   ")}));
    EXPECT_FALSE(QFile::exists(pasta.path(QStringLiteral("porta.prn"))));
    EXPECT_TRUE(mensagens.asked.empty());
}

TEST_F(ImprimeACBRTest, RawOutputEndsEachLineWithALineFeedAndWaitsForTheDevice)
{
    DolveroConfig(pasta.path()).setImprimeMatricial(true);
    const QString porta = pasta.path(QStringLiteral("porta.prn"));
    ImprimeACBR(dm, linhas, porta, 7);
    // The accented letter goes out as the single byte D3. The literal is split after it because
    // the following D is also a hexadecimal digit and would be read as part of the escape. The 7
    // line feeds follow the text's own.
    EXPECT_EQ(test::readBytes(porta), QByteArray("DROGARIA PAINEIRA\nDIPIRONA S\xD3" "DICA 500MG\n\n") +
                                          QByteArray(7, '\n'));
    EXPECT_TRUE(relatorios.empty());
    EXPECT_EQ(pausas.pauses(), std::vector<int>{100}); // a file is ready at once
    EXPECT_TRUE(mensagens.asked.empty());
}

// The device is asked before giving up 50 times, with a pause of 100 ms each: 50 x 100 ms = 5 s.
// The operator then gets a single message.
TEST_F(ImprimeACBRTest, APrinterThatNeverGetsReadyIsGivenUpAfterFiveSeconds)
{
    DolveroConfig(pasta.path()).setImprimeMatricial(true);
    int perguntas = 0;
    // Replaces the real readiness check with one that answers no and counts how often it was
    // asked.
    PortReadiness::setProbe([&](const RawPort &) {
        ++perguntas;
        return false;
    });
    ImprimeACBR(dm, linhas, pasta.path(QStringLiteral("porta.prn")), 0);
    EXPECT_EQ(pausas.pauses(), std::vector<int>(50, 100));
    EXPECT_EQ(perguntas, 50);
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_EQ(mensagens.asked[0].text, QStringLiteral("Erro na impressão do texto."));
}

// The parent folder does not exist, so opening fails. The message names the port, and no pause is
// made because the wait for the device is not reached.
TEST_F(ImprimeACBRTest, APortThatCannotBeOpenedShowsWhy)
{
    DolveroConfig(pasta.path()).setImprimeMatricial(true);
    const QString porta = pasta.path(QStringLiteral("sem-pasta/porta.prn"));
    ImprimeACBR(dm, linhas, porta, 7);
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_TRUE(mensagens.asked[0].text.contains(porta)) << mensagens.asked[0].text.toStdString();
    EXPECT_TRUE(pausas.pauses().empty());
}

} // namespace
