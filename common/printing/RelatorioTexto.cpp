/*
 * Lays rows of text out on A4 pages in a fixed-pitch font, then returns the pages as data or draws
 * them on a paged device. Both ways go through distribui, which wraps each row, decides its page
 * and hands it to a callback, so the page breaks follow the same rules. Sending to the printer
 * goes to a replaceable destination first, and to the default printer when none is set.
 */
#include "common/printing/RelatorioTexto.h"

#include "common/printing/PrintingError.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dolvero {

namespace {

RelatorioTexto::Destino &destinoAtual()
{
    static RelatorioTexto::Destino destino;
    return destino;
}

// Uses the vertical resolution, so it suits heights only: at 600 dpi, 25.4 mm gives 600 pixels.
// Widths in distribui are worked out with logicalDpiX instead.
double pixels(double milimetros, const QPaintDevice &dispositivo)
{
    return milimetros / 25.4 * dispositivo.logicalDpiY();
}

QTextOption opcaoDoTexto()
{
    QTextOption opcao(Qt::AlignJustify);
    // Breaks between words where it can, and inside a word that is wider than the line, so that
    // long unbroken text stays within the width.
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return opcao;
}

// Wraps the text to the width; returns the height of its lines.
double alturaDoTexto(QTextLayout &layout, double largura)
{
    layout.setTextOption(opcaoDoTexto());
    layout.beginLayout();
    double altura = 0;
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(largura);
        linha.setPosition(QPointF(0, altura));
        altura += linha.height();
    }
    layout.endLayout();
    return altura;
}

// Lays each row out once, in its band on its page, and hands it over laid out:
// cadaFaixa(page index, band, layout), pages counted from 0 and in order.
template<typename CadaFaixa>
void distribui(const QStringList &linhas, QPaintDevice &dispositivo, CadaFaixa &&cadaFaixa)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const double alturaPagina = std::floor(pixels(a4.height(), dispositivo));
    const double larguraPagina = a4.width() / 25.4 * dispositivo.logicalDpiX();
    const double lateral = RelatorioTexto::MargemLateralMm / 25.4 * dispositivo.logicalDpiX();
    const double topo = pixels(RelatorioTexto::MargemSuperiorMm, dispositivo);
    const double fim = alturaPagina - pixels(RelatorioTexto::MargemInferiorMm, dispositivo);
    const double faixaMinima = pixels(RelatorioTexto::AlturaFaixaMm, dispositivo);
    const double largura = larguraPagina - 2 * lateral;
    // Tying the font to the device makes its point size follow that device's resolution, so the
    // text is measured as it will be drawn.
    const QFont letra(RelatorioTexto::fonte(), &dispositivo);

    std::size_t pagina = 0;
    bool paginaVazia = true;
    double y = topo;
    for (const QString &linha : linhas) {
        QTextLayout layout(linha, letra, &dispositivo);
        const double alturaTexto = alturaDoTexto(layout, largura);
        // A short or empty row still takes the minimum band; a row that wraps makes its band
        // taller.
        const double altura = std::max(faixaMinima, alturaTexto);
        // A row moves whole to the next page, but only when the current one already holds a row.
        // One taller than a page therefore stays on its own page and runs past the bottom, with no
        // blank page before it.
        if (y + altura > fim && !paginaVazia) {
            ++pagina;
            y = topo;
        }
        // The layout lives only until this call returns, so a callback must draw it at once and
        // not keep it.
        cadaFaixa(pagina, RelatorioTexto::Faixa{linha, QRectF(lateral, y, largura, altura), alturaTexto},
                  std::as_const(layout));
        paginaVazia = false;
        y += altura;
    }
}

void imprimeNaImpressoraPadrao(const RelatorioTexto &relatorio)
{
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull())
        throw PrintingError(QStringLiteral("Nenhuma impressora padrão está configurada."));
    QPrinter impressora(padrao, QPrinter::HighResolution);
    relatorio.imprime(impressora);
}

} // namespace

void RelatorioTexto::acrescenta(const QString &linha)
{
    // Characters beyond LarguraLinha are dropped without an error.
    linhas_ << linha.left(LarguraLinha);
}

QFont RelatorioTexto::fonte()
{
    QFont fonte(QStringLiteral("Courier New"), 10);
    // Has Qt look for another monospaced font when Courier New is not installed, which keeps
    // columns aligned by spaces in line.
    fonte.setStyleHint(QFont::Monospace);
    fonte.setFixedPitch(true);
    return fonte;
}

std::vector<RelatorioTexto::Pagina> RelatorioTexto::prepara(QPaintDevice &dispositivo) const
{
    // Starting with one page means that a report without rows still returns a page, an empty one.
    std::vector<Pagina> paginas(1);
    distribui(linhas_, dispositivo, [&](std::size_t pagina, const Faixa &faixa, const QTextLayout &) {
        // Page numbers arrive in order and rise by one at a time, so adding a single page is
        // enough.
        if (pagina == paginas.size())
            paginas.emplace_back();
        paginas.back().push_back(faixa);
    });
    return paginas;
}

void RelatorioTexto::imprime(QPagedPaintDevice &dispositivo) const
{
    // Set before the painter begins, so that it holds from the first page. The page margins are
    // zero because distribui adds the report's own.
    dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw PrintingError(QStringLiteral("A impressora não pôde ser aberta."));
    pintor.setFont(QFont(fonte(), &dispositivo));
    pintor.setPen(Qt::black);
    std::size_t paginaAtual = 0;
    distribui(linhas_, dispositivo, [&](std::size_t pagina, const Faixa &faixa, const QTextLayout &layout) {
        // A new page is asked for only when a row belongs on it, so no blank page follows the last
        // row.
        if (pagina != paginaAtual) {
            if (!dispositivo.newPage()) {
                pintor.end();
                throw PrintingError(QStringLiteral("A impressora recusou uma nova página."));
            }
            paginaAtual = pagina;
        }
        // Vertically centred in its band.
        const double folga = faixa.area.height() - faixa.alturaTexto;
        // The band is at least as tall as its text, so folga is not negative: a band of 20 with 16
        // of text is drawn 2 below its top.
        layout.draw(&pintor, QPointF(faixa.area.left(), faixa.area.top() + folga / 2));
    });
    if (!pintor.end())
        throw PrintingError(QStringLiteral("A impressão não pôde ser concluída."));
}

RelatorioTexto::Destino RelatorioTexto::setDestino(Destino destino)
{
    // The previous destination goes back to the caller, who can pass it in again to restore it.
    Destino anterior = std::move(destinoAtual());
    destinoAtual() = std::move(destino);
    return anterior;
}

void RelatorioTexto::enviaParaImpressora() const
{
    if (destinoAtual())
        destinoAtual()(*this);
    else
        imprimeNaImpressoraPadrao(*this);
}

} // namespace dolvero
