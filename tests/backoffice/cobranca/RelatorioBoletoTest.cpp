// The slip layout: one A4 slip per row, its texts, and its bar code drawn
// as the preview draws it, read back by a bar code reader (zbarimg).

#include "backoffice/cobranca/RelatorioBoleto.h"
#include "common/relatorio/DesenhoPagina.h"
#include "tests/backoffice/cobranca/BoletoExemplo.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/TestDatabase.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace relatorio_boleto {

// The 44 digits are bank 104, currency 9, check digit 6, due-date factor 3923 (days since
// 07/10/1997, so 04/07/2008), the value 0000012345 in centavos and 25 digits of the bank's own.
const QString Exemplo = QStringLiteral("10496392300000123458200012345000000098765432");
// Differs from Exemplo in the check digit, 2, and the factor, 1000, at which the count starts
// again after 9999.
const QString Reinicio = QStringLiteral("10492100000000123458200012345000000098765432");

TEST(RelatorioBoleto, EachSlipFillsAPageAndItsBarCodeReadsBack)
{
    const Paginas paginas = RelatorioBoleto(test::boletosExemplo({Exemplo, Reinicio}), true).prepara();
    ASSERT_EQ(paginas.size(), 2u);
    const QStringList textos = paginas[0].textos();
    // Each text must be a whole entry of the page, not part of one. The typed line regroups
    // Exemplo: 1049 and 82000 with their check digit 2 give 10498.20002, and the general digit 6
    // moves to just before factor and value.
    for (const char *esperado : {"Sacado", "Corte Aqui", "Pagável em qualquer banco até o vencimento", "CAIXA", "104-0",
                                 "10498.20002 12345.000009 00987.654324 6 39230000012345", "8200012345-1", "123,45",
                                 "04/07/2008", "Compras de março", "Instruções (Texto de Responsabilidade do Cedente)",
                                 "Autent. Mecânica - Ficha de Compensação", "Sacador / Avalista:", "DM"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(textos.contains(Exemplo)); // the bars have no text

    // Without the class lines the statement area stays empty.
    EXPECT_FALSE(RelatorioBoleto(test::boletosExemplo({Exemplo}), false).prepara()[0].textos().contains(
        QStringLiteral("Compras de março")));

    // 300 dots per inch, about 11.81 per millimetre, which makes the A4 image 2480 by 3508 pixels.
    const double pontosPorMm = 300 / 25.4;
    test::ScratchDir pasta;
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        QImage imagem(QSize(qRound(210 * pontosPorMm), qRound(297 * pontosPorMm)), QImage::Format_RGB32);
        imagem.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter pintor(&imagem);
            desenhaPagina(pintor, paginas[i], pontosPorMm, pontosPorMm);
        }
        const QString png = pasta.path(QStringLiteral("boleto%1.png").arg(i));
        ASSERT_TRUE(imagem.save(png));
        // Every symbology is switched off and only Interleaved 2 of 5 back on, so a bar code of
        // another kind would read as nothing.
        const QString lido = test::saidaDe(QStringLiteral("zbarimg"),
                                           {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                            QStringLiteral("-Si25.enable"), png})
                                 .trimmed();
        EXPECT_EQ(lido, i == 0 ? Exemplo : Reinicio);
    }
}

} // namespace relatorio_boleto
