// The picture of the issued-slips report for the README, drawn as the
// preview draws it:
//
//     build/tests/backoffice/cobranca/render_rel_boletos docs

#include "backoffice/cobranca/RelatorioPeriodoBoletos.h"
#include "common/processo/Clock.h"
#include "common/relatorio/DesenhoPagina.h"
#include "tests/common/relatorio/DadosRelatorio.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

using namespace dolvero;
using dolvero::test::reais;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Date and time are both fixed, so repeated runs draw the same report.
    Clock::Fixed relogio(QDateTime(QDate(2030, 3, 1), QTime(9, 15)));
    // Builds one row, its values in the order of the column names given to test::tabela below;
    // changing one order without the other would put values under the wrong headings. Day is in
    // February 2030, and the fee of 2,50 and the slip number are the same in all rows.
    const auto boleto = [](int dia, const char *nome, const char *valor, const char *multa, const char *total) {
        return std::vector<fb::Value>{QDate(2030, 2, dia), QString::fromUtf8(nome), reais(valor), reais(multa),
                                      reais("2,50"), reais(total), QStringLiteral("104B000001")};
    };
    // The period is only stated here, since the rows are supplied by hand and no query filters
    // them. Their dates must be kept between 01/02 and 28/02 for the picture to make sense.
    retaguarda::PeriodoBoletos periodo{.tipo = retaguarda::TipoRelatorioBoletos::Emitidos,
                                       .banco = QStringLiteral("104 - CAIXA"),
                                       .inicio = QDate(2030, 2, 1),
                                       .fim = QDate(2030, 2, 28)};
    // The totals are typed, not computed, so a changed amount needs its total changed too: 40,00 +
    // 0,80 + 2,50 = 43,30. Rows with the same due date are kept together, three on day 10, two on
    // day 20 and one on day 25.
    periodo.linhas = test::tabela({QStringLiteral("VENCIMENTO"), QStringLiteral("NOME"), QStringLiteral("VALORPRODUTOS"),
                                   QStringLiteral("MULTAPREVISTA"), QStringLiteral("TAXABOLETO"),
                                   QStringLiteral("VALORTOTAL"), QStringLiteral("BOLETO")},
                                  {boleto(10, "ANA LIMA", "40,00", "0,80", "43,30"),
                                   boleto(10, "JOSÉ PEREIRA", "80,00", "1,60", "84,10"),
                                   boleto(10, "MARIA DA SILVA", "100,00", "2,00", "104,50"),
                                   boleto(20, "CARLOS ALBERTO NUNES", "65,40", "1,31", "69,21"),
                                   boleto(20, "PEDRO SOUZA", "12,90", "0,26", "15,66"),
                                   boleto(25, "ROSA MARIA FERREIRA", "230,00", "4,60", "237,10")});
    const Paginas paginas = retaguarda::relatorioBoletos(periodo).prepara();
    const double pontosPorMm = 120 / 25.4;
    // Only the top 122 mm of the page, 576 pixels at this scale; a row drawn lower would be cut
    // off.
    QImage imagem(QSize(qRound(210 * pontosPorMm), qRound(122 * pontosPorMm)), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        // Must be gone before the image is saved, hence the block.
        QPainter pintor(&imagem);
        desenhaPagina(pintor, paginas[0], pontosPorMm, pontosPorMm);
    }
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    return imagem.save(QDir(pasta).filePath(QStringLiteral("relatorio-boletos.png"))) ? 0 : 1;
}
