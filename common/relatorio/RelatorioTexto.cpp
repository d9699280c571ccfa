/*
 * Prints plain rows of text through the report layer. The rows collected by acrescenta become a
 * one-band report in relatorio(), from which prepara, imprime and the default printer route all
 * start, so they share one layout. A destination held once for the whole process decides where
 * enviaParaImpressora sends the rows.
 */
#include "common/relatorio/RelatorioTexto.h"

#include "common/impressora/PrintingError.h"
#include "common/relatorio/Relatorio.h"
#include "common/janelas/DialogHost.h"

#include <QPaintDevice>
#include <QPagedPaintDevice>

#include <algorithm>
#include <utility>

namespace dolvero {

namespace {

// Names the column both where the rows are stored and where the detail's field reads them; the two
// must match.
const QString Coluna = QStringLiteral("LINHA");

RelatorioTexto::Destino &destinoAtual()
{
    static RelatorioTexto::Destino destino;
    return destino;
}

} // namespace

void RelatorioTexto::acrescenta(const QString &linha)
{
    linhas_ << linha.left(LarguraLinha);
}

QFont RelatorioTexto::fonte()
{
    QFont fonte(QStringLiteral("Courier New"), 10);
    // If Courier New is not installed, these ask Qt for another monospaced font.
    fonte.setStyleHint(QFont::Monospace);
    fonte.setFixedPitch(true);
    return fonte;
}

Relatorio RelatorioTexto::relatorio() const
{
    Relatorio relatorio;
    relatorio.margens(MargemLateralMm, margemSuperior_, MargemLateralMm, margemInferior_);
    relatorio.dados(SecaoRelatorio::linhasDeTexto(linhas_, Coluna));
    relatorio.detalhe(AlturaFaixaMm)
        .campo({0, 0, relatorio.larguraUtil(), AlturaFaixaMm}, Coluna)
        .fonte(fonte())
        .alinha(Qt::AlignJustify | Qt::AlignVCenter)
        .estica();
    return relatorio;
}

std::vector<RelatorioTexto::Pagina> RelatorioTexto::prepara(QPaintDevice &dispositivo) const
{
    // Pixels per millimetre, one scale for each axis as a device's resolutions may differ: at 254
    // dpi a 4 mm band is 40 pixels high.
    const double porMmX = dispositivo.logicalDpiX() / 25.4;
    const double porMmY = dispositivo.logicalDpiY() / 25.4;
    std::vector<Pagina> paginas;
    for (const PaginaRelatorio &pagina : relatorio().prepara()) {
        Pagina &faixas = paginas.emplace_back();
        for (const ItemPagina &item : pagina.itens) {
            const QRectF area(item.area.left() * porMmX, item.area.top() * porMmY, item.area.width() * porMmX,
                              item.area.height() * porMmY);
            faixas.push_back(Faixa{item.texto, area, item.alturaTexto * porMmY});
        }
    }
    return paginas;
}

void RelatorioTexto::imprime(QPagedPaintDevice &dispositivo) const
{
    imprimePaginas(relatorio().prepara(), dispositivo);
}

RelatorioTexto::Destino RelatorioTexto::setDestino(Destino destino)
{
    // The moved-from function is left unspecified, so the next line must assign it.
    Destino anterior = std::move(destinoAtual());
    destinoAtual() = std::move(destino);
    return anterior;
}

void RelatorioTexto::enviaParaImpressora() const
{
    if (destinoAtual())
        destinoAtual()(*this);
    else
        relatorio().imprime(EscolhaImpressora::Padrao);
}

void RelatorioTexto::imprimeLinhas(const QStringList &linhas, int margem)
{
    // Rows collected before are dropped; only `linhas` is sent.
    apaga();
    // A negative margin counts as none. The blanks count towards LarguraLinha: with a margin of
    // 10, a line keeps at most 240 characters of its own.
    const QString espacos(std::max(margem, 0), QLatin1Char(' '));
    for (const QString &linha : linhas)
        acrescenta(espacos + linha);
    try {
        enviaParaImpressora();
    } catch (const PrintingError &) {
        showError(QStringLiteral("Erro na impressão do texto."));
    }
}

} // namespace dolvero
