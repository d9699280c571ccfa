#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/CodigoBarras.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace dolvero {

// One object of a report band, placed in millimetres from the band's top-left
// corner. Made by the band (FaixaRelatorio::texto, campo, soma...), then
// adjusted by the calls below, which return the object so they chain:
//     cab.texto({0, 0, 190, 6}, QStringLiteral("LISTA DE ENTREGAS")).centro().tamanho(12).negrito();
class ObjetoRelatorio
{
public:
    // A value worked out from the current row of the data.
    using Calculo = std::function<fb::Value(const fb::Row &)>;

    enum class Tipo { Texto, Linha, Moldura, CodigoBarras };
    enum class Conteudo {
        Fixo,         // a text of its own
        Campo,        // a field of the current row
        Calculado,    // a value worked out from the current row
        Soma,         // a sum over the rows of the total's scope
        Contagem,     // the count of those rows
        NumeroPagina, // the page's number and the count of pages
        Data,         // today by the programs' clock
        Hora,         // the time by the programs' clock
    };

    // Text alignment (left and top by default); the vertical part places the
    // text in its area.
    ObjetoRelatorio &alinha(Qt::Alignment alinhamento);
    ObjetoRelatorio &esquerda() { return alinhaHorizontal(Qt::AlignLeft); }
    ObjetoRelatorio &centro() { return alinhaHorizontal(Qt::AlignHCenter); }
    ObjetoRelatorio &direita() { return alinhaHorizontal(Qt::AlignRight); }
    // The whole font; without it the report's font is used.
    ObjetoRelatorio &fonte(const QFont &fonte);
    ObjetoRelatorio &tamanho(double pontos);
    ObjetoRelatorio &negrito(bool negrito = true);
    // The text grows downwards to hold all of its wrapped lines; the band
    // grows with it and the objects under it move down. Without it, a text
    // is cut at the bottom of its area.
    ObjetoRelatorio &estica();
    // A frame around the object's area.
    ObjetoRelatorio &borda();
    // A number: kept whole on one line. When it is wider than its area, the
    // area grows (to the left when it is right-aligned) instead of cutting
    // digits.
    ObjetoRelatorio &numero();
    // In a header band printed again after a page break (a group's header,
    // GrupoRelatorio::repeteCabecalho), the text is followed by the suffix.
    ObjetoRelatorio &continuacao(const QString &sufixo = QStringLiteral(" (cont.)"));

    Tipo tipo() const { return tipo_; }
    Conteudo conteudo() const { return conteudo_; }
    const QRectF &area() const { return area_; }
    const QLineF &linha() const { return linha_; }
    // The fixed text, the field's name, or the pattern of a page number or
    // a count.
    const QString &texto() const { return texto_; }
    const QString &formato() const { return formato_; }
    const Calculo &calculo() const { return calculo_; }
    Qt::Alignment alinhamento() const { return alinhamento_; }
    bool esticavel() const { return estica_; }
    bool comBorda() const { return borda_; }
    bool ehNumero() const { return numero_; }
    // The symbology of a bar code.
    SimbologiaBarras simbologia() const { return simbologia_; }
    const QString &sufixoContinuacao() const { return continuacao_; }
    bool total() const { return conteudo_ == Conteudo::Soma || conteudo_ == Conteudo::Contagem; }
    // The font it is drawn with, over the report's font.
    QFont fonteSobre(const QFont &fonteRelatorio) const;

private:
    friend class FaixaRelatorio;

    ObjetoRelatorio(Tipo tipo, Conteudo conteudo, const QRectF &area);
    ObjetoRelatorio &alinhaHorizontal(Qt::Alignment horizontal);

    Tipo tipo_;
    Conteudo conteudo_;
    QRectF area_;
    QLineF linha_;
    QString texto_;
    QString formato_;
    Calculo calculo_;
    Qt::Alignment alinhamento_ = Qt::AlignLeft | Qt::AlignTop;
    std::optional<QFont> fonte_;
    std::optional<double> tamanho_;
    std::optional<bool> negrito_;
    bool estica_ = false;
    bool borda_ = false;
    bool numero_ = false;
    SimbologiaBarras simbologia_ = SimbologiaBarras::Intercalado2de5;
    QString continuacao_;
};

} // namespace dolvero
