// The picture of a bank slip for the README, drawn as the preview draws it:
//
//     build/tests/backoffice/cobranca/render_boleto docs

#include "backoffice/cobranca/RelatorioBoleto.h"
#include "common/processo/Clock.h"
#include "common/relatorio/DesenhoPagina.h"
#include "tests/backoffice/cobranca/BoletoExemplo.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using namespace dolvero;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Holds the date still while the slip is prepared, so the picture does not change with the day
    // it is made.
    Clock::Fixed relogio(QDate(2008, 6, 20));
    const Paginas paginas =
        retaguarda::RelatorioBoleto(test::boletosExemplo({QStringLiteral("10496392300000123458200012345000000098765432")}),
                                    true)
            .prepara();
    // 120 dots per inch, which makes the image 992 by 1110 pixels.
    const double pontosPorMm = 120 / 25.4;
    QImage imagem(QSize(qRound(210 * pontosPorMm), qRound(235 * pontosPorMm)), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        // Moves the page up 5 mm, so the image shows the band from 5 to 240 mm and cuts the rest.
        pintor.translate(0, -5 * pontosPorMm);
        desenhaPagina(pintor, paginas[0], pontosPorMm, pontosPorMm);
    }
    // Without an argument the picture goes to the current folder.
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    return imagem.save(QDir(pasta).filePath(QStringLiteral("boleto.png"))) ? 0 : 1;
}
