#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/ObjetoRelatorio.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace dolvero {

class FaixaRelatorio;
class Relatorio;

// A column of a report's table: its title, the field it shows (or a value
// worked out from the row), its width in millimetres with the space before
// the next column, its display format (see formataCampo) and whether a long
// text wraps. A numeric format ("0.00", "0.000", "R$ 0.00") makes a number
// column: right-aligned, never cut.
//     {u"Produto", u"PRODUTO", 96, {}, ColunaRelatorio::Estica}
//     {u"Pr. Venda", u"PRECOVENDA", 26, u"0.00"}
struct ColunaRelatorio
{
    enum Quebra { Corta, Estica };

    ColunaRelatorio(QStringView titulo, QStringView campo, double larguraMm, QStringView formato = {},
                    Quebra quebra = Corta);
    ColunaRelatorio(QStringView titulo, ObjetoRelatorio::Calculo calculo, double larguraMm,
                    QStringView formato = {}, Quebra quebra = Corta);

    // Right-aligned and never cut: its format is numeric.
    bool numero() const;
    // What the column shows of a row: the field or the value worked out.
    fb::Value valor(const fb::Row &linha) const;
    // That value in the column's format.
    QString texto(const fb::Row &linha) const;

    QString titulo;
    QString campo;                    // empty when the value is worked out
    ObjetoRelatorio::Calculo calculo; // the field's value, or the one worked out
    double largura;
    QString formato;
    bool estica;
};

// The columns of a report's table, placed once: their titles, the row of a
// detail band and the totals under them, side by side from the left margin.
// The widths must fit between the page's margins (set the report's
// orientation and margins first): a table wider than that is refused when it
// is made (std::logic_error), as a total in the wrong band is.
//
//     TabelaRelatorio t(r, {{u"Código", u"CODIGO", 32}, {u"Produto", u"PRODUTO", 96, {}, ColunaRelatorio::Estica},
//                           {u"Estoque", u"ESTOQUEATUAL", 30, u"0.000"}});
//     t.titulos(r.cabecalhoPadrao(QStringLiteral("PRODUTOS")));
//     t.linha(r.detalhe(TabelaRelatorio::AlturaLinhaMm));
//     t.totais(r.resumo(0), QStringLiteral("Estoque total:"), {QStringLiteral("ESTOQUEATUAL")},
//              QStringLiteral("Total de produtos:"));
class TabelaRelatorio
{
public:
    static constexpr double AlturaLinhaMm = 4.5; // a line of the table
    static constexpr double EspacoMm = 3;        // between a column's text and the next column

    TabelaRelatorio(const Relatorio &relatorio, std::vector<ColunaRelatorio> colunas);
    // Against a width of its own (a table in part of the page).
    TabelaRelatorio(double larguraDisponivelMm, std::vector<ColunaRelatorio> colunas);

    const std::vector<ColunaRelatorio> &colunas() const { return colunas_; }
    // The left edge of a column, and the width of the whole table.
    double x(std::size_t coluna) const { return x_[coluna]; }
    double largura() const { return x_.back(); }
    double larguraDisponivel() const { return larguraDisponivel_; }
    // The index of the column of a field (std::logic_error when none shows it).
    std::size_t indice(const QString &campo) const;

    // The titles of the columns in bold (a number's on the right), with a
    // rule under them, at the height y of the band or under what it holds;
    // the band grows to hold them.
    void titulos(FaixaRelatorio &faixa, double y) const;
    void titulos(FaixaRelatorio &faixa) const;
    // The fields of the row, in their columns (a detail band).
    void linha(FaixaRelatorio &faixa, double y = 0) const;
    // Totals under what the band holds (a group footer or the summary): a
    // rule over the summed columns, the caption right-aligned before the
    // first of them and each sum under its column, bold, in the column's
    // format; then, with legendaConta, a line of it and the count of rows.
    // The band grows to hold them.
    void totais(FaixaRelatorio &faixa, const QString &legenda, const QStringList &campos,
                const QString &legendaConta = {}) const;

private:
    std::vector<ColunaRelatorio> colunas_;
    double larguraDisponivel_;
    std::vector<double> x_; // the left edges, then the right edge of the last column
};

} // namespace dolvero
