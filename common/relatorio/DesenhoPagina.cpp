/*
 * Paints the items of one laid-out page in list order. Millimetres become units of k per
 * millimetre, and one scale on the painter turns those into device pixels for all kinds of item.
 * The helpers for texts and bars save and restore the painter, so the page's pen still holds for
 * the next line or frame.
 */
#include "common/relatorio/DesenhoPagina.h"

#include "common/relatorio/CodigoBarras.h"
#include "common/relatorio/TextoDiagramado.h"

#include <QPainter>
#include <QPen>

#include <numeric>

namespace dolvero {

namespace {

constexpr double k = TextoDiagramado::PontosPorMm;

QRectF emPontos(const QRectF &mm)
{
    return QRectF(mm.topLeft() * k, mm.size() * k);
}

void desenhaTexto(QPainter &pintor, const ItemPagina &item)
{
    const TextoDiagramado texto(item.texto, item.fonte, item.area.width(), item.alinhamento);
    // A 4 mm text in a 10 mm area leaves 6 mm: centred it starts 3 mm down, at the bottom 6 mm
    // down.
    const double folga = item.area.height() - texto.alturaMm();
    double deslocamento = 0;
    if (item.alinhamento & Qt::AlignVCenter)
        deslocamento = folga / 2;
    else if (item.alinhamento & Qt::AlignBottom)
        deslocamento = folga;
    pintor.save();
    pintor.setClipRect(emPontos(item.area), Qt::IntersectClip);
    // A text taller than its area has a negative offset, held at zero so that its first lines
    // show.
    texto.desenha(pintor, item.area.topLeft() + QPointF(0, std::max(deslocamento, 0.0)));
    pintor.restore();
}

// The bars fill the area: its width shared out among the symbol's modules.
void desenhaCodigoBarras(QPainter &pintor, const ItemPagina &item)
{
    const std::vector<int> elementos = barrasDoCodigo(item.simbologia, item.texto);
    const int modulos = std::accumulate(elementos.begin(), elementos.end(), 0);
    // Without modules the division below would have a zero divisor.
    if (modulos == 0)
        return;
    const QRectF area = emPontos(item.area);
    const double modulo = area.width() / modulos;
    pintor.save();
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(Qt::black);
    int inicio = 0;
    for (std::size_t i = 0; i < elementos.size(); ++i) {
        // Even positions are bars, odd ones gaps. Widths 2, 1, 3 over 12 mm make 2 mm modules,
        // with bars starting at 0 and 6 mm.
        if (i % 2 == 0)
            pintor.drawRect(QRectF(area.left() + inicio * modulo, area.top(), elementos[i] * modulo, area.height()));
        inicio += elementos[i];
    }
    pintor.restore();
}

} // namespace

void desenhaPagina(QPainter &pintor, const PaginaRelatorio &pagina, double pixelsPorMmX, double pixelsPorMmY)
{
    pintor.save();
    pintor.scale(pixelsPorMmX / k, pixelsPorMmY / k);
    QPen caneta(Qt::black);
    caneta.setWidthF(EspessuraLinhaMm * k);
    pintor.setPen(caneta);
    pintor.setBrush(Qt::NoBrush);
    for (const ItemPagina &item : pagina.itens) {
        switch (item.tipo) {
        case ItemPagina::Tipo::Texto:
            desenhaTexto(pintor, item);
            break;
        case ItemPagina::Tipo::Linha:
            pintor.drawLine(QLineF(item.linha.p1() * k, item.linha.p2() * k));
            break;
        case ItemPagina::Tipo::Moldura:
            pintor.drawRect(emPontos(item.area));
            break;
        case ItemPagina::Tipo::CodigoBarras:
            desenhaCodigoBarras(pintor, item);
            break;
        }
    }
    pintor.restore();
}

} // namespace dolvero
