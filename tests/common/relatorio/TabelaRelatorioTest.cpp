// The pieces a listing is written with: the table of columns, the standard
// page header and the body size.

#include "common/relatorio/Relatorio.h"
#include "common/processo/Clock.h"
#include "tests/common/relatorio/DadosRelatorio.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/TestFiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

using namespace dolvero;
using dolvero::test::itemDeTexto;
using dolvero::test::reais;
using dolvero::test::tabela;

namespace {

// Column 0 is titled C0 and shows the field CAMPO0, and so on; an empty list gives a table with no
// columns.
std::vector<ColunaRelatorio> colunas(const std::vector<double> &larguras)
{
    std::vector<ColunaRelatorio> lista;
    for (std::size_t i = 0; i < larguras.size(); ++i)
        lista.emplace_back(QStringLiteral("C%1").arg(i), QStringLiteral("CAMPO%1").arg(i), larguras[i]);
    return lista;
}

TEST(TabelaRelatorio, ATableWiderThanThePageOrWithAColumnNoWiderThanItsSpaceIsRefusedWhenMade)
{
    struct Caso
    {
        const char *nome;
        bool paisagem;
        double margem;
        std::vector<double> larguras;
        bool recusada;
    };
    // The cases stand on either side of the limit: 210 - 2 * 10 = 190 mm in portrait, 297 - 2 * 10
    // = 277 in landscape, and 210 - 2 * 20 = 170 with the wider margins, where 171 is refused. A
    // column no wider than the space after it would have no room left for its text.
    const Caso casos[] = {
        {"190 mm in portrait", false, 10, {100, 90}, false},
        {"191 mm in portrait", false, 10, {100, 91}, true},
        {"277 mm in landscape", true, 10, {200, 77}, false},
        {"278 mm in landscape", true, 10, {200, 78}, true},
        {"wider margins leave 170 mm", false, 20, {100, 71}, true},
        {"a column as wide as the space after it", false, 10, {100, TabelaRelatorio::EspacoMm}, true},
        {"no column", false, 10, {}, true},
    };
    for (const Caso &c : casos) {
        Relatorio r;
        // Orientation and margins come before the table because its constructor compares the
        // columns with the page as it is then. The first and third margins are the side ones.
        r.paisagem(c.paisagem).margens(c.margem, 10, c.margem, 10);
        if (c.recusada)
            EXPECT_THROW(TabelaRelatorio(r, colunas(c.larguras)), std::logic_error) << c.nome;
        else
            EXPECT_NO_THROW(TabelaRelatorio(r, colunas(c.larguras))) << c.nome;
    }
    try {
        Relatorio r;
        // The widths of the refused portrait case again, now for the message, which gives the sum
        // of the columns and the room on the page with one decimal.
        TabelaRelatorio(r, colunas({100, 91}));
    } catch (const std::logic_error &erro) {
        EXPECT_STREQ(erro.what(), "the columns of a report table are 191.0 mm wide, and the page has 190.0 mm between "
                                  "its margins");
    }
    // Totals of a field that no column shows are refused too.
    Relatorio r;
    // Its one column shows CAMPO0, so a total of OUTRO would have no column to stand under.
    const TabelaRelatorio t(r, colunas({50}));
    EXPECT_THROW(t.totais(r.resumo(0), QStringLiteral("Total:"), {QStringLiteral("OUTRO")}), std::logic_error);
}

// Products of one class: the table of the example at the head of Relatorio.h.
Relatorio produtos(std::vector<fb::Row> linhas)
{
    Relatorio r(QStringLiteral("Produtos"));
    // The size in points that the titles and values of the table are expected to have in the test
    // of the columns.
    r.corpo(8);
    // The widths add up to 32 + 96 + 26 + 36 = 190 mm, all the room a portrait page has: widening
    // one column means narrowing another.
    const TabelaRelatorio t(r, {{u"Código", u"CODIGO", 32},
                                {u"Produto", u"PRODUTO", 96, {}, ColunaRelatorio::Estica},
                                {u"Pr. Venda", u"PRECOVENDA", 26, u"0.00"},
                                {u"Estoque", u"ESTOQUEATUAL", 36, u"0.000"}});
    // The titles go into the page header's band, under the standard heading, and so are repeated
    // on every page.
    t.titulos(r.cabecalhoPadrao(QStringLiteral("PRODUTOS")));
    r.dados(std::move(linhas));
    t.linha(r.detalhe(TabelaRelatorio::AlturaLinhaMm));
    // The fields are named in the reverse order of their columns; each sum still goes under its
    // own column, and the caption before the leftmost of them.
    t.totais(r.resumo(0), QStringLiteral("Totais:"), {QStringLiteral("ESTOQUEATUAL"), QStringLiteral("PRECOVENDA")},
             QStringLiteral("Produtos:"));
    // The table is gone once this returns, so the bands must already hold all they need from it.
    return r;
}

// The values of each row come in the order of these field names.
std::vector<fb::Row> linhasDeProdutos(const std::vector<std::vector<fb::Value>> &valores)
{
    return tabela({QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("PRECOVENDA"),
                   QStringLiteral("ESTOQUEATUAL")},
                  valores);
}

TEST(TabelaRelatorio, TitlesRowsAndTotalsStandInTheirColumns)
{
    const Clock::Fixed relogio(QDateTime(QDate(2024, 5, 10), QTime(19, 0)));
    // A Numeric is an integer and its number of decimals: {125000, 4} is 12,5000 and prints as
    // 12,50. The sums are 12,50 + 3,50 = 16,00 and 2,500 - 0,500 = 2,000.
    const Paginas paginas = produtos(linhasDeProdutos({{QStringLiteral("7891"), QStringLiteral("DIPIRONA"),
                                                        fb::Numeric{125000, 4}, fb::Numeric{2500, 3}},
                                                       {QStringLiteral("7892"), QStringLiteral("GAZE"),
                                                        fb::Numeric{35000, 4}, fb::Numeric{-500, 3}}}))
                                .prepara();
    ASSERT_EQ(paginas.size(), 1u);
    const PaginaRelatorio &p = paginas[0];
    // Each column's texts start at its left edge (from the 10 mm margin) and
    // end 3 mm before the next one; numbers stand on the right.
    struct Coluna
    {
        const char16_t *titulo;
        const char16_t *valor;
        double x;
        double largura;
        bool direita;
    };
    // Each left edge is the one before plus that column's width: 10, 10 + 32 = 42, 42 + 96 = 138,
    // 138 + 26 = 164. The text widths are the column widths less 3 mm, so 32 leaves 29.
    const Coluna esperadas[] = {
        {u"Código", u"7891", 10, 29, false},
        {u"Produto", u"DIPIRONA", 42, 93, false},
        {u"Pr. Venda", u"12,50", 138, 23, true},
        {u"Estoque", u"2,500", 164, 33, true},
    };
    for (const Coluna &c : esperadas) {
        // A title is aligned like the values under it, so both go through the same checks.
        for (const char16_t *texto : {c.titulo, c.valor}) {
            const ItemPagina &i = itemDeTexto(p, QString::fromUtf16(texto));
            EXPECT_NEAR(i.area.left(), c.x, 1e-9) << i.texto.toStdString();
            EXPECT_NEAR(i.area.width(), c.largura, 1e-9) << i.texto.toStdString();
            EXPECT_EQ(bool(i.alinhamento & Qt::AlignRight), c.direita) << i.texto.toStdString();
            EXPECT_DOUBLE_EQ(i.fonte.pointSizeF(), 8) << i.texto.toStdString();
        }
        EXPECT_TRUE(itemDeTexto(p, QString::fromUtf16(c.titulo)).fonte.bold());
    }
    // The totals: the caption right-aligned before the first summed column,
    // each sum under its column, the count on a line of its own.
    const ItemPagina &legenda = itemDeTexto(p, QStringLiteral("Totais:"));
    // The caption ends at 135 mm, where the texts of the product column end too.
    EXPECT_NEAR(legenda.area.right(), 138 - TabelaRelatorio::EspacoMm, 1e-9);
    EXPECT_TRUE(legenda.alinhamento & Qt::AlignRight);
    const ItemPagina &preco = itemDeTexto(p, QStringLiteral("16,00"));
    const ItemPagina &estoque = itemDeTexto(p, QStringLiteral("2,000"));
    EXPECT_NEAR(preco.area.left(), 138, 1e-9);
    EXPECT_NEAR(estoque.area.left(), 164, 1e-9);
    // The sums share the caption's line, while the count starts where that line ends.
    EXPECT_NEAR(preco.area.top(), legenda.area.top(), 1e-9);
    const ItemPagina &conta = itemDeTexto(p, QStringLiteral("Produtos: 2"));
    EXPECT_NEAR(conta.area.left(), 10, 1e-9);
    EXPECT_NEAR(conta.area.top(), legenda.area.bottom(), 1e-9);
}

TEST(TabelaRelatorio, AColumnTotalIsTheSumOfThePrintedAmounts)
{
    // Four decimals printed with two: 0,125 prints 0,13 (half away from
    // zero), so two of them print a total of 0,26, not 0,25; the same for
    // negative amounts. A total with as many decimals as the amounts is exact.
    Relatorio r;
    // Two amounts of 0,1250 and three of -0,1250.
    r.dados(tabela({QStringLiteral("V")}, {{fb::Numeric{1250, 4}}, {fb::Numeric{1250, 4}}, {fb::Numeric{-1250, 4}},
                                           {fb::Numeric{-1250, 4}}, {fb::Numeric{-1250, 4}}}));
    r.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("V"), QStringLiteral("0.00"));
    auto &resumo = r.resumo(10);
    // The sum also takes a function of the row, here the amount without its sign. Each is rounded
    // before it is added: 5 * 0,13 = 0,65, where rounding the exact 0,6250 would give 0,63.
    resumo.soma({0, 0, 60, 5}, [](const fb::Row &l) { return fb::Numeric{std::abs(l.numeric(QStringLiteral("V"))->value), 4}; },
                QStringLiteral("0.00"));
    // 2 * 0,13 - 3 * 0,13 = -0,13, and the second part of the format writes a negative in
    // parentheses without its sign.
    resumo.soma({60, 0, 60, 5}, QStringLiteral("V"), QStringLiteral("0.00;(0.00)"));
    // With four decimals nothing is rounded, so the sum is the exact -0,1250.
    resumo.soma({120, 0, 70, 5}, QStringLiteral("V"), QStringLiteral("0.0000"));
    const QStringList textos = r.prepara()[0].textos();
    // The five rows come first, then the three sums in the order they were added.
    EXPECT_EQ(textos, (QStringList{"0,13", "0,13", "-0,13", "-0,13", "-0,13", "0,65", "(0,13)", "-0,1250"}));
}

TEST(TabelaRelatorio, ANumberWiderThanItsColumnKeepsEveryDigit)
{
    Relatorio r;
    r.dados(tabela({QStringLiteral("T"), QStringLiteral("V")},
                   {{QStringLiteral("texto longo demais"), reais("12345678901,25")}}));
    // Each column of 15 mm leaves 12 mm for its text, too little for either value on one line.
    const TabelaRelatorio t(r, {{u"Texto", u"T", 15}, {u"Valor", u"V", 15, u"0.00"}});
    t.linha(r.detalhe(5));
    // The page is copied out of the temporary list, so the items referred to below stay valid.
    const PaginaRelatorio pagina = r.prepara()[0];
    const ItemPagina &valor = itemDeTexto(pagina, QStringLiteral("12345678901,25"));
    const ItemPagina &texto = itemDeTexto(pagina, QStringLiteral("texto longo demais"));
    // The amount grows to the left of its column and stays on one line; a
    // text is wrapped and cut at the bottom of its area.
    EXPECT_NEAR(valor.area.right(), 10 + 15 + 12, 1e-9);
    EXPECT_GT(valor.area.width(), 12);
    EXPECT_LT(valor.alturaTexto, 5);
    // The height counts all the wrapped lines, also those below the 5 mm band, while the width
    // stays that of the column.
    EXPECT_GT(texto.alturaTexto, 5);
    EXPECT_NEAR(texto.area.width(), 12, 1e-9);
}

TEST(TabelaRelatorio, TheStandardHeaderShowsTheTitleDateTimePageOfPagesAndWhatTheReportAdds)
{
    const Clock::Fixed relogio(QDateTime(QDate(2024, 5, 10), QTime(19, 0, 5)));
    Relatorio r(QStringLiteral("Vendas"));
    // After the title come the subtitle lines, then pairs of a label and its value, which are
    // placed beside the page number.
    r.cabecalhoPadrao(QStringLiteral("VENDAS DO PERÍODO"), {QStringLiteral("Período: De 01/05/2024 até 10/05/2024")},
                      {{QStringLiteral("Operador:"), QStringLiteral("Todos os operadores")}});
    // Under the header a page has 297 - 20 - 22 = 255 mm, or 51 rows of 5 mm; the other 9 of the
    // 60 go to a second page.
    r.dados(tabela({QStringLiteral("N")}, std::vector<std::vector<fb::Value>>(60, {QStringLiteral("linha")})));
    r.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("N"));
    const Paginas paginas = r.prepara();
    ASSERT_EQ(paginas.size(), 2u);
    for (std::size_t p = 0; p < paginas.size(); ++p) {
        const QString n = QStringLiteral("%1 de 2").arg(p + 1);
        // The rows' own texts follow these ten, so only the start of the list is compared.
        EXPECT_EQ(paginas[p].textos().mid(0, 10),
                  (QStringList{"VENDAS DO PERÍODO", "Período: De 01/05/2024 até 10/05/2024", "Data:", "10/05/2024",
                               "Hora:", "19:00:05", "Página:", n, "Operador:", "Todos os operadores"}));
        // The line of dates and pages under the subtitle, a rule under it.
        EXPECT_NEAR(itemDeTexto(paginas[p], n).area.top(), 10 + 14, 1e-9);
        EXPECT_NEAR(itemDeTexto(paginas[p], QStringLiteral("Operador:")).area.left(), 10 + 110, 1e-9);
        EXPECT_DOUBLE_EQ(itemDeTexto(paginas[p], QStringLiteral("VENDAS DO PERÍODO")).fonte.pointSizeF(), 13);
        // The ten texts above are items 0 to 9, so the rule is the next one. Its type is asserted
        // before its line is read.
        const ItemPagina &regua = paginas[p].itens[10];
        ASSERT_EQ(regua.tipo, ItemPagina::Tipo::Linha);
        EXPECT_NEAR(regua.linha.y1(), 10 + 20, 1e-9);
    }
    // The rows start under the header's band.
    EXPECT_NEAR(itemDeTexto(paginas[1], QStringLiteral("linha")).area.top(), 10 + 22, 1e-9);

    // As the PDF reads: "Página: 1 de 2" on the header's line.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("vendas.pdf"));
    r.salvaPdf(arquivo);
    const QStringList texto = test::textoDasPaginas(arquivo, true);
    ASSERT_EQ(texto.size(), 2);
    for (int p = 0; p < 2; ++p) {
        // Labels and values are separate pieces on the page, so the number of blanks between them
        // in the extracted text is left open.
        EXPECT_TRUE(texto[p].contains(QRegularExpression(QStringLiteral("Data: +10/05/2024 +Hora: +19:00:05 +Página: +%1 de 2")
                                                             .arg(p + 1))))
            << texto[p].toStdString();
    }
}

} // namespace
