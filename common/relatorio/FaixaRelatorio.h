#pragma once

#include "common/relatorio/ObjetoRelatorio.h"

#include <QLineF>
#include <QRectF>
#include <QString>

#include <deque>

namespace dolvero {

// One band of a report: a strip as wide as the page between its margins, of
// a height in millimetres, with objects placed in it in millimetres from its
// top-left corner. The band grows when a stretching text needs more room.
//
// Totals (soma, conta) add up the rows of the band's scope: the rows of the
// group in a group footer, of the page in the page footer, of the whole
// section in the summary. Elsewhere they are refused (std::logic_error).
// Sums are exact: the field's values are integers or exact decimals (money,
// quantities), never floating point.
class FaixaRelatorio
{
public:
    enum class Tipo {
        Titulo,          // once, at the start of the report (or section)
        CabecalhoPagina, // at the top of every page
        CabecalhoGrupo,  // before the rows of each group
        CabecalhoDetalhe, // before the first row of a section
        Detalhe,         // once per row
        SemLinhas,       // in place of the rows of a section that has none
        RodapeGrupo,     // after the rows of each group
        Resumo,          // once, after the last row
        RodapePagina,    // at the bottom of every page
    };

    FaixaRelatorio(Tipo tipo, double alturaMm) : tipo_(tipo), altura_(alturaMm) {}

    Tipo tipo() const { return tipo_; }
    double altura() const { return altura_; }
    // Grows the band to at least this height (what is added under the
    // objects already placed, such as the titles of a table).
    FaixaRelatorio &garanteAltura(double alturaMm);
    const std::deque<ObjetoRelatorio> &objetos() const { return objetos_; }

    // A text of its own.
    ObjetoRelatorio &texto(const QRectF &area, const QString &texto);
    // A field of the current row in a display format of formataCampo
    // ("0.00", "R$ 0.00", "DD/MM/YYYY"...). Empty when there is no row.
    ObjetoRelatorio &campo(const QRectF &area, const QString &campo, const QString &formato = {});
    // A value worked out from the current row, in a display format.
    ObjetoRelatorio &valor(const QRectF &area, ObjetoRelatorio::Calculo calculo, const QString &formato = {});
    // The sum of a field, or of a value worked out from each row.
    ObjetoRelatorio &soma(const QRectF &area, const QString &campo, const QString &formato = {});
    ObjetoRelatorio &soma(const QRectF &area, ObjetoRelatorio::Calculo parcela, const QString &formato = {});
    // The count of rows, in a pattern where "%1" is the count
    // ("Produtos na classe: %1").
    ObjetoRelatorio &conta(const QRectF &area, const QString &modelo = QStringLiteral("%1"));
    // The page number: "%1" is the page, "%2" the count of pages.
    ObjetoRelatorio &numeroPagina(const QRectF &area, const QString &modelo = QStringLiteral("%1 de %2"));
    // Today's date (DD/MM/YYYY) and the time (HH:MM:SS) when the report was laid out.
    ObjetoRelatorio &data(const QRectF &area);
    ObjetoRelatorio &hora(const QRectF &area);
    // A bar code of a field of the current row, without text: black bars as
    // high as the area, the modules as wide as the symbol needs to fill the
    // area's width. Interleaved 2 of 5 (a text of an even count of digits; a
    // 44-digit code, 405 modules, in 103 mm: 0.254 mm each, wide bars three
    // of them) or Code 128 (a 44-digit key, 277 modules, in 85 mm: 0.307 mm).
    // An empty field, or no row, draws nothing; a value the symbology cannot
    // hold stops the layout with PrintingError naming it.
    ObjetoRelatorio &codigoBarras(const QRectF &area, const QString &campo,
                                  SimbologiaBarras simbologia = SimbologiaBarras::Intercalado2de5);
    // A line and a frame, drawn 0.2 mm thick.
    ObjetoRelatorio &linha(const QLineF &linha);
    ObjetoRelatorio &moldura(const QRectF &area);

private:
    ObjetoRelatorio &acrescenta(ObjetoRelatorio::Tipo tipo, ObjetoRelatorio::Conteudo conteudo, const QRectF &area);
    ObjetoRelatorio &acrescentaTotal(ObjetoRelatorio::Conteudo conteudo, const QRectF &area);

    Tipo tipo_;
    double altura_;
    std::deque<ObjetoRelatorio> objetos_; // stays put as objects are added
};

} // namespace dolvero
