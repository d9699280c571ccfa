#pragma once

#include "common/relatorio/PaginaRelatorio.h"

#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace dolvero {

// Where a report is printed: the system's default printer, without a dialog,
// or the printer chosen in the print dialog.
enum class EscolhaImpressora { Padrao, PeloDialogo };

// Paints the pages on a paged device (a PDF writer, a printer), each on a
// sheet of its size without margins of the device's own. A device that
// cannot be painted on, or refuses a page, raises PrintingError.
void imprimePaginas(const Paginas &paginas, QPagedPaintDevice &dispositivo);

// Writes the pages as a PDF file, replacing it only when the whole file was
// written; PrintingError when it cannot be written.
void salvaPdf(const Paginas &paginas, const QString &arquivo, const QString &titulo = {});

// Prints the pages on the default printer (PrintingError when there is none)
// or on the one chosen in the print dialog, shown through DialogHost (false
// when it is cancelled). A printer that fails raises PrintingError.
bool imprimeNaImpressora(const Paginas &paginas, const QString &nomeDocumento, EscolhaImpressora escolha,
                         QWidget *parent = nullptr);

} // namespace dolvero
