#include "common/relatorio/SaidaRelatorio.h"

#include "common/relatorio/DesenhoPagina.h"
#include "common/impressora/PrintingError.h"
#include "common/janelas/DialogHost.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>

namespace dolvero {

namespace {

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
    if (!dispositivo.setPageLayout(folha)) {
        dispositivo.setPageSize(folha.pageSize());
        dispositivo.setPageOrientation(folha.orientation());
    }
}

} // namespace

void imprimePaginas(const Paginas &paginas, QPagedPaintDevice &dispositivo)
{
    if (paginas.empty())
        return;
    ajustaFolha(dispositivo, paginas.front());
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw PrintingError(QStringLiteral("A impressora não pôde ser aberta."));
    pintor.setRenderHint(QPainter::Antialiasing);
    const double porMmX = dispositivo.logicalDpiX() / 25.4;
    const double porMmY = dispositivo.logicalDpiY() / 25.4;
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        if (i > 0) {
            if (paginas[i].tamanho != paginas[i - 1].tamanho)
                ajustaFolha(dispositivo, paginas[i]);
            if (!dispositivo.newPage()) {
                pintor.end();
                throw PrintingError(QStringLiteral("A impressora recusou uma nova página."));
            }
        }
        desenhaPagina(pintor, paginas[i], porMmX, porMmY);
    }
    if (!pintor.end())
        throw PrintingError(QStringLiteral("A impressão não pôde ser concluída."));
    if (auto *impressora = dynamic_cast<QPrinter *>(&dispositivo)) {
        if (impressora->printerState() == QPrinter::Error)
            throw PrintingError(QStringLiteral("A impressão não pôde ser concluída."));
    }
}

void salvaPdf(const Paginas &paginas, const QString &arquivo, const QString &titulo)
{
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        throw PrintingError(QStringLiteral("O arquivo %1 não pôde ser gravado: %2").arg(arquivo, saida.errorString()));
    {
        QPdfWriter pdf(&saida);
        pdf.setTitle(titulo);
        pdf.setCreator(QStringLiteral("Dolvero"));
        pdf.setResolution(1200);
        imprimePaginas(paginas, pdf);
    }
    if (!saida.commit())
        throw PrintingError(QStringLiteral("O arquivo %1 não pôde ser gravado: %2").arg(arquivo, saida.errorString()));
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
        QPrintDialog dialogo(&impressora, parent);
        if (DialogHost::exec(dialogo) != ModalResult::Ok)
            return false;
    }
    impressora.setDocName(nomeDocumento);
    imprimePaginas(paginas, impressora);
    return true;
}

} // namespace dolvero
