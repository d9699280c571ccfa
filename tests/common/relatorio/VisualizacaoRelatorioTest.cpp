/*
 * Drives the report preview dialog as a user would, with keys and button clicks, and checks what
 * it shows, saves and prints. Each test builds the same three page report with tresPaginas, sets
 * callbacks on a Visualizacao and calls mostra, which routes the dialogs that open to the callback
 * for their type. Questions to the user land in mensagens, so a test can check that one was asked
 * or that none was. The callbacks must be set before mostra, because the checks on the dialogs run
 * inside them while the preview is open.
 */
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/common/relatorio/DadosRelatorio.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace dolvero;
using dolvero::test::MessageRecorder;
using dolvero::test::pressKey;
using dolvero::test::tabela;

namespace {

// Three pages: 12 rows of 20 mm fit between the page header and footer.
Relatorio tresPaginas()
{
    std::vector<std::vector<fb::Value>> valores;
    // Thirty rows at 12 to a page give 12 + 12 + 6: three pages, the last one part filled.
    for (int i = 1; i <= 30; ++i)
        valores.push_back({QStringLiteral("Item %1").arg(i)});
    Relatorio r(QStringLiteral("Itens"));
    r.dados(tabela({QStringLiteral("NOME")}, valores));
    r.cabecalhoPagina(10).texto({0, 0, 190, 10}, QStringLiteral("ITENS"));
    r.detalhe(20).campo({0, 0, 190, 20}, QStringLiteral("NOME"));
    r.rodapePagina(10).numeroPagina({0, 0, 190, 10}, QStringLiteral("Página %1 de %2"));
    return r;
}

// Shows the preview of the report and hands it to the driver; the file and
// print dialogs it opens go to their own drivers.
struct Visualizacao
{
    // Has to be set before mostra. The other two callbacks may stay empty in a test that opens no
    // such dialog; the assertions in mostra report one that turns up unexpectedly.
    std::function<void(VisualizacaoRelatorio &)> preview;
    std::function<void(QFileDialog &)> arquivo;
    std::function<void(QPrintDialog &)> impressao;
    MessageRecorder mensagens;
    // Counts the dialogs that are neither file nor print dialogs, which is how a test knows its
    // preview callback ran.
    int vistas = 0;

    void mostra(const Relatorio &relatorio)
    {
        // Has to stay alive until visualiza returns. The preview callback clicks buttons that open
        // further dialogs, so this handler is entered again while the outer call is still running.
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [this](QDialog &dialogo) {
            if (auto *f = qobject_cast<QFileDialog *>(&dialogo)) {
                // A failed ASSERT leaves just this lambda, not the test that called mostra.
                ASSERT_TRUE(arquivo);
                arquivo(*f);
            } else if (auto *p = qobject_cast<QPrintDialog *>(&dialogo)) {
                ASSERT_TRUE(impressao);
                impressao(*p);
            } else {
                ++vistas;
                // The cast to a reference throws std::bad_cast if some other kind of dialog
                // arrives, so a wrong dialog cannot pass for the preview.
                preview(dynamic_cast<VisualizacaoRelatorio &>(dialogo));
            }
        });
        relatorio.visualiza();
    }
};

TEST(VisualizacaoRelatorio, PageKeysButtonsAndZoomMoveThroughTheSamePages)
{
    Visualizacao v;
    v.preview = [](VisualizacaoRelatorio &tela) {
        ASSERT_EQ(tela.paginas().size(), 3u);
        EXPECT_EQ(tela.windowTitle(), QStringLiteral("Itens"));
        // Takes a copy of the page image on show, so primeira keeps the first page at zoom 1.0 as
        // the reference for the later comparisons.
        const auto paginaVista = [&tela] { return tela.Imagem->pixmap().toImage(); };
        const QImage primeira = paginaVista();
        struct Passo
        {
            const char *acao;
            std::function<void()> faz;
            int pagina;
        };
        // The order matters: each step starts from the page the one before left. Pages count from
        // 0 here and from 1 in the label, so End gives page 2 and "Página 3 de 3". The steps past
        // either end use keys, because click() does nothing on a disabled button.
        const Passo passos[] = {
            {"End", [&] { pressKey(tela, Qt::Key_End); }, 2},
            {"Page Down on the last page", [&] { pressKey(tela, Qt::Key_PageDown); }, 2},
            {"Page Up", [&] { pressKey(tela, Qt::Key_PageUp); }, 1},
            {"Home", [&] { pressKey(tela, Qt::Key_Home); }, 0},
            {"Page Up on the first page", [&] { pressKey(tela, Qt::Key_PageUp); }, 0},
            {"Page Down", [&] { pressKey(tela, Qt::Key_PageDown); }, 1},
            {"Última", [&] { tela.BtnUltima->click(); }, 2},
            {"Anterior", [&] { tela.BtnAnterior->click(); }, 1},
            {"Primeira", [&] { tela.BtnPrimeira->click(); }, 0},
            {"Próxima", [&] { tela.BtnProxima->click(); }, 1},
        };
        for (const Passo &p : passos) {
            p.faz();
            EXPECT_EQ(tela.paginaAtual(), p.pagina) << p.acao;
            EXPECT_EQ(tela.LblPagina->text(), QStringLiteral("Página %1 de 3").arg(p.pagina + 1)) << p.acao;
            EXPECT_EQ(tela.BtnPrimeira->isEnabled(), p.pagina > 0) << p.acao;
            EXPECT_EQ(tela.BtnAnterior->isEnabled(), p.pagina > 0) << p.acao;
            EXPECT_EQ(tela.BtnProxima->isEnabled(), p.pagina < 2) << p.acao;
            EXPECT_EQ(tela.BtnUltima->isEnabled(), p.pagina < 2) << p.acao;
        }
        // Another page is drawn in the same size.
        const QImage segunda = paginaVista();
        // The steps ended on page 1, the second one, so its rows and page number differ from those
        // in primeira.
        EXPECT_EQ(segunda.size(), primeira.size());
        EXPECT_NE(segunda, primeira);

        // + and - step through the zoom; the page is drawn to its scale.
        EXPECT_DOUBLE_EQ(tela.zoom(), 1.0);
        pressKey(tela, Qt::Key_Plus);
        EXPECT_DOUBLE_EQ(tela.zoom(), 1.25);
        // The tolerance allows for widths rounded to whole pixels.
        EXPECT_NEAR(double(paginaVista().width()) / primeira.width(), 1.25, 0.01);
        // Two steps down from 1.25 pass through 1.0 and reach 0.75.
        pressKey(tela, Qt::Key_Minus);
        pressKey(tela, Qt::Key_Minus);
        EXPECT_DOUBLE_EQ(tela.zoom(), 0.75);
        EXPECT_EQ(tela.CbZoom->currentText(), QStringLiteral("75%"));
        EXPECT_NEAR(double(paginaVista().width()) / primeira.width(), 0.75, 0.01);
        EXPECT_EQ(tela.paginaAtual(), 1);

        pressKey(tela, Qt::Key_Escape);
        EXPECT_FALSE(tela.isVisible());
    };
    v.mostra(tresPaginas());
    // Without this count the test would pass with none of the checks above having run, had the
    // preview not opened.
    EXPECT_EQ(v.vistas, 1);
    EXPECT_TRUE(v.mensagens.asked.empty());
}

TEST(VisualizacaoRelatorio, SavesThePagesAsPdfAndAsksBeforeReplacingAFile)
{
    test::ScratchDir pasta;
    const QString arquivo = pasta.path(QStringLiteral("itens.pdf"));
    Visualizacao v;
    v.arquivo = [&](QFileDialog &dialogo) {
        EXPECT_EQ(dialogo.acceptMode(), QFileDialog::AcceptSave);
        // The whole path typed over the suggested name, then the save button.
        auto *nome = qobject_cast<QLineEdit *>(test::keyTarget(dialogo));
        ASSERT_NE(nome, nullptr);
        // The suggested name is the report's title with the .pdf extension.
        EXPECT_EQ(nome->text(), QStringLiteral("Itens.pdf"));
        nome->setText(arquivo);
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the file
        // dialog's own version still runs through the cast.
        static_cast<QDialog &>(dialogo).accept();
    };
    // Reused by the later runs in this test. Closing at the end lets mostra return.
    v.preview = [](VisualizacaoRelatorio &tela) {
        pressKey(tela, Qt::Key_End);
        tela.BtnSalvarPdf->click();
        tela.BtnFechar->click();
    };

    // A new file: the whole report, whatever page was shown.
    v.mostra(tresPaginas());
    EXPECT_TRUE(v.mensagens.asked.empty());
    EXPECT_EQ(test::informacaoPdf(arquivo, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_TRUE(test::textoDasPaginas(arquivo).value(0).contains(QStringLiteral("Página 1 de 3")));

    // An existing file is replaced only when the user says so.
    struct Caso
    {
        ModalResult resposta;
        bool substitui;
    };
    for (const Caso &c : {Caso{ModalResult::No, false}, Caso{ModalResult::Yes, true}}) {
        // Written again for each case, so both start from the same known content and a changed
        // file means it was replaced.
        test::writeBytes(arquivo, "anterior");
        Visualizacao outra;
        outra.arquivo = v.arquivo;
        outra.preview = v.preview;
        outra.mensagens = MessageRecorder({c.resposta});
        outra.mostra(tresPaginas());
        // Guards the access to asked[0] below.
        ASSERT_EQ(outra.mensagens.asked.size(), 1u);
        EXPECT_EQ(outra.mensagens.asked[0].text.toStdString(),
                  QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo ?").arg(arquivo).toStdString());
        EXPECT_EQ(test::readBytes(arquivo) != "anterior", c.substitui);
    }

    // Cancelling the file dialog writes nothing.
    QFile::remove(arquivo);
    // The Yes case left a PDF behind. With it removed, a file found at the end could come just
    // from this run.
    Visualizacao cancela;
    cancela.arquivo = [](QFileDialog &dialogo) { dialogo.reject(); };
    cancela.preview = v.preview;
    cancela.mostra(tresPaginas());
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST(VisualizacaoRelatorio, PrintsOnThePrinterChosenInThePrintDialog)
{
    test::ScratchDir pasta;
    const QString arquivo = pasta.path(QStringLiteral("impresso.pdf"));
    Visualizacao v;
    v.preview = [](VisualizacaoRelatorio &tela) {
        tela.BtnImprimir->click();
        tela.BtnFechar->click();
    };

    // Cancelled: nothing printed, nothing said.
    v.impressao = [](QPrintDialog &dialogo) { dialogo.reject(); };
    v.mostra(tresPaginas());
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(v.mensagens.asked.empty());

    // Printing to a file, as the dialog offers when no printer is installed.
    v.impressao = [&](QPrintDialog &dialogo) {
        // Finds the field by its object name inside Qt's own dialog, so this depends on how Qt
        // builds the print dialog; the assertion below tells when the name no longer matches.
        auto *nome = dialogo.findChild<QLineEdit *>(QStringLiteral("filename"));
        ASSERT_NE(nome, nullptr) << "the print dialog has no output file field";
        nome->setText(arquivo);
        dialogo.accept();
    };
    v.mostra(tresPaginas());
    EXPECT_TRUE(v.mensagens.asked.empty());
    EXPECT_EQ(test::informacaoPdf(arquivo, QStringLiteral("Pages")), QStringLiteral("3"));
}

} // namespace
