/*
 * Turns laid-out pages into print jobs and files. The printer and PDF routes meet in
 * imprimePaginas, which paints the pages straight on the device, while RTF and HTML embed a
 * picture of each page made by figuraDaPagina. Both ways draw through desenhaPagina, given a scale
 * from millimetres to device units. Failures found here are thrown as PrintingError; a cancelled
 * print dialog is a false result instead.
 */
#include "common/relatorio/SaidaRelatorio.h"

#include "common/relatorio/DesenhoPagina.h"
#include "common/impressora/PrintingError.h"
#include "common/janelas/DialogHost.h"
#include "common/configuracao/GravaArquivo.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QBuffer>
#include <QImage>
#include <QSaveFile>

#include <algorithm>

namespace dolvero {

namespace {

// The size is given short side first and the orientation tells the rest: a 297 x 210 page becomes
// a 210 x 297 sheet in landscape. A square page counts as portrait.
QPageLayout folhaDe(const PaginaRelatorio &pagina)
{
    const double largura = pagina.tamanho.width();
    const double altura = pagina.tamanho.height();
    const QPageSize tamanho(QSizeF(std::min(largura, altura), std::max(largura, altura)), QPageSize::Millimeter);
    return QPageLayout(tamanho, largura > altura ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// A printer keeps margins it cannot print in; the drawing still starts at
// the sheet's corner.
void ajustaFolha(QPagedPaintDevice &dispositivo, const PaginaRelatorio &pagina)
{
    const QPageLayout folha = folhaDe(pagina);
    if (auto *impressora = dynamic_cast<QPrinter *>(&dispositivo))
        impressora->setFullPage(true);
    // When the device refuses the layout as a whole, the size and the orientation are still asked
    // for one by one, as a best effort.
    if (!dispositivo.setPageLayout(folha)) {
        dispositivo.setPageSize(folha.pageSize());
        dispositivo.setPageOrientation(folha.orientation());
    }
}

// An encoded page with its size in pixels, which RTF has to state beside the picture; HTML uses
// the bytes alone.
struct Figura
{
    QByteArray png;
    QSize pixels;
};

// The page as a PNG picture of the whole sheet.
Figura figuraDaPagina(const PaginaRelatorio &pagina, int pontosPorPolegada)
{
    // At 96 dots per inch this is about 3.78 pixels per millimetre, so an A4 sheet of 210 x 297 mm
    // becomes 794 x 1123 pixels.
    const double porMm = pontosPorPolegada / 25.4;
    QImage imagem(QSize(qRound(pagina.tamanho.width() * porMm), qRound(pagina.tamanho.height() * porMm)),
                  QImage::Format_RGB32);
    // QImage keeps its resolution in dots per metre, 3780 at 96 dpi. QPainter sizes fonts given in
    // points by it, so it must be set before painting to keep the text in proportion to the areas.
    imagem.setDotsPerMeterX(qRound(porMm * 1000));
    imagem.setDotsPerMeterY(qRound(porMm * 1000));
    // A new QImage has uninitialised pixels, so the paper has to be painted first.
    imagem.fill(Qt::white);
    {
        // The block ends the painter before the picture is encoded.
        QPainter pintor(&imagem);
        desenhaPagina(pintor, pagina, porMm, porMm);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!imagem.save(&buffer, "PNG"))
        throw PrintingError(QStringLiteral("A página não pôde ser desenhada."));
    return {png, imagem.size()};
}

// Turns a false result into PrintingError carrying the reason, so that RTF and HTML report a
// failed write as the PDF does.
void gravaInteiro(const QString &arquivo, const QByteArray &conteudo)
{
    QString erro;
    if (!gravaArquivoInteiro(arquivo, conteudo, &erro))
        throw PrintingError(QStringLiteral("O arquivo %1 não pôde ser gravado: %2").arg(arquivo, erro));
}

// Millimetres in twentieths of a point, the measure of rich text.
int twips(double mm)
{
    // An inch is 1440 of them: 210 mm gives 11905.5, rounded to 11906.
    return qRound(mm * 1440 / 25.4);
}

// Serves both the file and the PDF in memory. The resolution must be set before imprimePaginas,
// which derives its scale from it: 1200 / 25.4 is about 47.2 units per millimetre.
void escrevePdf(const Paginas &paginas, QIODevice &saida, const QString &titulo)
{
    QPdfWriter pdf(&saida);
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Dolvero"));
    pdf.setResolution(1200);
    imprimePaginas(paginas, pdf);
}

} // namespace

void imprimePaginas(const Paginas &paginas, QPagedPaintDevice &dispositivo)
{
    // Without pages no painter is begun, so no document is started on the device.
    if (paginas.empty())
        return;
    // The first sheet has to be set before begin(), which already opens the first page.
    ajustaFolha(dispositivo, paginas.front());
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw PrintingError(QStringLiteral("A impressora não pôde ser aberta."));
    pintor.setRenderHint(QPainter::Antialiasing);
    const double porMmX = dispositivo.logicalDpiX() / 25.4;
    const double porMmY = dispositivo.logicalDpiY() / 25.4;
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        if (i > 0) {
            // A new page takes the layout in force when it starts, so a change of size is applied
            // before newPage(). Pages of the same size leave the layout alone.
            if (paginas[i].tamanho != paginas[i - 1].tamanho)
                ajustaFolha(dispositivo, paginas[i]);
            if (!dispositivo.newPage()) {
                pintor.end();
                throw PrintingError(QStringLiteral("A impressora recusou uma nova página."));
            }
        }
        desenhaPagina(pintor, paginas[i], porMmX, porMmY);
    }
    // The drawing calls return nothing, so failure is looked for once the painter ends and, on a
    // printer, in its state as well.
    if (!pintor.end())
        throw PrintingError(QStringLiteral("A impressão não pôde ser concluída."));
    if (auto *impressora = dynamic_cast<QPrinter *>(&dispositivo)) {
        if (impressora->printerState() == QPrinter::Error)
            throw PrintingError(QStringLiteral("A impressão não pôde ser concluída."));
    }
}

void salvaPdf(const Paginas &paginas, const QString &arquivo, const QString &titulo)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so an
    // exception from escrevePdf leaves an existing file as it was.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        throw PrintingError(QStringLiteral("O arquivo %1 não pôde ser gravado: %2").arg(arquivo, saida.errorString()));
    escrevePdf(paginas, saida, titulo);
    // A write error met earlier, while the PDF was being written, also makes commit() fail.
    if (!saida.commit())
        throw PrintingError(QStringLiteral("O arquivo %1 não pôde ser gravado: %2").arg(arquivo, saida.errorString()));
}

QByteArray pdfDasPaginas(const Paginas &paginas, const QString &titulo)
{
    QByteArray pdf;
    QBuffer saida(&pdf);
    saida.open(QIODevice::WriteOnly);
    escrevePdf(paginas, saida, titulo);
    return pdf;
}

void salvaRtf(const Paginas &paginas, const QString &arquivo, int pontosPorPolegada)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        const PaginaRelatorio &pagina = paginas[i];
        const Figura figura = figuraDaPagina(pagina, pontosPorPolegada);
        // Each page its own section, of the sheet's size and without margins.
        rtf += i == 0 ? "" : "\\sect";
        // The sheet's size appears twice in twips, as the section's page and as the picture's goal
        // size, while picw and pich are pixels. A higher resolution therefore sharpens the picture
        // without enlarging it.
        rtf += "\\sectd\\pgwsxn" + QByteArray::number(twips(pagina.tamanho.width())) + "\\pghsxn" +
               QByteArray::number(twips(pagina.tamanho.height())) +
               "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\\pard\\plain{\\pict\\pngblip\\picw" +
               QByteArray::number(figura.pixels.width()) + "\\pich" + QByteArray::number(figura.pixels.height()) + "\\picwgoal" +
               QByteArray::number(twips(pagina.tamanho.width())) + "\\pichgoal" +
               QByteArray::number(twips(pagina.tamanho.height())) + "\n";
        // RTF carries the picture as hexadecimal, two characters a byte, so each line of 128 holds
        // 64 bytes; mid() gives a shorter last line.
        const QByteArray hexa = figura.png.toHex();
        for (qsizetype p = 0; p < hexa.size(); p += 128)
            rtf += hexa.mid(p, 128) + "\n";
        rtf += "}\\par\n";
    }
    rtf += "}\n";
    gravaInteiro(arquivo, rtf);
}

void salvaHtml(const Paginas &paginas, const QString &arquivo, const QString &titulo, int pontosPorPolegada)
{
    // The title is escaped because a "<" or "&" in it would be read as markup.
    QByteArray html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                      titulo.toHtmlEscaped().toUtf8() +
                      "</title>\n<style>body { margin: 0; } img { display: block; }</style>\n</head>\n<body>\n";
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        const PaginaRelatorio &pagina = paginas[i];
        // The style fixes the sheet's size in millimetres whatever the pixel count, and the
        // picture travels inside the file as base64, so no other files go with it.
        html += "<img alt=\"" + QStringLiteral("Página %1").arg(i + 1).toUtf8() + "\" style=\"width: " +
                QByteArray::number(pagina.tamanho.width()) + "mm; height: " +
                QByteArray::number(pagina.tamanho.height()) + "mm\" src=\"data:image/png;base64," +
                figuraDaPagina(pagina, pontosPorPolegada).png.toBase64() + "\">\n";
    }
    html += "</body>\n</html>\n";
    gravaInteiro(arquivo, html);
}

bool imprimeNaImpressora(const Paginas &paginas, const QString &nomeDocumento, EscolhaImpressora escolha,
                         QWidget *parent)
{
    QPrinter impressora(QPrinter::HighResolution);
    if (escolha == EscolhaImpressora::Padrao) {
        const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
        if (padrao.isNull())
            throw PrintingError(QStringLiteral("Nenhuma impressora padrão está configurada."));
        impressora.setPrinterName(padrao.printerName());
    } else {
        // The dialog stores its choice in `impressora` itself, so both branches end with the same
        // object ready to print.
        QPrintDialog dialogo(&impressora, parent);
        if (DialogHost::exec(dialogo) != ModalResult::Ok)
            return false;
    }
    // The name must be set before imprimePaginas begins the job. Failures from there on are
    // thrown, so true means that none was detected.
    impressora.setDocName(nomeDocumento);
    imprimePaginas(paginas, impressora);
    return true;
}

} // namespace dolvero
