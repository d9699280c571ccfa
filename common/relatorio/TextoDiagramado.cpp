/*
 * Wraps and measures text in dots of a virtual 720 dpi device and turns the results into
 * millimetres through PontosPorMm. The constructor lays a text out in full, while the static
 * alturaMm() takes a shorter way for a text that cabeFolgado() finds to fit on one line. Both take
 * their font from fonteDiagramada(), a cache filled through fonteResolvida() and bound to
 * referencia(). Each of the two caches has a mutex, and fonteDiagramada() calls fonteResolvida()
 * with its own held, so a call the other way round would deadlock.
 */
#include "common/relatorio/TextoDiagramado.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QImage>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <memory>

namespace dolvero {

namespace {

QString substituta(const QString &familia)
{
    static const struct
    {
        const char *nome;
        const char *gemea;
    } gemeas[] = {
        {"Arial", "Liberation Sans"},         {"Helvetica", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},   {"Courier", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
    };
    for (const auto &g : gemeas) {
        if (familia.compare(QLatin1String(g.nome), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(g.gemea);
    }
    return familia;
}

// A font as the reports draw it, on the reference device, with its metrics
// and the height of one of its lines: made once per font, as looking a font
// up costs far more than measuring a text with it.
struct FonteDiagramada
{
    QFont fonte;
    QFontMetricsF metricas;
    double alturaLinha; // in dots
};

const FonteDiagramada &fonteDiagramada(const QFont &fonte)
{
    static QMutex guarda;
    static QHash<QString, std::shared_ptr<const FonteDiagramada>> feitas;
    const QMutexLocker trava(&guarda);
    // A new key gives a null pointer, filled below under the same lock. Entries are not removed,
    // so the reference returned stays good after the lock is released, even when the hash grows.
    std::shared_ptr<const FonteDiagramada> &feita = feitas[fonte.key()];
    if (!feita) {
        QPaintDevice &dispositivo = TextoDiagramado::referencia();
        const QFont desenhada(TextoDiagramado::fonteResolvida(fonte), &dispositivo);
        QTextLayout umaLinha(QStringLiteral("X"), desenhada, &dispositivo);
        umaLinha.beginLayout();
        QTextLine linha = umaLinha.createLine();
        // Wide enough that the line cannot wrap; its height is then the one the constructor would
        // add up for a one-line text.
        linha.setLineWidth(1e6);
        const double altura = linha.height();
        umaLinha.endLayout();
        feita = std::make_shared<const FonteDiagramada>(
            FonteDiagramada{desenhada, QFontMetricsF(desenhada, &dispositivo), altura});
    }
    return *feita;
}

} // namespace

QPaintDevice &TextoDiagramado::referencia()
{
    static QImage imagem = [] {
        QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 720 / 25.4 * 1000 is 28346.46, rounded to 28346 dots per metre, which Qt reads back as
        // 720 dpi.
        const int pontosPorMetro = qRound(PontosPorMm * 1000.0);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return imagem;
}

QFont TextoDiagramado::fonteResolvida(const QFont &fonte)
{
    // Asking the font database for a family costs as much as laying a
    // short text out: each family is asked once.
    static QMutex guarda;
    static QHash<QString, QString> familias;
    QString familia;
    {
        const QMutexLocker trava(&guarda);
        auto achada = familias.constFind(fonte.family());
        if (achada == familias.constEnd())
            achada = familias.insert(fonte.family(), QFontDatabase::hasFamily(fonte.family())
                                                         ? fonte.family()
                                                         : substituta(fonte.family()));
        // Copied while the lock is held, as an insertion by another thread may move the entries.
        familia = *achada;
    }
    QFont resolvida(fonte);
    if (familia != fonte.family())
        resolvida.setFamily(familia);
    // Hinting fits glyphs to the pixels of one device, which would make text widths depend on the
    // resolution.
    resolvida.setHintingPreference(QFont::PreferNoHinting);
    return resolvida;
}

TextoDiagramado::TextoDiagramado(const QString &texto, const QFont &fonte, double larguraMm,
                                 Qt::Alignment alinhamento)
{
    QString linhas(texto);
    // The pair goes first: replacing the line feed alone would leave its carriage return in the
    // text. QTextLayout breaks at a LineSeparator, not at a line feed.
    linhas.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    linhas.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_.setText(linhas);
    layout_.setFont(fonteDiagramada(fonte).fonte);
    QTextOption opcao(alinhamento & Qt::AlignHorizontal_Mask);
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(opcao);

    const double largura = larguraMm * PontosPorMm;
    double altura = 0;
    layout_.beginLayout();
    for (QTextLine linha = layout_.createLine(); linha.isValid(); linha = layout_.createLine()) {
        // The width decides how much text the line takes, so it is set before the height is read
        // and before the next createLine().
        linha.setLineWidth(largura);
        linha.setPosition(QPointF(0, altura));
        altura += linha.height();
    }
    layout_.endLayout();
    alturaMm_ = altura / PontosPorMm;
}

double TextoDiagramado::alturaMm(const QString &texto, const QFont &fonte, double larguraMm, Qt::Alignment alinhamento)
{
    // A text of one line well inside the width takes one line; any other is
    // laid out.
    if (cabeFolgado(texto, fonte, larguraMm))
        return fonteDiagramada(fonte).alturaLinha / PontosPorMm;
    return TextoDiagramado(texto, fonte, larguraMm, alinhamento).alturaMm();
}

bool TextoDiagramado::cabeFolgado(const QString &texto, const QFont &fonte, double larguraMm)
{
    const bool umaLinha = !texto.isEmpty() && !texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r'))
                          && !texto.contains(QChar::LineSeparator);
    // For 50 mm the limit is 1417.3 dots: a text of 1416 passes with its spare dot, one of 1417 is
    // left to the full layout.
    return umaLinha && fonteDiagramada(fonte).metricas.horizontalAdvance(texto) + 1 < larguraMm * PontosPorMm;
}

double TextoDiagramado::larguraNaturalMm() const
{
    double largura = 0;
    for (int i = 0; i < layout_.lineCount(); ++i)
        largura = std::max(largura, layout_.lineAt(i).naturalTextWidth());
    return largura / PontosPorMm;
}

void TextoDiagramado::desenha(QPainter &pintor, QPointF cantoMm) const
{
    layout_.draw(&pintor, cantoMm * PontosPorMm);
}

} // namespace dolvero
