/*
 * Holds a report's page settings, page bands and extra sections, and turns them into output. The
 * preview, the printer and the PDF calls each run prepara afresh and pass its pages on, so a
 * change made between two of them shows in the second. The standard page header reads the page
 * width and the report's font while it is being built, so paisagem, margens, fonte and corpo
 * belong before it.
 */
#include "common/relatorio/Relatorio.h"

#include "common/relatorio/Diagramacao.h"
#include "common/relatorio/TextoDiagramado.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "common/janelas/DialogHost.h"

#include <QPageSize>

#include <algorithm>

namespace dolvero {

Relatorio::Relatorio(QString nome) : nome_(std::move(nome)), fonte_(QStringLiteral("Arial"), 10) {}

Relatorio &Relatorio::paisagem(bool paisagem)
{
    paisagem_ = paisagem;
    return *this;
}

Relatorio &Relatorio::margens(double esquerdaMm, double topoMm, double direitaMm, double baseMm)
{
    margens_ = QMarginsF(esquerdaMm, topoMm, direitaMm, baseMm);
    return *this;
}

Relatorio &Relatorio::fonte(const QFont &fonte)
{
    fonte_ = fonte;
    return *this;
}

Relatorio &Relatorio::corpo(double pontos)
{
    // Changes the size inside the current font, so a later fonte() replaces it along with the
    // rest.
    fonte_.setPointSizeF(pontos);
    return *this;
}

FaixaRelatorio &Relatorio::cabecalhoPadrao(const QString &titulo, const QStringList &subtitulos,
                                          const std::vector<std::pair<QString, QString>> &informacoes)
{
    constexpr double AlturaTexto = 5;
    constexpr double InicioInformacoes = 110; // where the line of dates and pages has room left
    constexpr double LarguraLegenda = 18;
    // Taken now, not at layout: the title, the captions and the rule keep this width even if the
    // margins change later.
    const double largura = larguraUtil();
    FaixaRelatorio &cab = cabecalhoPagina(0);
    cab.texto({0, 0, largura, 7}, titulo).centro().tamanho(13).negrito();
    double y = 8;
    for (const QString &subtitulo : subtitulos) {
        cab.texto({0, y, largura, AlturaTexto}, subtitulo).centro().tamanho(10);
        y += AlturaTexto;
    }
    y += 1;
    const auto legenda = [&](double x, double w, const QString &texto) -> ObjetoRelatorio & {
        return cab.texto({x, y, w, AlturaTexto}, texto).negrito().tamanho(9);
    };
    legenda(0, 10, QStringLiteral("Data:"));
    cab.data({10, y, 22, AlturaTexto}).tamanho(9);
    legenda(35, 10, QStringLiteral("Hora:"));
    cab.hora({45, y, 20, AlturaTexto}).tamanho(9);
    legenda(68, 15, QStringLiteral("Página:"));
    cab.numeroPagina({83, y, 22, AlturaTexto}).tamanho(9);
    if (!informacoes.empty()) {
        // Equal shares of what is left: in portrait with the default margins, two captions get
        // (190 - 110) / 2 = 40 mm each.
        const double parte = (largura - InicioInformacoes) / double(informacoes.size());
        double x = InicioInformacoes;
        for (const auto &[nome, valor] : informacoes) {
            const QFont fonte = legenda(x, LarguraLegenda, nome).fonteSobre(fonte_);
            // The value a blank after its caption, however wide the caption.
            const double medida = TextoDiagramado(nome + QLatin1Char(' '), fonte, parte, Qt::AlignLeft).larguraNaturalMm();
            // The cap at `parte` keeps the value's width below from going negative.
            const double aLegenda = std::min(std::max(LarguraLegenda, medida), parte);
            cab.texto({x + aLegenda, y, parte - aLegenda, AlturaTexto}, valor).tamanho(9);
            x += parte;
        }
    }
    // With one subtitle, y is 8 + 5 + 1 = 14, so the rule is drawn at 20 and the band is asked to
    // hold 22 mm.
    const double regua = y + 6;
    cab.linha({0, regua, largura, regua});
    cab.garanteAltura(regua + 2);
    return cab;
}

SecaoRelatorio &Relatorio::secao()
{
    // A deque does not move its elements when it grows at the end, so references to earlier
    // sections stay valid.
    return secoes_.emplace_back();
}

QSizeF Relatorio::tamanhoPagina() const
{
    // Transposing swaps the sides, 210 x 297 becoming 297 x 210, and larguraUtil follows from it.
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return paisagem_ ? a4.transposed() : a4;
}

Paginas Relatorio::prepara() const
{
    return Diagramacao(*this).executa();
}

void Relatorio::visualiza(QWidget *parent) const
{
    VisualizacaoRelatorio visualizacao(prepara(), nome_, parent);
    DialogHost::exec(visualizacao);
}

bool Relatorio::imprime(EscolhaImpressora escolha, QWidget *parent) const
{
    return imprimeNaImpressora(prepara(), nome_, escolha, parent);
}

void Relatorio::salvaPdf(const QString &arquivo) const
{
    // Qualified because the member of the same name hides the free function.
    dolvero::salvaPdf(prepara(), arquivo, nome_);
}

QByteArray Relatorio::pdf() const
{
    return pdfDasPaginas(prepara(), nome_);
}

} // namespace dolvero
