// The bar codes of the band reports, Interleaved 2 of 5 and Code 128: their
// bars, and a page drawn as the preview, the printer and the PDF draw it,
// read back by a bar code reader (zbarimg, of zbar-tools, installed by
// ./setup.sh test).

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

const QString ChaveNFe = QStringLiteral("35261212345678000195550010000000421123456780");

// The symbols a bar code reader finds in the picture, sorted.
std::string lido(const QString &imagem, const QString &simbologia = QStringLiteral("i25"))
{
    return test::codigosDeBarras(imagem, simbologia).toStdString();
}

// The page drawn as the preview draws it, at 300 dots per inch, into a PNG.
void desenhaPng(const PaginaRelatorio &pagina, const QString &png)
{
    const double pontosPorMm = 300 / 25.4;
    QImage imagem(QSize(qRound(210 * pontosPorMm), qRound(297 * pontosPorMm)), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        desenhaPagina(pintor, pagina, pontosPorMm, pontosPorMm);
    }
    ASSERT_TRUE(imagem.save(png));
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
    test::ScratchDir pasta;
    const QString png = pasta.path(QStringLiteral("boletos.png"));
    desenhaPng(paginas[0], png);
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

// Code 128 of libzint: the key of an NF-e, two digits to a character of set
// C, and texts of set B; what the symbol cannot hold gives no bars.
TEST(CodigoBarras, TheBarsAndSpacesOfCode128)
{
    const std::vector<int> chave = barrasCode128(ChaveNFe);
    ASSERT_FALSE(chave.empty());
    EXPECT_EQ(chave.size() % 2, 1u); // from a bar to a bar
    // Start C (211232), then 22 characters of pairs, the check character and
    // the stop (2331112): 11 modules each, 13 the stop.
    EXPECT_EQ(std::vector<int>(chave.begin(), chave.begin() + 6), (std::vector<int>{2, 1, 1, 2, 3, 2}));
    EXPECT_EQ(std::vector<int>(chave.end() - 7, chave.end()), (std::vector<int>{2, 3, 3, 1, 1, 1, 2}));
    EXPECT_EQ(std::accumulate(chave.begin(), chave.end(), 0), 11 + 22 * 11 + 11 + 13);
    // "A1": start B (211214), "A" (111323), "1" (123221), check, stop.
    const std::vector<int> texto = barrasCode128(u"A1");
    ASSERT_GE(texto.size(), 18u);
    EXPECT_EQ(std::vector<int>(texto.begin(), texto.begin() + 18),
              (std::vector<int>{2, 1, 1, 2, 1, 4, 1, 1, 1, 3, 2, 3, 1, 2, 3, 2, 2, 1}));
    EXPECT_EQ(barrasDoCodigo(SimbologiaBarras::Code128, ChaveNFe), chave);
    EXPECT_EQ(barrasDoCodigo(SimbologiaBarras::Intercalado2de5, u"1234"), barrasIntercalado2de5(u"1234"));
    for (const QString &invalido : {QString(), QStringLiteral("chave €"), QString(200, u'1') + u'A'})
        EXPECT_TRUE(barrasCode128(invalido).empty()) << invalido.toStdString();
}

// A page with the keys of two NF-e in 85 x 12 mm reads back as the keys,
// drawn as the preview draws it and as the PDF holds it; a key that Code 128
// cannot hold stops the layout naming it.
TEST(CodigoBarras, APageWithCode128KeysReadsBackAsTheKeys)
{
    const QString outra = QStringLiteral("35261299887766000155550010000000431000000013");
    Relatorio r(QStringLiteral("Chaves"));
    r.dados(test::tabela({QStringLiteral("CHAVE")}, {{ChaveNFe}, {outra}, {fb::Value{}}}));
    r.detalhe(30).codigoBarras({10, 10, 85, 12}, QStringLiteral("CHAVE"), SimbologiaBarras::Code128);
    const Paginas paginas = r.prepara();
    ASSERT_EQ(paginas.size(), 1u);
    ASSERT_EQ(paginas[0].itens.size(), 2u);
    for (const ItemPagina &item : paginas[0].itens)
        EXPECT_EQ(item.simbologia, SimbologiaBarras::Code128);

    test::ScratchDir pasta;
    const QString png = pasta.path(QStringLiteral("chaves.png"));
    desenhaPng(paginas[0], png);
    EXPECT_EQ(lido(png, QStringLiteral("code128")), (ChaveNFe + u' ' + outra).toStdString());

    const QString pdf = pasta.path(QStringLiteral("chaves.pdf"));
    r.salvaPdf(pdf);
    test::saidaDe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, pasta.path(QStringLiteral("pdf"))});
    EXPECT_EQ(lido(pasta.path(QStringLiteral("pdf.png")), QStringLiteral("code128")),
              (ChaveNFe + u' ' + outra).toStdString());

    Relatorio invalido(QStringLiteral("Chaves"));
    invalido.dados(test::tabela({QStringLiteral("CHAVE")}, {{QStringLiteral("chave €")}}));
    invalido.detalhe(30).codigoBarras({10, 10, 85, 12}, QStringLiteral("CHAVE"), SimbologiaBarras::Code128);
    try {
        invalido.prepara();
        ADD_FAILURE() << "laid out";
    } catch (const PrintingError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("O código de barras \"chave €\" não pode ser representado em Code 128!!!"));
    }
}

} // namespace
