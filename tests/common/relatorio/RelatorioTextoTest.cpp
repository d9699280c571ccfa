/*
 * Checks a text report at both ends: the pages of bands that prepara lays out for a paint device,
 * and what comes out when the report is printed or sent. comLinhas builds numbered rows and Pdf
 * supplies an A4 device that writes to memory, so areas measured in dots can be turned back to
 * millimetres with mm and compared with the paper. The last test swaps the destination that
 * enviaParaImpressora uses, which is held by the class and not by one report, so it must hand it
 * back before it ends.
 */
#include "common/impressora/PrintingError.h"
#include "common/relatorio/RelatorioTexto.h"

#include <QBuffer>
#include <QPdfWriter>

#include <gtest/gtest.h>

#include <cmath>

using namespace dolvero;

namespace {

// A PDF device at 720 dots per inch: one millimetre is 720 / 25.4 dots.
struct Pdf
{
    Pdf() : escritor(&buffer)
    {
        buffer.open(QIODevice::WriteOnly);
        // The areas the tests read are in these dots: a band of 4 mm is 4 * 720 / 25.4, about
        // 113.4 dots. mm repeats the 720, so the two change together.
        escritor.setResolution(720);
        // The device has no margins of its own, so the margins the tests measure come from the
        // report alone.
        escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    }

    // Counts page objects in the PDF's text. The line end is part of the pattern so that the page
    // tree's "/Type /Pages" is not counted.
    int paginasNoArquivo() const { return int(buffer.data().count("/Type /Page\n") + buffer.data().count("/Type /Page\r")); }

    // Declared before the writer, which holds its address: it is built first and destroyed last.
    QBuffer buffer;
    QPdfWriter escritor;
};

double mm(double pontos) { return pontos / 720.0 * 25.4; }

// Rows are numbered from 1; with 0 the report has no row at all.
RelatorioTexto comLinhas(int quantas)
{
    RelatorioTexto relatorio;
    for (int i = 0; i < quantas; ++i)
        relatorio.acrescenta(QStringLiteral("Linha %1").arg(i + 1));
    return relatorio;
}

TEST(RelatorioTexto, RowsAreFourMillimetreBandsFromTheTopMargin)
{
    Pdf pdf;
    const auto paginas = comLinhas(3).prepara(pdf.escritor);
    ASSERT_EQ(paginas.size(), 1u);
    ASSERT_EQ(paginas[0].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const QRectF &area = paginas[0][i].area;
        // The tolerance of 0.05 mm is about 1.4 dots, room for rounding to the device. The third
        // band starts at 17 + 4 * 2 = 25 mm.
        EXPECT_NEAR(mm(area.top()), 17.0 + 4.0 * double(i), 0.05) << i;
        EXPECT_NEAR(mm(area.height()), 4.0, 0.05) << i;
        EXPECT_NEAR(mm(area.left()), 10.0, 0.05);
        EXPECT_NEAR(mm(area.width()), 190.0, 0.05);
    }
    EXPECT_EQ(paginas[0][2].texto, QStringLiteral("Linha 3"));
}

TEST(RelatorioTexto, PagesBreakBeforeTheBottomMarginAndAnEmptyReportHasOnePage)
{
    // (297 - 17 - 17) / 4 = 65.75: 65 bands fit on a page.
    struct Caso
    {
        int linhas;
        std::vector<std::size_t> porPagina;
    };
    // 65 rows fill a page exactly and the 66th opens another. With no rows the expected {0} is one
    // page without bands, not an absence of pages.
    const Caso casos[] = {{0, {0}}, {65, {65}}, {66, {65, 1}}, {131, {65, 65, 1}}};
    for (const Caso &c : casos) {
        Pdf pdf;
        const auto paginas = comLinhas(c.linhas).prepara(pdf.escritor);
        std::vector<std::size_t> porPagina;
        for (const auto &pagina : paginas)
            porPagina.push_back(pagina.size());
        EXPECT_EQ(porPagina, c.porPagina) << c.linhas;
        for (const auto &pagina : paginas) {
            if (!pagina.empty()) {
                // A full page ends at 17 + 65 * 4 = 277 mm, under the limit of 280. The empty page
                // is skipped because it has no last band.
                EXPECT_LE(mm(pagina.back().area.bottom()), 297.0 - 17.0 + 0.05) << c.linhas;
            }
        }
    }
}

TEST(RelatorioTexto, ALongRowStretchesItsBandAndIsCutAtTheFieldWidth)
{
    RelatorioTexto relatorio;
    // One character replaces one, so the row still has 300. After the blank comes a run far wider
    // than 190 mm, which has to be broken inside the word.
    relatorio.acrescenta(QString(300, QLatin1Char('x')).replace(7, 1, QLatin1Char(' ')));
    relatorio.acrescenta(QStringLiteral("curta"));
    // The row is already cut when it is added, before any page is prepared.
    EXPECT_EQ(relatorio.linhas().first().size(), RelatorioTexto::LarguraLinha);

    Pdf pdf;
    const auto paginas = relatorio.prepara(pdf.escritor);
    ASSERT_EQ(paginas[0].size(), 2u);
    // 250 Courier characters of 10 point (6 points each) need several lines of 190 mm.
    EXPECT_GT(mm(paginas[0][0].area.height()), 8.0);
    // The next row starts where the stretched band ends, not one fixed step of 4 mm further down.
    EXPECT_NEAR(paginas[0][1].area.top(), paginas[0][0].area.bottom(), 0.01);
}

TEST(RelatorioTexto, EachBandKeepsTheHeightOfItsWrappedText)
{
    RelatorioTexto relatorio;
    relatorio.acrescenta(QStringLiteral("curta"));
    relatorio.acrescenta(QString(250, QLatin1Char('x')));
    relatorio.acrescenta(QString());

    Pdf pdf;
    const auto paginas = relatorio.prepara(pdf.escritor);
    ASSERT_EQ(paginas.size(), 1u);
    ASSERT_EQ(paginas[0].size(), 3u);
    const RelatorioTexto::Faixa &curta = paginas[0][0];
    const RelatorioTexto::Faixa &longa = paginas[0][1];
    // One line of 10 point fits in the 4 mm band, which centres it.
    EXPECT_GT(curta.alturaTexto, 0.0);
    EXPECT_LE(curta.alturaTexto, curta.area.height());
    // The long row wraps to several lines, and its band is exactly their height.
    EXPECT_GT(longa.alturaTexto, 2 * curta.alturaTexto);
    // A band is as high as the larger of 4 mm and its text, so here no blank space is left over.
    EXPECT_DOUBLE_EQ(longa.area.height(), longa.alturaTexto);
    // An empty row still takes a band.
    EXPECT_NEAR(mm(paginas[0][2].area.height()), 4.0, 0.05);
}

TEST(RelatorioTexto, PrintingPaintsEveryPreparedPage)
{
    Pdf pdf;
    comLinhas(66).imprime(pdf.escritor);
    pdf.buffer.close();
    EXPECT_EQ(pdf.paginasNoArquivo(), 2);
}

TEST(RelatorioTexto, TheDestinationCanBeReplacedAndRestored)
{
    QStringList enviadas;
    // The destination refers to a local list, so it must not stay in place after the test returns.
    RelatorioTexto::setDestino([&](const RelatorioTexto &r) { enviadas = r.linhas(); });
    comLinhas(2).enviaParaImpressora();
    // A failure here does not stop the test, so the destination is still handed back below.
    EXPECT_EQ(enviadas, (QStringList{QStringLiteral("Linha 1"), QStringLiteral("Linha 2")}));
    // setDestino returns the destination it replaces; a filled one shows that the lambda was in
    // place until now.
    RelatorioTexto::Destino anterior = RelatorioTexto::setDestino({});
    EXPECT_TRUE(bool(anterior));
}

} // namespace
