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

#include <cmath>

namespace dolvero {

namespace {

RelatorioTexto::Destino &destinoAtual()
{
    static RelatorioTexto::Destino destino;
    return destino;
}

double pixels(double milimetros, const QPaintDevice &dispositivo)
{
    return milimetros / 25.4 * dispositivo.logicalDpiY();
}

QTextOption opcaoDoTexto()
{
    QTextOption opcao(Qt::AlignJustify);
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
    linhas_ << linha.left(LarguraLinha);
}

QFont RelatorioTexto::fonte()
{
    QFont fonte(QStringLiteral("Courier New"), 10);
    fonte.setStyleHint(QFont::Monospace);
    fonte.setFixedPitch(true);
    return fonte;
}

std::vector<RelatorioTexto::Pagina> RelatorioTexto::prepara(QPaintDevice &dispositivo) const
{
    const double alturaPagina = std::floor(pixels(QPageSize(QPageSize::A4).size(QPageSize::Millimeter).height(),
                                                  dispositivo));
    const double larguraPagina = QPageSize(QPageSize::A4).size(QPageSize::Millimeter).width() / 25.4
                                 * dispositivo.logicalDpiX();
    const double lateral = MargemLateralMm / 25.4 * dispositivo.logicalDpiX();
    const double topo = pixels(MargemSuperiorMm, dispositivo);
    const double fim = alturaPagina - pixels(MargemInferiorMm, dispositivo);
    const double faixaMinima = pixels(AlturaFaixaMm, dispositivo);
    const double largura = larguraPagina - 2 * lateral;
    const QFont letra(fonte(), &dispositivo);

    std::vector<Pagina> paginas(1);
    double y = topo;
    for (const QString &linha : linhas_) {
        QTextLayout layout(linha, letra, &dispositivo);
        const double altura = std::max(faixaMinima, alturaDoTexto(layout, largura));
        if (y + altura > fim && !paginas.back().empty()) {
            paginas.emplace_back();
            y = topo;
        }
        paginas.back().push_back({linha, QRectF(lateral, y, largura, altura)});
        y += altura;
    }
    return paginas;
}

void RelatorioTexto::imprime(QPagedPaintDevice &dispositivo) const
{
    dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const std::vector<Pagina> paginas = prepara(dispositivo);
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw PrintingError(QStringLiteral("A impressora não pôde ser aberta."));
    const QFont letra(fonte(), &dispositivo);
    pintor.setFont(letra);
    pintor.setPen(Qt::black);
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        if (p > 0 && !dispositivo.newPage()) {
            pintor.end();
            throw PrintingError(QStringLiteral("A impressora recusou uma nova página."));
        }
        for (const Faixa &faixa : paginas[p]) {
            QTextLayout layout(faixa.texto, letra, &dispositivo);
            const double altura = alturaDoTexto(layout, faixa.area.width());
            // Vertically centred in its band.
            const QPointF origem(faixa.area.left(), faixa.area.top() + (faixa.area.height() - altura) / 2);
            layout.draw(&pintor, origem);
        }
    }
    if (!pintor.end())
        throw PrintingError(QStringLiteral("A impressão não pôde ser concluída."));
}

RelatorioTexto::Destino RelatorioTexto::setDestino(Destino destino)
{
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
