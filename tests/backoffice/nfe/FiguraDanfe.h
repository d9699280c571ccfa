#pragma once

// A DANFE's page as a picture, drawn as the preview draws it: the picture of
// the README (render_danfe) and the one whose bar code the tests read back.

#include "common/relatorio/DesenhoPagina.h"
#include "common/relatorio/PaginaRelatorio.h"

#include <QImage>
#include <QPainter>

namespace dolvero::test {

inline QImage figuraDaPaginaDanfe(const PaginaRelatorio &pagina, int pontosPorPolegada)
{
    const double porMm = pontosPorPolegada / 25.4;
    QImage imagem(QSize(qRound(pagina.tamanho.width() * porMm), qRound(pagina.tamanho.height() * porMm)),
                  QImage::Format_RGB32);
    imagem.setDotsPerMeterX(qRound(porMm * 1000));
    imagem.setDotsPerMeterY(qRound(porMm * 1000));
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    desenhaPagina(pintor, pagina, porMm, porMm);
    return imagem;
}

} // namespace dolvero::test
