/*
 * Takes one sales report to each of its outputs: a PDF file, PDF bytes in memory, a QPrinter and
 * the default printer. relacaoDeVendas gives it rows of a fixed height, so the number of pages
 * follows from the number of sales, and the PDFs are read back to compare pages, texts, fonts,
 * sheet size and title. The header prints the date and time, so the test that reads them fixes the
 * clock before it writes. Outputs that cannot be opened have to end in PrintingError.
 */
#include "common/impressora/PrintingError.h"
#include "common/relatorio/Relatorio.h"
#include "common/processo/Clock.h"
#include "tests/common/relatorio/DadosRelatorio.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

using namespace dolvero;
using dolvero::test::reais;
using dolvero::test::tabela;

namespace {

// 12 rows of 20 mm fit between the page header and footer.
Relatorio relacaoDeVendas(int linhas)
{
    std::vector<std::vector<fb::Value>> valores;
    // Every sale is worth 10,00, so the total is ten times the number of rows: 30 sales give
    // 300,00.
    for (int i = 1; i <= linhas; ++i)
        valores.push_back({QStringLiteral("Venda à vista nº %1").arg(i), reais("10,00")});
    Relatorio r(QStringLiteral("Relação de Vendas"));
    r.dados(tabela({QStringLiteral("DESCRICAO"), QStringLiteral("VALOR")}, valores));
    // The band belongs to the report and is filled through this reference; calls such as negrito
    // and direita act on the piece just added.
    auto &cabecalho = r.cabecalhoPagina(10);
    cabecalho.texto({0, 0, 100, 10}, QStringLiteral("RELAÇÃO DE VENDAS")).negrito();
    cabecalho.data({120, 0, 35, 10}).direita();
    cabecalho.hora({155, 0, 35, 10}).direita();
    cabecalho.linha({0, 10, 190, 10});
    // An A4 sheet of 297 mm less two margins of 10, the header of 10 and the footer of 10 leaves
    // 257 mm, and 257 / 20 = 12.85.
    auto &detalhe = r.detalhe(20);
    detalhe.campo({0, 0, 150, 20}, QStringLiteral("DESCRICAO")).fonte(QFont(QStringLiteral("Courier New"), 10));
    detalhe.campo({150, 0, 40, 20}, QStringLiteral("VALOR"), QStringLiteral("R$ 0.00")).direita().borda();
    r.resumo(8).soma({100, 0, 90, 8}, QStringLiteral("VALOR"), QStringLiteral("Total: R$ 0.00")).direita();
    // %1 is the page and %2 the number of pages, which is known only when all the rows have been
    // laid out.
    r.rodapePagina(10).numeroPagina({0, 0, 190, 10}, QStringLiteral("Página %1 de %2")).centro();
    return r;
}

TEST(SaidaRelatorio, ThePdfHasEveryPageWithItsNumberDateTimeAndTexts)
{
    // Stays in force until the end of the test, so the second report made below carries the same
    // time as the first.
    const Clock::Fixed relogio(QDateTime(QDate(2024, 12, 25), QTime(14, 30, 5)));
    test::ScratchDir pasta;
    const QString arquivo = pasta.path(QStringLiteral("vendas.pdf"));
    // 30 rows make pages of 12, 12 and 6, and the 8 mm summary fits under the last ones.
    relacaoDeVendas(30).salvaPdf(arquivo);

    EXPECT_EQ(test::informacaoPdf(arquivo, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(test::informacaoPdf(arquivo, QStringLiteral("Title")), QStringLiteral("Relação de Vendas"));
    EXPECT_TRUE(test::informacaoPdf(arquivo, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));
    const QStringList paginas = test::textoDasPaginas(arquivo);
    ASSERT_EQ(paginas.size(), 3);
    for (int p = 0; p < 3; ++p) {
        // The sale looked for is the first of each page: 1, 13 and 25.
        for (const QString &esperado : {QStringLiteral("RELAÇÃO DE VENDAS"), QStringLiteral("25/12/2024"),
                                        QStringLiteral("14:30:05"), QStringLiteral("Página %1 de 3").arg(p + 1),
                                        QStringLiteral("Venda à vista nº %1").arg(12 * p + 1), QStringLiteral("R$ 10,00")})
            EXPECT_TRUE(paginas[p].contains(esperado)) << p << ": " << esperado.toStdString();
    }
    // The text "nº 1" is also found inside "nº 10", so the break after the twelfth row is checked
    // here on its own.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("nº 12")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("nº 13")));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Total: R$ 300,00")));
    // Arial and Courier New are drawn with their Liberation twins, embedded.
    const QString fontes = test::fontesPdf(arquivo);
    EXPECT_TRUE(fontes.contains(QStringLiteral("LiberationSans"))) << fontes.toStdString();
    EXPECT_TRUE(fontes.contains(QStringLiteral("LiberationMono"))) << fontes.toStdString();

    // The same PDF made in memory (a mail's attachment).
    const QString emMemoria = pasta.path(QStringLiteral("memoria.pdf"));
    // Written to a file only so that the same readers can open it; its pages must read exactly
    // like those of the saved one.
    test::writeBytes(emMemoria, relacaoDeVendas(30).pdf());
    EXPECT_EQ(test::informacaoPdf(emMemoria, QStringLiteral("Title")), QStringLiteral("Relação de Vendas"));
    EXPECT_EQ(test::textoDasPaginas(emMemoria), paginas);
}

TEST(SaidaRelatorio, ALandscapeReportIsLaidOutAndWrittenOnLandscapeSheets)
{
    test::ScratchDir pasta;
    const QString arquivo = pasta.path(QStringLiteral("paisagem.pdf"));
    Relatorio r = relacaoDeVendas(10);
    // The sheet is turned after the bands were described, and they are still laid out for the new
    // size because that happens in prepara.
    r.paisagem();
    // 297 mm less the two side margins of 10.
    EXPECT_DOUBLE_EQ(r.larguraUtil(), 277.0);
    const Paginas paginas = r.prepara();
    ASSERT_EQ(paginas.size(), 2u); // 8 rows of 20 mm between 20 and 190 mm
    EXPECT_EQ(paginas[0].tamanho, QSizeF(297, 210));
    r.salvaPdf(arquivo);
    EXPECT_EQ(test::informacaoPdf(arquivo, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString tamanho = test::informacaoPdf(arquivo, QStringLiteral("Page size"));
    // The size is read in points: 297 / 25.4 * 72 is about 842 and 210 / 25.4 * 72 about 595.
    EXPECT_TRUE(tamanho.startsWith(QStringLiteral("842 x 595"))) << tamanho.toStdString();
}

TEST(SaidaRelatorio, DevicesThatCannotBeWrittenRaisePrintingError)
{
    test::ScratchDir pasta;
    // These folders are not created, so no file can be opened at this path.
    const QString semPasta = pasta.path(QStringLiteral("nao/existe/relatorio.pdf"));
    const Relatorio r = relacaoDeVendas(2);
    EXPECT_THROW(r.salvaPdf(semPasta), PrintingError);
    EXPECT_FALSE(QFile::exists(semPasta));

    // A printer whose output cannot be opened.
    QPrinter impressora(QPrinter::HighResolution);
    // With the PDF format the printer writes to a file, so both the failure and the success can be
    // had without a real device.
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(semPasta);
    EXPECT_THROW(imprimePaginas(r.prepara(), impressora), PrintingError);

    // The same printer with a place to write prints every page.
    const QString arquivo = pasta.path(QStringLiteral("impressora.pdf"));
    impressora.setOutputFileName(arquivo);
    // 14 rows need a second page for the last two. The printer that failed is used again, with
    // only its file name changed.
    imprimePaginas(relacaoDeVendas(14).prepara(), impressora);
    EXPECT_EQ(test::informacaoPdf(arquivo, QStringLiteral("Pages")), QStringLiteral("2"));

    // Without a default printer, printing without the dialog is refused.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        // Tried only on a machine with no default printer; elsewhere this call would really print.
        try {
            r.imprime(EscolhaImpressora::Padrao);
            // Reached only when imprime returns without throwing. The catch is written out so that
            // the message can be compared too.
            ADD_FAILURE() << "printed without a printer";
        } catch (const PrintingError &erro) {
            EXPECT_EQ(erro.message(), QStringLiteral("Nenhuma impressora padrão está configurada."));
        }
    }
}

} // namespace
