#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/TabelaRelatorio.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dolvero {

// The totals of a listing's group, or of the whole listing.
struct TotaisListagem
{
    QString legenda = {};      // before the sums: "Estoque da classe:"
    QStringList campos = {};   // the columns summed, under themselves
    QString legendaConta = {}; // before the count of rows: "Produtos na classe:"

    bool vazio() const { return campos.isEmpty() && legendaConta.isEmpty(); }
};

// A line under a group's totals: a caption and the value of a field in the
// group's last row (a value the rows of the group share: "Valor a Pagar:").
struct ValorListagem
{
    QString legenda = {};
    QString campo = {};
    QString formato = {}; // as a column's: "0.00"
};

// A grouping of a listing's rows (ordered by the field): its header shows
// the caption and the field's value, again at the top of the next page
// while its rows go on ("(cont.)"); its footer shows its totals.
struct GrupoListagem
{
    QString campo = {};
    QString legenda = {}; // before the value: "Classe:"
    // Under the header, three to a line: what identifies the group beside
    // its value ("Emissão:" and the date, "CNPJ/CPF:" and the document).
    std::vector<ValorListagem> identificacao = {};
    // What the header shows after the caption when it is not the field's
    // value: a value worked out from the group's first row ("12 - MARIA").
    ObjetoRelatorio::Calculo rotulo = {};
    TotaisListagem totais = {};
    std::vector<ValorListagem> valores = {}; // under the totals, right-aligned
    bool novaPagina = false; // every group after the first on a page of its own
};

// A listing declared once, as data, and printed two ways alike: for laser
// and ink-jet printers as a report of the band-report layer (relatorio) and
// for dot-matrix printers as text pages (textoMatricial, for
// ImprimeMatricial). Both have the standard page header (the title, the
// subtitles, date, time and "Página n de m"), the titles of the columns on
// every page, the groups with their headers and totals, the rows, what the
// listing prints when it has none, and its totals. The dot-matrix page
// prints its fixed texts in capitals.
//
//     Listagem produtosPorClasse(const Consulta &produtos)   // ordered by CLASSE, PRODUTO
//     {
//         return {.nome = QStringLiteral("Produtos por Classe"),
//                 .titulo = QStringLiteral("PRODUTOS POR CLASSE"),
//                 .colunas = {{u"Código", u"CODIGO", 32},
//                             {u"Produto", u"PRODUTO", 96, {}, ColunaRelatorio::Estica},
//                             {u"Pr. Venda", u"PRECOVENDA", 26, u"0.00"},
//                             {u"Estoque", u"ESTOQUEATUAL", 36, u"0.000"}},
//                 .grupos = {{.campo = QStringLiteral("CLASSE"),
//                             .legenda = QStringLiteral("Classe:"),
//                             .totais = {QStringLiteral("Estoque da classe:"), {QStringLiteral("ESTOQUEATUAL")},
//                                        QStringLiteral("Produtos na classe:")}}},
//                 .totais = {QStringLiteral("Estoque total:"), {QStringLiteral("ESTOQUEATUAL")},
//                            QStringLiteral("Total de produtos:")},
//                 .semLinhas = QStringLiteral("Nenhum produto cadastrado."),
//                 .linhas = produtos.linhas()};
//     }
//
// then produtosPorClasse(QProdutos).relatorio().visualiza(this), or
// ImprimeMatricial(produtosPorClasse(QProdutos).textoMatricial(), porta).
// A report form (FormularioRelatorio) does either, as the user chooses.
struct Listagem
{
    static constexpr double CorpoPontos = 8;
    // A dot-matrix line: 8 inches at the 12 characters per inch that
    // ImprimeMatricial sets.
    static constexpr int LarguraMatricial = 96;
    // The lines of a dot-matrix page: of the 66 of an 11-inch form at 6 lines
    // per inch, the rest is left blank around the perforation.
    static constexpr int LinhasMatriciais = 60;

    QString nome = {}; // the preview's caption and the PDF's title (the title when empty)
    QString titulo = {};
    QStringList subtitulos = {}; // under the title: the period, the filters
    bool paisagem = false;
    std::vector<ColunaRelatorio> colunas = {};
    std::vector<GrupoListagem> grupos = {}; // the outermost first
    TotaisListagem totais = {};
    QString semLinhas = {}; // printed in place of the rows when there are none
    std::vector<fb::Row> linhas = {};
    // Parts printed after the rows and totals above, each from a new page
    // under the same page header (this listing's title and subtitles), with
    // its own title (over its columns, on its first page only), columns,
    // groups, rows and totals: a report's second page of the period's
    // totals after its days. While there are parts, the titles of each
    // part's columns open its rows and every page they go on to.
    std::vector<Listagem> partes = {};

    // The columns wider than the page are refused (std::logic_error).
    Relatorio relatorio() const;
    // The lines of the dot-matrix pages (see PaginasTexto::linhas), dated by
    // the programs' clock.
    QStringList textoMatricial() const;
};

} // namespace dolvero
