#pragma once

#include "common/relatorio/PaginaRelatorio.h"

#include <QByteArray>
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
// The same PDF in memory (a mail's attachment).
QByteArray pdfDasPaginas(const Paginas &paginas, const QString &titulo = {});

// Writes the pages as a rich-text document (.rtf) or as an HTML page (.htm),
// each page a picture of the whole sheet drawn at `pontosPorPolegada`, so
// that what is drawn (a bar code above all) reads as on paper; the file is
// replaced only when it was written whole, PrintingError otherwise.
void salvaRtf(const Paginas &paginas, const QString &arquivo, int pontosPorPolegada = 200);
void salvaHtml(const Paginas &paginas, const QString &arquivo, const QString &titulo = {}, int pontosPorPolegada = 200);

// Prints the pages on the default printer (PrintingError when there is none)
// or on the one chosen in the print dialog, shown through DialogHost (false
// when it is cancelled). A printer that fails raises PrintingError.
bool imprimeNaImpressora(const Paginas &paginas, const QString &nomeDocumento, EscolhaImpressora escolha,
                         QWidget *parent = nullptr);

} // namespace dolvero
