// The Interleaved 2 of 5 bar code of the band reports: its bars, and a page
// drawn as the preview, the printer and the PDF draw it, read back by a bar
// code reader (zbarimg, of zbar-tools, installed by ./setup.sh test).

#include "common/relatorio/CodigoBarras.h"
#include "common/relatorio/DesenhoPagina.h"
#include "common/impressora/PrintingError.h"
#include "common/relatorio/Relatorio.h"
#include "tests/common/relatorio/DadosRelatorio.h"
#include "tests/common/relatorio/LeitorCodigoBarras.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QImage>
#include <QPainter>

#include <numeric>

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

const QString Exemplo = QStringLiteral("10496392300000123458200012345000000098765432");
const QString Reinicio = QStringLiteral("10492100000000123458200012345000000098765432");

// The symbols a bar code reader finds in the picture, sorted.
std::string lido(const QString &imagem)
{
    return test::codigosDeBarras(imagem).toStdString();
}

// A slip's bar code in 103 x 13 mm per row; an empty code draws nothing.
Relatorio boletos(const std::vector<fb::Value> &codigos)
{
    std::vector<std::vector<fb::Value>> linhas;
    for (const fb::Value &codigo : codigos)
        linhas.push_back({codigo});
    Relatorio r(QStringLiteral("Boletos"));
    r.dados(test::tabela({QStringLiteral("CODIGODEBARRA")}, linhas));
    r.detalhe(40).codigoBarras({10, 10, 103, 13}, QStringLiteral("CODIGODEBARRA"));
    return r;
}

TEST(CodigoBarras, TheBarsAndSpacesOfInterleaved2Of5)
{
    // Start; "1" in the bars and "2" in the spaces; "3" and "4"; stop.
    EXPECT_EQ(barrasIntercalado2de5(u"1234"), (std::vector<int>{1, 1, 1, 1,                   //
                                                                3, 1, 1, 3, 1, 1, 1, 1, 3, 3, //
                                                                3, 1, 3, 1, 1, 3, 1, 1, 1, 3, //
                                                                3, 1, 1}));
    const std::vector<int> boleto = barrasIntercalado2de5(Exemplo);
    EXPECT_EQ(boleto.size(), 4u + 22 * 10 + 3);
    EXPECT_EQ(std::accumulate(boleto.begin(), boleto.end(), 0), 405); // 0.254 mm each in 103 mm
    for (const char *invalido : {"", "123", "12a4", "12 4", "١٢"})
        EXPECT_TRUE(barrasIntercalado2de5(QString::fromUtf8(invalido)).empty()) << invalido;
}

TEST(CodigoBarras, APageWithTheSlipsBarCodesReadsBackAsTheirDigits)
{
    const Paginas paginas = boletos({Exemplo, fb::Value{}, QString(), Reinicio}).prepara();
    ASSERT_EQ(paginas.size(), 1u);
    int simbolos = 0;
    for (const ItemPagina &item : paginas[0].itens) {
        ASSERT_EQ(item.tipo, ItemPagina::Tipo::CodigoBarras);
        EXPECT_EQ(item.area.size(), QSizeF(103, 13));
        ++simbolos;
    }
    EXPECT_EQ(simbolos, 2); // the empty codes draw nothing
    EXPECT_TRUE(paginas[0].textos().isEmpty()); // no text under the bars

    // Drawn as the preview draws it, at 300 dots per inch.
    const double pontosPorMm = 300 / 25.4;
    QImage imagem(QSize(qRound(210 * pontosPorMm), qRound(297 * pontosPorMm)), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        desenhaPagina(pintor, paginas[0], pontosPorMm, pontosPorMm);
    }
    test::ScratchDir pasta;
    const QString png = pasta.path(QStringLiteral("boletos.png"));
    ASSERT_TRUE(imagem.save(png));
    EXPECT_EQ(lido(png), (Reinicio + u' ' + Exemplo).toStdString());

    // And as the PDF holds it, rasterised.
    const QString pdf = pasta.path(QStringLiteral("boletos.pdf"));
    boletos({Exemplo}).salvaPdf(pdf);
    test::saidaDe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, pasta.path(QStringLiteral("pdf"))});
    EXPECT_EQ(lido(pasta.path(QStringLiteral("pdf.png"))), Exemplo.toStdString());
}

// A rich-text document and an HTML page hold each page as one picture of the
// whole sheet, whose bar code reads back as its digits.
TEST(CodigoBarras, TheRichTextAndHtmlPagesCarryThePictureOfEachPageWithItsBarCode)
{
    Relatorio r = boletos({Exemplo, Reinicio});
    const Paginas paginas = [&] {
        Paginas p = r.prepara();
        p.push_back(p.front()); // the same sheet twice: two pages
        return p;
    }();
    test::ScratchDir pasta;
    salvaRtf(paginas, pasta.path(QStringLiteral("boleto.rtf")));
    salvaHtml(paginas, pasta.path(QStringLiteral("boleto.htm")), QStringLiteral("Boletos"));
    const QByteArray rtf = test::readBytes(pasta.path(QStringLiteral("boleto.rtf")));
    const QByteArray html = test::readBytes(pasta.path(QStringLiteral("boleto.htm")));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).toStdString();
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    EXPECT_EQ(rtf.count("\\sectd\\pgwsxn11906\\pghsxn16838\\marglsxn0"), 2);
    EXPECT_TRUE(html.contains("<title>Boletos</title>"));

    const std::vector<QByteArray> rtfs = test::figurasRtf(rtf);
    const std::vector<QByteArray> htmls = test::figurasHtml(html);
    ASSERT_EQ(rtfs.size(), 2u);
    ASSERT_EQ(htmls.size(), 2u);
    const std::string esperado = (Reinicio + u' ' + Exemplo).toStdString();
    for (int i = 0; i < 2; ++i) {
        const QString png = pasta.path(QStringLiteral("rtf%1.png").arg(i));
        test::writeBytes(png, rtfs[i]);
        EXPECT_EQ(lido(png), esperado) << "rtf " << i;
        const QString png2 = pasta.path(QStringLiteral("htm%1.png").arg(i));
        test::writeBytes(png2, htmls[i]);
        EXPECT_EQ(lido(png2), esperado) << "htm " << i;
    }

    // A file that cannot be written is not left half written.
    EXPECT_THROW(salvaRtf(paginas, pasta.path(QStringLiteral("falta/boleto.rtf"))), PrintingError);
    EXPECT_THROW(salvaHtml(paginas, pasta.path(QStringLiteral("falta/boleto.htm"))), PrintingError);
}

TEST(CodigoBarras, AValueThatIsNotAnEvenCountOfDigitsStopsTheLayoutNamingIt)
{
    for (const char *valor : {"1049639230000012345820001234500000009876543", "10496392300000123458200012345000000098765A32"}) {
        try {
            boletos({QString::fromLatin1(valor)}).prepara();
            ADD_FAILURE() << valor << ": laid out";
        } catch (const PrintingError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("O código de barras \"%1\" não tem um número par de dígitos!!!")
                                       .arg(QString::fromLatin1(valor)));
        }
    }
}

} // namespace
