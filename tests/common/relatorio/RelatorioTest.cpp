/*
 * Builds small reports out of bands, lays them out with prepara() and checks the resulting pages:
 * their texts in order, and the positions of items in millimetres from the edge of the sheet. A
 * report is declared first, with its rows, groups, bands and further sections, and prepara() then
 * breaks it into pages and works out the totals. The helpers make rows per client, a standard
 * report over them, and ways to read the pages back. Page breaks follow from the arithmetic of
 * band heights on an A4 sheet with 10 mm margins, so a changed height changes the expected pages
 * too.
 */
#include "common/fb/FbError.h"
#include "common/dinheiro/Money.h"
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/TextoDiagramado.h"
#include "tests/common/relatorio/DadosRelatorio.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dolvero;
using dolvero::test::reais;
using dolvero::test::serie;
using dolvero::test::tabela;

namespace {

// Keeps one list per page, so a single comparison covers both the texts and the page each of them
// fell on.
std::vector<QStringList> textos(const Paginas &paginas)
{
    std::vector<QStringList> lista;
    for (const PaginaRelatorio &pagina : paginas)
        lista.push_back(pagina.textos());
    return lista;
}

// The items of a page whose text is the given one.
const ItemPagina &item(const PaginaRelatorio &pagina, const QString &texto)
{
    // Returns the first match, so the text looked for should be unique on the page. The reference
    // points into the page, which must outlive it. Ruled lines are passed over by their type.
    for (const ItemPagina &i : pagina.itens) {
        if (i.tipo == ItemPagina::Tipo::Texto && i.texto == texto)
            return i;
    }
    // There is no item to refer to, so a missing text ends the test with that text as the message.
    throw std::out_of_range(texto.toStdString());
}

// Rows of clients "A", "B"... with as many items (a1, a2...) of 1,00 each.
std::vector<fb::Row> itensPorCliente(const std::vector<int> &quantidades)
{
    // {5, 8} gives a1 to a5 for client A and then b1 to b8 for client B, 13 rows in all. Rows of a
    // client stand together, as the grouping by CLIENTE expects, and at 1,00 each a total equals
    // the number of items.
    std::vector<std::vector<fb::Value>> valores;
    for (std::size_t c = 0; c < quantidades.size(); ++c) {
        const QString cliente(QChar(u'A' + int(c)));
        for (const QString &nome : serie(cliente.toLower(), 1, quantidades[c]))
            valores.push_back({cliente, nome, reais("1,00")});
    }
    return tabela({QStringLiteral("CLIENTE"), QStringLiteral("ITEM"), QStringLiteral("VALOR")}, valores);
}

// A4 with 10 mm margins: page header 10..20 mm, page footer 277..287 mm, so
// 257 mm of bands: a group header or footer takes 10 mm and an item 20 mm.
Relatorio listagem(std::vector<fb::Row> linhas, bool novaPagina)
{
    Relatorio r(QStringLiteral("Listagem"));
    r.dados(std::move(linhas));
    r.cabecalhoPagina(10).texto({0, 0, 190, 10}, QStringLiteral("LISTAGEM"));
    // The footer prints "1 de 2": the second number is known only once all the pages have been
    // laid out.
    r.rodapePagina(10).numeroPagina({0, 0, 190, 10});
    // With novaPagina true, group B opens a page of its own even where it would fit under A.
    auto &cliente = r.grupo(QStringLiteral("CLIENTE")).novaPagina(novaPagina);
    cliente.cabecalho(10).campo({0, 0, 190, 10}, QStringLiteral("CLIENTE"));
    r.detalhe(20).campo({0, 0, 190, 20}, QStringLiteral("ITEM"));
    // Words in a format print as they are around the number: five items give "Total 5,00".
    cliente.rodape(10).soma({0, 0, 190, 10}, QStringLiteral("VALOR"), QStringLiteral("Total 0.00"));
    auto &resumo = r.resumo(10);
    // Two objects share the band side by side: the sum in the first 100 mm and the row count in
    // the other 90. Without a format the count prints as a bare number, such as "13".
    resumo.soma({0, 0, 100, 10}, QStringLiteral("VALOR"), QStringLiteral("Geral 0.00"));
    resumo.conta({100, 0, 90, 10}).direita();
    return r;
}

TEST(Relatorio, BandsBreakIntoPagesWithGroupsSummaryAndRepeatedPageBands)
{
    const QString L = QStringLiteral("LISTAGEM");
    struct Caso
    {
        const char *nome;
        std::vector<int> itens;
        bool novaPagina;
        std::vector<QStringList> paginas;
    };
    // Bands run from 20 to 277 mm. With {5, 8}, A ends at 140, B's header at 150 and b6 at 270; b7
    // would end at 290. With {11, 1}, A ends at 260 and B's header would fit down to 270, but not
    // with b1, so both move. With {12}, the items end at 270 and the footer would need 280. The
    // group header is not repeated on the second page, as the group does not ask for it.
    const Caso casos[] = {
        {"the seventh item of B does not fit", {5, 8}, false,
         {QStringList{L, "A"} + serie("a", 1, 5) + QStringList{"Total 5,00", "B"} + serie("b", 1, 6) + QStringList{"1 de 2"},
          {L, "b7", "b8", "Total 8,00", "Geral 13,00", "13", "2 de 2"}}},
        {"a new page per group", {5, 8}, true,
         {QStringList{L, "A"} + serie("a", 1, 5) + QStringList{"Total 5,00", "1 de 2"},
          QStringList{L, "B"} + serie("b", 1, 8) + QStringList{"Total 8,00", "Geral 13,00", "13", "2 de 2"}}},
        {"a group header goes to the next page with its first item", {11, 1}, false,
         {QStringList{L, "A"} + serie("a", 1, 11) + QStringList{"Total 11,00", "1 de 2"},
          {L, "B", "b1", "Total 1,00", "Geral 12,00", "12", "2 de 2"}}},
        {"a group footer that does not fit goes alone", {12}, false,
         {QStringList{L, "A"} + serie("a", 1, 12) + QStringList{"1 de 2"}, {L, "Total 12,00", "Geral 12,00", "12", "2 de 2"}}},
        {"no rows: the page bands and the summary", {}, false, {{L, "Geral 0,00", "0", "1 de 1"}}},
    };
    for (const Caso &c : casos) {
        const Paginas paginas = listagem(itensPorCliente(c.itens), c.novaPagina).prepara();
        EXPECT_EQ(textos(paginas), c.paginas) << c.nome;
        for (const PaginaRelatorio &pagina : paginas) {
            // The page header must stand at the top margin on every page, not only on the first.
            EXPECT_NEAR(item(pagina, L).area.top(), 10.0, 1e-9) << c.nome;
            // The page footer is the last item of its page, after the summary too, and keeps its
            // place at 277 mm however little the page holds.
            const ItemPagina &rodape = pagina.itens.back();
            EXPECT_NEAR(rodape.area.top(), 277.0, 1e-9) << c.nome;
            for (const ItemPagina &i : pagina.itens) {
                // Told apart by address and not by text, since the footer is the one item allowed
                // below 277 mm.
                if (&i != &rodape) {
                    // The slack of 1e-9 absorbs the rounding of heights added up as doubles.
                    EXPECT_LE(i.area.bottom(), 277.0 + 1e-9) << c.nome << " " << i.texto.toStdString();
                }
            }
        }
    }
}

TEST(Relatorio, TheTitleOpensTheFirstPageAboveThePageHeaderAndSectionsFollowOnTheSamePage)
{
    Relatorio r;
    r.titulo(15).texto({0, 0, 190, 15}, QStringLiteral("TÍTULO"));
    r.cabecalhoPagina(10).texto({0, 0, 190, 10}, QStringLiteral("CABEÇALHO"));
    r.dados(tabela({QStringLiteral("NOME")}, {{QStringLiteral("um")}}));
    r.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("NOME"));
    // The second section brings rows, a title and a summary of its own, and goes on right under
    // the first one's last row.
    auto &segunda = r.secao();
    segunda.dados(tabela({QStringLiteral("VALOR")}, {{reais("2,50")}, {reais("0,50")}}));
    segunda.titulo(8).texto({0, 0, 190, 8}, QStringLiteral("OUTRA SEÇÃO"));
    segunda.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00"));
    // Adds the rows of this section alone: 2,50 + 0,50 = 3,00.
    segunda.resumo(5).soma({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00"));

    const Paginas paginas = r.prepara();
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].textos(), (QStringList{"TÍTULO", "CABEÇALHO", "um", "OUTRA SEÇÃO", "2,50", "0,50", "3,00"}));
    // Each top is the one before plus the height of its band: the title at 10 takes 15, the page
    // header at 25 takes 10, "um" at 35 takes 5, the section's title at 40 takes 8, then two rows
    // of 5 at 48 and 53 leave the summary at 58.
    const double topos[] = {10, 25, 35, 40, 48, 53, 58};
    for (std::size_t i = 0; i < std::size(topos); ++i)
        EXPECT_NEAR(paginas[0].itens[i].area.top(), topos[i], 1e-9) << i;
    // Objects are placed relative to the margins, so x = 0 in a band lands 10 mm from the edge of
    // the sheet.
    EXPECT_NEAR(paginas[0].itens[0].area.left(), 10.0, 1e-9);
}

// A section that asks for a page of its own starts one, under the page
// header, unless nothing but that header is on the page yet.
TEST(Relatorio, ASectionOnANewPageStartsOneUnlessThePageIsStillEmpty)
{
    for (bool comLinhas : {true, false}) {
        Relatorio r;
        r.cabecalhoPagina(10).texto({0, 0, 190, 10}, QStringLiteral("CABEÇALHO"));
        // Without rows the first section prints nothing, as it has no summary and no band for that
        // case, and the page holds only its header.
        r.dados(comLinhas ? tabela({QStringLiteral("NOME")}, {{QStringLiteral("um")}}) : std::vector<fb::Row>{});
        r.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("NOME"));
        auto &segunda = r.secao().novaPagina();
        segunda.dados(tabela({QStringLiteral("VALOR")}, {{reais("2,50")}}));
        segunda.titulo(8).texto({0, 0, 190, 8}, QStringLiteral("TOTAIS"));
        segunda.detalhe(5).campo({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00"));

        const Paginas paginas = r.prepara();
        if (comLinhas) {
            ASSERT_EQ(paginas.size(), 2u);
            EXPECT_EQ(paginas[0].textos(), (QStringList{"CABEÇALHO", "um"}));
            // The page header belongs to the whole report, so it opens the page of the second
            // section as well.
            EXPECT_EQ(paginas[1].textos(), (QStringList{"CABEÇALHO", "TOTAIS", "2,50"}));
        } else {
            // A single page shows that the request for a new one was dropped; otherwise the report
            // would open with a sheet holding only the header.
            ASSERT_EQ(paginas.size(), 1u);
            EXPECT_EQ(paginas[0].textos(), (QStringList{"CABEÇALHO", "TOTAIS", "2,50"}));
        }
    }
}

// The height of a text measured without its layout, when it plainly fits
// on a line, is the height its layout gives; any other is laid out.
TEST(Relatorio, ATextMeasuredWithoutItsLayoutTakesTheHeightOfItsLayout)
{
    QFont negrito(QStringLiteral("Arial"));
    negrito.setPointSizeF(9);
    negrito.setBold(true);
    // Some texts are short for their width, in plain, bold and fixed-pitch fonts. The 250 letters
    // without a blank cannot fit on one line of 60 mm, the line break makes two lines in any
    // width, and the last text is empty.
    const struct
    {
        QString texto;
        QFont fonte;
        double largura;
    } casos[] = {
        {QStringLiteral("curta"), QFont(QStringLiteral("Arial")), 50},
        {QStringLiteral("Totalização Geral:"), negrito, 40},
        {QStringLiteral("1234567,89"), QFont(QStringLiteral("Courier New")), 30},
        {QString(250, QLatin1Char('x')), QFont(QStringLiteral("Arial")), 60},
        {QStringLiteral("duas\nlinhas"), QFont(QStringLiteral("Arial")), 60},
        {QString(), QFont(QStringLiteral("Arial")), 60},
    };
    for (const auto &c : casos) {
        const double medida = TextoDiagramado::alturaMm(c.texto, c.fonte, c.largura, Qt::AlignLeft);
        // Holds for the empty text too, which still takes up height.
        EXPECT_GT(medida, 0.0) << c.texto.toStdString();
        // The two ways must agree, because a band sized by one and drawn by the other would cut
        // its text or leave a gap.
        EXPECT_DOUBLE_EQ(medida, TextoDiagramado(c.texto, c.fonte, c.largura, Qt::AlignLeft).alturaMm())
            << c.texto.toStdString();
    }
}

TEST(Relatorio, AStretchingTextGrowsItsBandPushesWhatFollowsAndBreaksWhole)
{
    const QString longo = QStringLiteral("uma descrição bem longa que não cabe numa linha só ").repeated(4).trimmed();
    std::vector<std::vector<fb::Value>> valores;
    // 54 short rows of 5 mm fill 270 mm, which brings the first page to 280 mm and leaves 7 mm for
    // the long row to be tried in.
    for (const QString &nome : serie(QStringLiteral("curto "), 1, 54))
        valores.push_back({nome, reais("1,00")});
    valores.push_back({longo, reais("2,00")});
    valores.push_back({QStringLiteral("depois"), reais("3,00")});

    Relatorio r;
    r.dados(tabela({QStringLiteral("NOME"), QStringLiteral("VALOR")}, valores));
    auto &detalhe = r.detalhe(5);
    // Only the name stretches. The value keeps its 5 mm, and the line drawn at y = 5, the foot of
    // the band as declared, has to follow the foot of the grown band.
    detalhe.campo({0, 0, 60, 5}, QStringLiteral("NOME")).estica();
    detalhe.campo({150, 0, 40, 5}, QStringLiteral("VALOR"), QStringLiteral("0.00")).direita();
    detalhe.linha({0, 5, 190, 5});
    const Paginas paginas = r.prepara();

    // 54 bands of 5 mm end at 280 mm: a short one would still fit above 287 mm,
    // the long one does not, and opens page 2.
    ASSERT_EQ(paginas.size(), 2u);
    // Two texts for each of the 54 bands; the ruled lines carry no text and are not counted.
    EXPECT_EQ(paginas[0].textos().size(), 2u * 54);
    const ItemPagina &texto = item(paginas[1], longo);
    EXPECT_NEAR(texto.area.top(), 10.0, 1e-9);
    // More than 15 mm means the text really wrapped, to at least three times the declared height
    // of the band.
    EXPECT_GT(texto.alturaTexto, 3 * 5.0);
    EXPECT_DOUBLE_EQ(texto.area.height(), texto.alturaTexto);
    // The value beside it keeps its place and size; the line under it moves down.
    const ItemPagina &valor = item(paginas[1], QStringLiteral("2,00"));
    EXPECT_NEAR(valor.area.top(), 10.0, 1e-9);
    EXPECT_NEAR(valor.area.height(), 5.0, 1e-9);
    // Items keep the order in which the band declares them: name, value, line. The line has no
    // text to look it up by, so it is taken by its index.
    const ItemPagina &linha = paginas[1].itens[2];
    ASSERT_EQ(linha.tipo, ItemPagina::Tipo::Linha);
    // The line was declared at the foot of the band and must end up at the foot of the stretched
    // text, not 5 mm down across it.
    EXPECT_NEAR(linha.linha.y1(), texto.area.bottom(), 1e-9);
    // The next band starts where the grown one ends.
    EXPECT_NEAR(item(paginas[1], QStringLiteral("depois")).area.top(), texto.area.bottom(), 1e-9);
}

TEST(Relatorio, TotalsAreExactPerGroupNestedGroupPageAndReport)
{
    // Two sums beyond what a double holds to the cent.
    const auto linhas = tabela({QStringLiteral("UF"), QStringLiteral("CIDADE"), QStringLiteral("VALOR")},
                               {{QStringLiteral("SP"), QStringLiteral("Campinas"), reais("0,10")},
                                {QStringLiteral("SP"), QStringLiteral("Campinas"), reais("0,20")},
                                {QStringLiteral("SP"), QStringLiteral("Santos"), reais("45035996273704,97")},
                                {QStringLiteral("SP"), QStringLiteral("Santos"), reais("45035996273704,97")},
                                {QStringLiteral("RJ"), QStringLiteral("Niterói"), fb::Value{}},
                                {QStringLiteral("RJ"), QStringLiteral("Niterói"), reais("1,05")}});
    // Turns a null amount into zero before doubling it, so the first row of Niterói prints "x2
    // 0,00" and adds nothing to the sum of doubles.
    const auto dobro = [](const fb::Row &l) { return fb::toValue(l.money(QStringLiteral("VALOR")).value_or(Money{}) * 2); };

    Relatorio r;
    r.dados(linhas);
    // The order of the calls sets the nesting: UF is the outer group and the city the inner one,
    // whose footer prints first when both end.
    auto &uf = r.grupo(QStringLiteral("UF"));
    // Groups by a computed key, the city in capitals, while the header prints the column as it is:
    // "Campinas", not "CAMPINAS".
    auto &cidade = r.grupo([](const fb::Row &l) { return fb::Value{l.string(QStringLiteral("CIDADE")).toUpper()}; });
    uf.cabecalho(5).campo({0, 0, 190, 5}, QStringLiteral("UF"));
    cidade.cabecalho(5).valor({0, 0, 190, 5}, [](const fb::Row &l) { return l[QStringLiteral("CIDADE")]; });
    r.detalhe(5).valor({0, 0, 190, 5}, dobro, QStringLiteral("x2 0.00"));
    cidade.rodape(5).soma({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("cidade 0.00"));
    auto &rodapeUf = uf.rodape(5);
    rodapeUf.soma({0, 0, 100, 5}, QStringLiteral("VALOR"), QStringLiteral("uf 0.00"));
    // Counts rows and not amounts, so RJ gives 2 although one of its values is null.
    rodapeUf.conta({100, 0, 90, 5});
    r.rodapePagina(5).soma({0, 0, 190, 5}, QStringLiteral("VALOR"), QStringLiteral("página R$ 0.00"));
    auto &resumo = r.resumo(5);
    resumo.soma({0, 0, 100, 5}, QStringLiteral("VALOR"), QStringLiteral("geral R$ 0.00"));
    // Sums a computed value instead of a column, and shows it with four decimals: twice
    // 90071992547411,29 is 180143985094822,5800.
    resumo.soma({100, 0, 90, 5}, dobro, QStringLiteral("0.0000"));

    const Paginas paginas = r.prepara();
    ASSERT_EQ(paginas.size(), 1u);
    // The totals build on one another: 0,30 for Campinas and 90071992547409,94 for Santos make
    // 90071992547410,24 for SP, and 1,05 from RJ brings the report to 90071992547411,29. The page
    // footer comes after the summary and repeats that figure, as there is one page.
    EXPECT_EQ(paginas[0].textos(),
              (QStringList{"SP", "Campinas", "x2 0,20", "x2 0,40", "cidade 0,30", "Santos", "x2 90071992547409,94",
                           "x2 90071992547409,94", "cidade 90071992547409,94", "uf 90071992547410,24", "4", "RJ",
                           "Niterói", "x2 0,00", "x2 2,10", "cidade 1,05", "uf 1,05", "2",
                           "geral R$ 90071992547411,29", "180143985094822,5800", "página R$ 90071992547411,29"}));

    // A sum of floating-point values is refused, and so is a total where no
    // scope tells its rows.
    Relatorio comDouble;
    comDouble.dados(tabela({QStringLiteral("X")}, {{fb::Value{0.1}}}));
    comDouble.resumo(5).soma({0, 0, 10, 5}, QStringLiteral("X"));
    // Declaring the sum raises nothing; the type of the values comes to light when prepara() adds
    // up the rows.
    EXPECT_THROW(comDouble.prepara(), fb::FbError);
    // Here the declaration itself throws, without waiting for prepara(): neither a detail band nor
    // the title closes a set of rows to total.
    EXPECT_THROW(comDouble.detalhe(5).soma({0, 0, 10, 5}, QStringLiteral("X")), std::logic_error);
    EXPECT_THROW(comDouble.titulo(5).conta({0, 0, 10, 5}), std::logic_error);
}

TEST(Relatorio, PageTotalsAddTheRowsOfTheirPageAndTheSummaryAllOfThem)
{
    // 20 mm rows on 277 mm of bands: 13 per page, then 13 and 4.
    std::vector<std::vector<fb::Value>> valores;
    // The numerics are an integer and a scale of 2, so row 1 is 0,10 and row 30 is 3,00. Rows that
    // differ give each page a total of its own and would show a row added to the wrong page.
    for (int i = 1; i <= 30; ++i)
        valores.push_back({fb::Numeric{10 * i, 2}});
    Relatorio r;
    r.dados(tabela({QStringLiteral("VALOR")}, valores));
    r.detalhe(20).campo({0, 0, 190, 20}, QStringLiteral("VALOR"), QStringLiteral("0.00"));
    // With no height the footer takes no room from the rows, so the bands keep the full 277 mm;
    // the summary below is declared in the same way.
    auto &rodape = r.rodapePagina(0);
    rodape.soma({0, 0, 95, 0}, QStringLiteral("VALOR"), QStringLiteral("página 0.00"));
    rodape.conta({95, 0, 95, 0});
    r.resumo(0).soma({0, 0, 190, 0}, QStringLiteral("VALOR"), QStringLiteral("total 0.00"));

    const Paginas paginas = r.prepara();
    ASSERT_EQ(paginas.size(), 3u);
    const QStringList esperados[] = {{"página 9,10", "13"}, {"página 26,00", "13"}, {"página 11,40", "4"}};
    // The footer's two texts close each page, so the last two are compared. Page 1 adds 0,10 to
    // 1,30 for 9,10, page 2 adds 1,40 to 2,60 for 26,00, and page 3 adds 2,70 to 3,00 for 11,40:
    // the sum starts again on each page.
    for (std::size_t p = 0; p < 3; ++p)
        EXPECT_EQ(paginas[p].textos().mid(paginas[p].textos().size() - 2), esperados[p]) << p;
    // The summary is not reset by page breaks: 9,10 + 26,00 + 11,40 = 46,50.
    EXPECT_TRUE(paginas[2].textos().contains(QStringLiteral("total 46,50")));
}

} // namespace
