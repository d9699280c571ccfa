// The pictures of the commission and daily takings reports for the README,
// each the first page of the preview of its window over the sales of the
// reports' tests:
//
//     build/tests/backoffice/relatorios/render_relatorios_vendas docs

#include "backoffice/relatorios/TComissao.h"
#include "backoffice/relatorios/TFeriaDiaria.h"
#include "backoffice/relatorios/TRelVendaProduto.h"
#include "common/janelas/DialogHost.h"
#include "common/processo/Clock.h"
#include "common/relatorio/DesenhoPagina.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/backoffice/relatorios/VendasRegistradas.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// The preview's pages of the report the window prints.
Paginas paginasDe(FormularioRelatorio &janela)
{
    // The pages are copied out from inside the dialog handler, while the preview still exists.
    // They stay empty if the window opened no VisualizacaoRelatorio, which callers must check
    // before using front().
    Paginas paginas;
    // The answers must be in place before the print call below. A message gets its first button,
    // and every dialog is rejected, preview or not, so that none waits for a user.
    DialogHost::ScopedAnswers respostas([](const MessageRequest &pedido) { return pedido.buttons.front(); },
                                        [&](QDialog &dialogo) {
                                            if (auto *previa = qobject_cast<VisualizacaoRelatorio *>(&dialogo))
                                                paginas = previa->paginas();
                                            dialogo.reject();
                                        });
    janela.BtnImprimirClick();
    return paginas;
}

// The top of a page, `alturaMm` of it, as a PNG in the folder.
bool grava(const PaginaRelatorio &pagina, double alturaMm, const QString &pasta, const QString &nome)
{
    // 120 dots per inch gives about 4.72 pixels per millimetre. The 210 mm width becomes 992
    // pixels, and a height of 118 mm becomes 557; whatever lies below is cut off by the image's
    // edge.
    const double pontosPorMm = 120 / 25.4;
    QImage imagem(QSize(qRound(210 * pontosPorMm), qRound(alturaMm * pontosPorMm)), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved, so that all drawing is
        // finished by then.
        QPainter pintor(&imagem);
        desenhaPagina(pintor, pagina, pontosPorMm, pontosPorMm);
    }
    return imagem.save(QDir(pasta).filePath(nome));
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when QApplication is constructed, so this has to come first. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = true;
    {
        test::ShopDatabase db;
        test::VendasRegistradas vendas(db);
        // The two sets do not overlap: the commission report reads the March 2009 sales, and the
        // other two read those of 2 and 3 March 2010.
        vendas.registraMarco2009();
        vendas.registraVendasDeProdutos();
        test::ScratchDir programa;
        TDatacliente dm(programa.path());
        db.connect(dm);
        Clock::Fixed relogio(QDateTime(QDate(2010, 3, 31), QTime(18, 5)));

        TComissao comissao(dm);
        comissao.MaskEdit1->setText(QStringLiteral("01/03/2009"));
        comissao.MaskEdit2->setText(QStringLiteral("31/03/2009"));
        comissao.RadioButton2->setChecked(true);
        comissao.RadioButton7->setChecked(true);
        const Paginas analitico = paginasDe(comissao);
        // Since ok comes last in the chain, a failure here does not keep the later pictures from
        // being tried, yet it still reaches the exit code.
        ok = !analitico.empty() && grava(analitico.front(), 118, pasta, QStringLiteral("comissao-analitico.png")) && ok;

        TFeriaDiaria feria(dm);
        feria.RBLaser->setChecked(true);
        feria.MaskEdit1->setText(QStringLiteral("01/03/2010"));
        feria.MaskEdit2->setText(QStringLiteral("31/03/2010"));
        const Paginas diaria = paginasDe(feria);
        ok = !diaria.empty() && grava(diaria.front(), 105, pasta, QStringLiteral("venda-diaria.png")) && ok;

        TRelVendaProduto produtos(dm);
        produtos.RBLaser->setChecked(true);
        produtos.MaskEdit1->setText(QStringLiteral("02/03/2010"));
        produtos.MaskEdit2->setText(QStringLiteral("03/03/2010"));
        produtos.RadioButton7->setChecked(true);
        const Paginas porClasse = paginasDe(produtos);
        // This report must have exactly two pages, though only the first is saved. Any other count
        // writes no file and makes the run fail, so a change to the recorded sales or the layout
        // shows up here.
        ok = porClasse.size() == 2 && grava(porClasse.front(), 85, pasta, QStringLiteral("venda-produtos-classe.png")) && ok;
    }
    return ok ? 0 : 1;
}
