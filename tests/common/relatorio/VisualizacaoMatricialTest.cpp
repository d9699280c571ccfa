// The dot-matrix preview: the sheets as the printer cuts them, in a
// fixed-pitch font 96 characters wide, and its print, the very bytes of the
// raw output; and the one printing route that shows it.

#include "common/configuracao/DolveroConfig.h"
#include "common/impressora/ImprimeMatricial.h"
#include "common/impressora/PaginasTexto.h"
#include "common/relatorio/Impressao.h"
#include "common/relatorio/VisualizacaoMatricial.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace dolvero;
using dolvero::test::MessageRecorder;
using dolvero::test::pressKey;

namespace {

// The pages of a PaginasTexto of `paginas` pages, `linhas` lines each (a
// heading of one line), as ImprimeMatricial takes them.
QStringList paginasMatriciais(int paginas, int linhas)
{
    // The heading is made from the page's number and the total of pages, and takes one of the
    // lines of each page.
    PaginasTexto texto(
        linhas,
        [](int pagina, int total) { return QStringList{QStringLiteral("PÁGINA: %1 DE %2").arg(pagina).arg(total)}; },
        {});
    // Fills the last page exactly: 3 pages of 60 lines take 3 * 59 = 177 lines, which with their
    // headings make 180.
    for (int i = 1; i <= paginas * (linhas - 1); ++i)
        texto.acrescenta({QStringLiteral("LINHA %1").arg(i)});
    return texto.linhas();
}

// Plain lines without any form feed, so that only the length of the form can cut them.
QStringList numeradas(int quantas)
{
    QStringList linhas;
    for (int i = 1; i <= quantas; ++i)
        linhas << QStringLiteral("L%1").arg(i);
    return linhas;
}

// Each test has a scratch folder that holds both the configuration and the file used as the
// printer's port. The previews are given the same folder, so they find the port that porta wrote
// there. The folder is declared first because the port's path is made from it.
class VisualizacaoMatricialTest : public ::testing::Test
{
protected:
    void porta(const QString &valor) { DolveroConfig(pasta.path()).setPortaMatricial(valor); }

    test::ScratchDir pasta;
    // An ordinary file takes the place of the port: its bytes can be compared, and its absence
    // shows that nothing was sent.
    QString impressora = pasta.path(QStringLiteral("LPT1.prn"));
    MessageRecorder mensagens;
};

TEST_F(VisualizacaoMatricialTest, TheSheetsAreCutWhereTheFormFeedsAndTheFormLengthCutThePaper)
{
    // The first page is not opened by a form feed, so its lines are expected just as they are.
    const QStringList pagina1 = paginasMatriciais(3, 60).mid(0, 60);
    struct Caso
    {
        const char *nome;
        QStringList linhas;
        std::vector<QStringList> folhas;
    };
    // A form feed ends the sheet before it and is taken out of the line it opens. Without any, 140
    // lines fall into sheets of 66, 66 and 8.
    const Caso casos[] = {
        {"pages of 60 lines, each after the first opened by a form feed", paginasMatriciais(3, 60),
         {pagina1, paginasMatriciais(3, 60).mid(60, 60).replaceInStrings(QStringLiteral("\f"), QString()),
          paginasMatriciais(3, 60).mid(120, 60).replaceInStrings(QStringLiteral("\f"), QString())}},
        {"a text without form feeds runs on over the perforation every 66 lines", numeradas(140),
         {numeradas(66), numeradas(132).mid(66), numeradas(140).mid(132)}},
        {"a form feed before the first line leaves the first sheet blank",
         {QStringLiteral("\fA"), QStringLiteral("B")},
         {{}, {QStringLiteral("A"), QStringLiteral("B")}}},
        {"two form feeds, a blank sheet between", {QStringLiteral("A"), QStringLiteral("\f\fB")},
         {{QStringLiteral("A")}, {}, {QStringLiteral("B")}}},
        {"no lines: one blank sheet", {}, {{}}},
    };
    for (const Caso &c : casos) {
        VisualizacaoMatricial previa(c.linhas, QStringLiteral("Itens"), pasta.path());
        EXPECT_EQ(previa.folhas(), c.folhas) << c.nome;
        // The lines as given keep their form feeds: the cutting is only for show, and printing
        // needs the originals.
        EXPECT_EQ(previa.linhas(), c.linhas) << c.nome;
        const int total = int(c.folhas.size());
        for (int f = 0; f < total; ++f) {
            // Sheets are counted from 0 here and from 1 in the label.
            previa.mostraPagina(f);
            EXPECT_EQ(previa.LblPagina->text(), QStringLiteral("Página %1 de %2").arg(f + 1).arg(total)) << c.nome;
            // The sheet's lines, then blank ones down to the perforation.
            QStringList folha = c.folhas[std::size_t(f)];
            // The padding is done on a copy of the expected sheet. For the report with no lines it
            // gives a sheet of blank lines only.
            while (folha.size() < VisualizacaoMatricial::LinhasFolha)
                folha << QString();
            EXPECT_EQ(previa.Texto->toPlainText(), folha.join(u'\n')) << c.nome << " " << f;
        }
    }
}

TEST_F(VisualizacaoMatricialTest, TheSheetIsShownInAFixedPitchFontNinetySixCharactersWide)
{
    const QString larga = QString(96, u'9');
    VisualizacaoMatricial previa({larga, QStringLiteral("ÁÉÇ")}, QStringLiteral("Itens"), pasta.path());
    // Shown before measuring, so that the window has been laid out and the viewport has its real
    // width.
    previa.show();
    EXPECT_EQ(previa.windowTitle(), QStringLiteral("Itens"));
    // Every character as wide as any other.
    const QFontMetricsF passo(previa.Texto->font());
    // Narrow, wide, blank, punctuation and accented characters together: an accented one drawn
    // from another font could have another width.
    for (const QChar c : QStringLiteral("iW9 .-|ÇÃ"))
        EXPECT_EQ(passo.horizontalAdvance(c), passo.horizontalAdvance(u'M'))
            << QString(c).toStdString() << " " << QFontInfo(previa.Texto->font()).family().toStdString();
    EXPECT_TRUE(previa.Texto->isReadOnly());
    EXPECT_EQ(previa.Texto->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The line of 96 characters is seen whole: no line is wrapped nor cut.
    const QFontMetrics medida(previa.Texto->font());
    // The document keeps its margin on both sides of the text, so the viewport needs that room
    // besides the 96 characters.
    const int margens = 2 * int(std::ceil(previa.Texto->document()->documentMargin()));
    EXPECT_GE(previa.Texto->viewport()->width(), medida.horizontalAdvance(larga) + margens);
    // A maximum of 0 means that there is nothing to scroll to sideways.
    EXPECT_EQ(previa.Texto->horizontalScrollBar()->maximum(), 0);
    // Two lines were given, and the sheet still has its full length.
    EXPECT_EQ(previa.Texto->document()->blockCount(), VisualizacaoMatricial::LinhasFolha);
}

TEST_F(VisualizacaoMatricialTest, PageKeysAndButtonsMoveThroughTheSheets)
{
    VisualizacaoMatricial previa(paginasMatriciais(3, 60), QStringLiteral("Itens"), pasta.path());
    previa.show();
    struct Passo
    {
        const char *acao;
        std::function<void()> faz;
        int pagina;
    };
    // The steps run in this order on one window, each from the sheet where the last one ended, so
    // moving one changes the pages expected after it. Page Down on the last sheet and Page Up on
    // the first must leave the sheet as it is.
    const Passo passos[] = {
        {"End", [&] { pressKey(previa, Qt::Key_End); }, 2},
        {"Page Down on the last sheet", [&] { pressKey(previa, Qt::Key_PageDown); }, 2},
        {"Page Up", [&] { pressKey(previa, Qt::Key_PageUp); }, 1},
        {"Home", [&] { pressKey(previa, Qt::Key_Home); }, 0},
        {"Page Up on the first sheet", [&] { pressKey(previa, Qt::Key_PageUp); }, 0},
        {"Page Down", [&] { pressKey(previa, Qt::Key_PageDown); }, 1},
        {"Última", [&] { previa.BtnUltima->click(); }, 2},
        {"Anterior", [&] { previa.BtnAnterior->click(); }, 1},
        {"Primeira", [&] { previa.BtnPrimeira->click(); }, 0},
        {"Próxima", [&] { previa.BtnProxima->click(); }, 1},
    };
    for (const Passo &p : passos) {
        p.faz();
        EXPECT_EQ(previa.paginaAtual(), p.pagina) << p.acao;
        // The heading of the text shown is compared as well, so a page number that moved without
        // its sheet would be noticed.
        EXPECT_TRUE(previa.Texto->toPlainText().startsWith(QStringLiteral("PÁGINA: %1 DE 3\n").arg(p.pagina + 1)))
            << p.acao;
        // The buttons that would lead past an end are disabled there: the first two on sheet 0,
        // the other two on sheet 2, the last.
        EXPECT_EQ(previa.BtnPrimeira->isEnabled(), p.pagina > 0) << p.acao;
        EXPECT_EQ(previa.BtnAnterior->isEnabled(), p.pagina > 0) << p.acao;
        EXPECT_EQ(previa.BtnProxima->isEnabled(), p.pagina < 2) << p.acao;
        EXPECT_EQ(previa.BtnUltima->isEnabled(), p.pagina < 2) << p.acao;
    }
}

// "Imprimir" sends what ImprimeMatricial sends for the same lines, whatever
// sheet is shown, and as often as it is pressed.
TEST_F(VisualizacaoMatricialTest, ImprimirSendsTheVeryBytesOfTheRawOutput)
{
    // The extra line has accented letters, so the comparison also covers how they are turned into
    // bytes for the printer.
    const QStringList linhas = paginasMatriciais(2, 60) << QStringLiteral("AÇÃO É Ü");
    const QString direta = pasta.path(QStringLiteral("direta.prn"));
    // The reference: the same lines sent by the raw output, without a preview, to a file of their
    // own.
    ImprimeMatricial(linhas, direta);

    porta(impressora);
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    VisualizacaoMatricial previa(linhas, QStringLiteral("Itens"), pasta.path());
    // The second sheet is shown while printing, yet the first must be in the output too.
    previa.mostraPagina(1);
    // Opening the preview and turning its pages has sent nothing yet.
    EXPECT_FALSE(QFile::exists(impressora));
    previa.BtnImprimir->click();
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(test::readBytes(impressora), test::readBytes(direta));
    // Removed so that the second comparison cannot pass on what the first click left behind.
    QFile::remove(impressora);
    previa.BtnImprimir->click();
    EXPECT_EQ(test::readBytes(impressora), test::readBytes(direta));
}

TEST_F(VisualizacaoMatricialTest, APortThatIsBlankOrFailsGetsItsMessageAndNothingIsSent)
{
    struct Caso
    {
        const char *nome;
        QString porta;
        MessageKind tipo;
        QString mensagem; // the start of it
    };
    // A port of blanks only counts as not configured and gets a notice. A port that is set but
    // cannot be opened gets an error.
    const Caso casos[] = {
        {"blank", QStringLiteral("   "), MessageKind::Notice,
         QStringLiteral("Impressora Matricial não configurada neste terminal!!!")},
        {"a folder that does not exist", pasta.path(QStringLiteral("nao/existe.prn")), MessageKind::Error,
         QStringLiteral("Falha na Impressão: Não foi possível abrir a porta de impressão")},
    };
    for (const Caso &c : casos) {
        porta(c.porta);
        // A recorder for each case, so that one message is expected every time and none is left
        // from the case before.
        MessageRecorder caixas;
        DialogHost::ScopedAnswers respostas(caixas.answerer());
        VisualizacaoMatricial previa(paginasMatriciais(1, 60), QStringLiteral("Itens"), pasta.path());
        previa.show();
        previa.BtnImprimir->click();
        // Stops the test when there is no message, since the first one is read next.
        ASSERT_EQ(caixas.asked.size(), 1u) << c.nome;
        EXPECT_EQ(caixas.asked[0].kind, c.tipo) << c.nome;
        EXPECT_TRUE(caixas.asked[0].text.startsWith(c.mensagem)) << caixas.asked[0].text.toStdString();
        // The preview stays for another try, or to be closed.
        EXPECT_TRUE(previa.isVisible()) << c.nome;
        EXPECT_FALSE(QFile::exists(pasta.path(QStringLiteral("nao/existe.prn")))) << c.nome;
    }
}

// imprime shows the layout chosen, made only then: the listing's or report's
// laser pages in the report preview, its dot-matrix lines in theirs, which
// ESC closes having printed nothing.
TEST_F(VisualizacaoMatricialTest, ImprimeShowsTheChosenLayoutInItsPreviewMakingOnlyThatOne)
{
    porta(impressora);
    for (bool matricial : {false, true}) {
        // The counters start again for each layout, so each pass shows by itself which of the two
        // functions was called.
        int laser = 0;
        int texto = 0;
        // The listing is given as two functions and not as finished pages, so the layout that was
        // not chosen costs nothing.
        const Impressao impressao(
            QStringLiteral("Itens"),
            [&] {
                ++laser;
                return Relatorio(QStringLiteral("Itens em laser"));
            },
            [&] {
                ++texto;
                return QStringList{QStringLiteral("ITEM 1"), QStringLiteral("ITEM 2")};
            });
        QString mostrada;
        QStringList linhas;
        // Called with the window that imprime opens. It notes what is shown and closes it, so that
        // imprime can return; the names it fills are read after that.
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &janela) {
            mostrada = janela.windowTitle();
            if (auto *previa = qobject_cast<VisualizacaoMatricial *>(&janela)) {
                linhas = previa->linhas();
                pressKey(*previa, Qt::Key_Escape);
            } else {
                // A failed assertion here leaves only this lambda, before the cast below could be
                // made on a window of another type.
                ASSERT_NE(qobject_cast<VisualizacaoRelatorio *>(&janela), nullptr);
                static_cast<VisualizacaoRelatorio &>(janela).BtnFechar->click();
            }
        });
        imprime(impressao, matricial, nullptr, pasta.path());
        EXPECT_EQ(laser, matricial ? 0 : 1) << matricial;
        EXPECT_EQ(texto, matricial ? 1 : 0) << matricial;
        // The dot-matrix preview takes its title from the Impressao, the other one from the
        // Relatorio made for it.
        EXPECT_EQ(mostrada, matricial ? QStringLiteral("Itens") : QStringLiteral("Itens em laser")) << matricial;
        // Only the dot-matrix preview fills the list, so it stays empty for the laser pages.
        EXPECT_EQ(linhas, matricial ? QStringList({QStringLiteral("ITEM 1"), QStringLiteral("ITEM 2")}) : QStringList())
            << matricial;
    }
    // Checked after both layouts: neither preview, closed without printing, wrote to the port or
    // asked anything.
    EXPECT_FALSE(QFile::exists(impressora));
    EXPECT_TRUE(mensagens.asked.empty());
}

} // namespace
