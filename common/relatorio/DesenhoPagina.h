#pragma once

#include "common/relatorio/PaginaRelatorio.h"

class QPainter;

namespace dolvero {

constexpr double EspessuraLinhaMm = 0.2;

// Draws a laid-out page on a painter whose origin is the sheet's top-left
// corner, at the given pixels per millimetre: the one drawing of the preview,
// the printer and the PDF. Texts are cut at the bottom of their area.
void desenhaPagina(QPainter &pintor, const PaginaRelatorio &pagina, double pixelsPorMmX, double pixelsPorMmY);

} // namespace dolvero
