/*
 * Drives the wait window, the error panel and the progress window through a JanelaAguarde, and
 * checks what is on screen after each call. A wait starts as a hidden window plus a timer; the
 * timer's handler shows it and FimImpressao ends both. The open window is found through the static
 * aberta(), which outlives a test, so the fixture closes and deletes leftovers after each one. The
 * progress window closes a waiting message while it is open and starts that wait again when it
 * closes.
 */
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TFrmNonStop.h"
#include "tests/common/janelas/DialogTesting.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::pos;
using dolvero::test::deletePendingWindows;

namespace {

class MessageWindow : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs before janela is destroyed. A wait left open would still be returned by aberta() in
        // the next test, where it would be taken for that test's own window.
        janela.FimImpressao();
        deletePendingWindows();
        ASSERT_EQ(TFrmMensagem::aberta(), nullptr);
    }

    JanelaAguarde janela;
};

TEST(TFrmMensagemText, WaitTextGetsLineBreaksByLength)
{
    struct Case
    {
        int length;
        QString breaks;
    };
    // Both sides of each limit: up to 90 characters get two line breaks in front, 91 to 180 get
    // one, and from 181 on there is none, so longer texts start higher.
    const Case cases[] = {
        {1, QStringLiteral("\n\n")},  {90, QStringLiteral("\n\n")}, {91, QStringLiteral("\n")},
        {180, QStringLiteral("\n")}, {181, QString()},              {400, QString()},
    };
    for (const Case &c : cases) {
        const QString message(c.length, QLatin1Char('x'));
        EXPECT_EQ(TFrmMensagem::textoAguarde(message), c.breaks + message) << c.length;
    }
}

TEST(TFrmMensagemText, ErrorPanelTextEndsAskingForEnter)
{
    const QString short90(90, QLatin1Char('e'));
    const QString long91(91, QLatin1Char('e'));
    // The panel has its own rule: one leading break at 90 characters and none at 91, while the
    // line asking for ENTER follows in both cases.
    EXPECT_EQ(TFrmMensagem::textoMensagemErro(short90),
              QStringLiteral("\n") + short90 + QStringLiteral("\n\nPressione ENTER para continuar..."));
    EXPECT_EQ(TFrmMensagem::textoMensagemErro(long91),
              long91 + QStringLiteral("\n\nPressione ENTER para continuar..."));
}

TEST_F(MessageWindow, WaitEndedWithinTheDelayNeverShowsTheWindow)
{
    janela.AguardaImpressao(QStringLiteral("Aguarde... Gravando venda"), 1000);
    QPointer<TFrmMensagem> window = TFrmMensagem::aberta();
    ASSERT_FALSE(window.isNull());
    // The window exists from the start but stays hidden until the timer fires, so work that ends
    // within 1000 ms causes no flicker.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(janela.Aguarda.isActive());
    EXPECT_EQ(janela.Aguarda.interval(), 1000);

    janela.FimImpressao();
    EXPECT_FALSE(janela.Aguarda.isActive());
    EXPECT_EQ(TFrmMensagem::aberta(), nullptr);
    // Deletion may be immediate or left to the event loop, so a null pointer and a hidden window
    // both pass here; after the pending deletions have run, only null does.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    deletePendingWindows();
    EXPECT_TRUE(window.isNull());
}

TEST_F(MessageWindow, TimerShowsTheWaitWindowWhichEnterCannotClose)
{
    janela.AguardaImpressao(QStringLiteral("Aguarde... Imprimindo"), 1);
    // The handler is called directly, so the test does not wait for the 1 ms timer. It must also
    // stop the timer, or the window would be shown again after the wait.
    janela.AguardaTimer();
    TFrmMensagem *window = TFrmMensagem::aberta();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(janela.Aguarda.isActive());
    // texto() is padded for display while mensagem() keeps the text as given; starting a wait
    // again from the padded one would add the line breaks twice.
    EXPECT_EQ(window->texto(), QStringLiteral("\n\nAguarde... Imprimindo"));
    EXPECT_EQ(window->mensagem(), QStringLiteral("Aguarde... Imprimindo"));

    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());

    janela.FimImpressao();
    EXPECT_EQ(TFrmMensagem::aberta(), nullptr);
}

TEST_F(MessageWindow, OneWaitWindowIsReused)
{
    janela.AguardaImpressao(QStringLiteral("primeira"), 500);
    TFrmMensagem *first = TFrmMensagem::aberta();
    janela.AguardaImpressao(QStringLiteral("segunda"), 20);
    // The second call keeps the window and replaces its text and delay: the timer goes from 500 to
    // 20 ms.
    EXPECT_EQ(TFrmMensagem::aberta(), first);
    EXPECT_EQ(first->texto(), QStringLiteral("\n\nsegunda"));
    EXPECT_EQ(janela.Aguarda.interval(), 20);
}

TEST_F(MessageWindow, ErrorPanelClosesTheWaitWindowAndEndsWithEnter)
{
    janela.AguardaImpressao(QStringLiteral("Aguarde..."), 1000);
    QString shown;
    QColor text;
    QColor caption;
    // The callback runs while MensagemErro is blocked in the modal panel, so text and colours are
    // copied out here and compared after the panel has ended.
    DialogHost::ScopedAnswers answers(nullptr, [&](QDialog &form) {
        auto &panel = dynamic_cast<TFrmMensagem &>(form);
        shown = panel.texto();
        text = panel.Memo1->palette().color(QPalette::WindowText);
        caption = panel.Panel1->palette().color(QPalette::Window);
        EXPECT_EQ(TFrmMensagem::aberta(), &panel);
        // Ends the modal loop; without this key MensagemErro would not return.
        dolvero::test::pressKey(form, Qt::Key_Return);
    });
    janela.MensagemErro(QStringLiteral("Senha Incorreta!!!"));

    EXPECT_FALSE(janela.Aguarda.isActive());
    EXPECT_EQ(shown, QStringLiteral("\nSenha Incorreta!!!\n\nPressione ENTER para continuar..."));
    EXPECT_EQ(text, QColor(Qt::yellow));
    EXPECT_EQ(caption, QColor(Qt::red));
}

TEST_F(MessageWindow, NonStopTakesTheMessageWindowsPlaceAndGivesItBack)
{
    janela.AguardaImpressao(QStringLiteral("Aguarde... Baixando"), 1);
    janela.AguardaTimer();

    // The constructor itself closes the waiting message, before the progress window is shown, so
    // the two are not open together.
    QPointer<TFrmNonStop> progress = new TFrmNonStop(janela);
    EXPECT_EQ(TFrmMensagem::aberta(), nullptr);
    EXPECT_EQ(TFrmNonStop::aberta(), progress.data());
    EXPECT_EQ(progress->Label1->text(), QStringLiteral("Aguarde... Carga do Non-Stop em andamento."));
    EXPECT_EQ(progress->Label2->text(), QStringLiteral("Sincronizando a Tabela XXXXX"));
    progress->show();
    progress->Gauge1->setValue(40);

    progress->close();
    EXPECT_EQ(TFrmNonStop::aberta(), nullptr);
    TFrmMensagem *back = TFrmMensagem::aberta();
    ASSERT_NE(back, nullptr);
    // Back as it was: the same message, padded once, after a delay of 1 ms.
    EXPECT_EQ(back->texto(), QStringLiteral("\n\nAguarde... Baixando"));
    EXPECT_EQ(janela.Aguarda.interval(), 1);
    EXPECT_TRUE(janela.Aguarda.isActive());
    deletePendingWindows();
    EXPECT_TRUE(progress.isNull());
}

TEST_F(MessageWindow, NonStopWithoutMessageWindowLeavesNoneBehind)
{
    auto *progress = new TFrmNonStop(janela);
    progress->show();
    progress->close();
    // No message was waiting when the progress window opened, so closing it must neither create
    // one nor start the timer.
    EXPECT_EQ(TFrmMensagem::aberta(), nullptr);
    EXPECT_FALSE(janela.Aguarda.isActive());
}

TEST_F(MessageWindow, NonStopGradientGoesFromBlackDownToGreenIn256Bands)
{
    auto *progress = new TFrmNonStop(janela);
    progress->resize(480, 300);
    // grab() paints the form without showing it. With 2 rows to a band, row 21 lies in band 10 and
    // is green 10, and row 299 lies in band 149.
    const QImage image = progress->grab().toImage();
    progress->close();
    ASSERT_EQ(image.height(), 300);
    ASSERT_EQ(TFrmNonStop::alturaFaixa(300), 2);
    // Band n covers the rows 2n and 2n + 1 and is green n.
    for (int row : {0, 1, 2, 21, 150, 299})
        EXPECT_EQ(image.pixelColor(2, row), QColor(0, row / 2, 0)) << row;
    // The height is divided by 256 and rounded up: 256 rows give 1 and 257 give 2, so the 256
    // bands reach the bottom of the form.
    EXPECT_EQ(TFrmNonStop::alturaFaixa(256), 1);
    EXPECT_EQ(TFrmNonStop::alturaFaixa(257), 2);
}

} // namespace
