// The text pages of dot-matrix printers: a table's columns in characters and
// lines broken into pages of a fixed count of lines.

#include "common/impressora/PaginasTexto.h"
#include "common/impressora/TabelaTexto.h"
#include "tests/common/relatorio/DadosRelatorio.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dolvero;
using dolvero::test::reais;
using dolvero::test::tabela;

namespace {

// A table of 100 mm on lines of 20 characters: NOME in characters 0-8, VALOR
// in 10-13, OBS (stretching) in 15-18, one blank after each.
TabelaRelatorio colunas()
{
    return TabelaRelatorio(100, {{u"Nome", u"NOME", 50}, {u"Valor", u"VALOR", 25, u"0.00"},
                                 {u"Obs", u"OBS", 25, {}, ColunaRelatorio::Estica}});
}

TEST(TabelaTexto, TextsFillTheirColumnsExactlyAndNumbersNeverLoseADigit)
{
    const TabelaTexto texto(colunas(), 20);
    EXPECT_EQ(texto.titulos(), QStringLiteral("NOME      VALO OBS"));
    EXPECT_EQ(texto.regua(), QString(20, QLatin1Char('-')));
    struct Caso
    {
        const char *nome;
        QString nomeLinha;
        fb::Value valor;
        QString obs;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"a text cut, a stretching one on more lines", QStringLiteral("ABCDEFGHIJKL"), reais("1,50"),
         QStringLiteral("um dois tres"),
         {QStringLiteral("ABCDEFGHI 1,50 um"), QStringLiteral("               dois"), QStringLiteral("               tres")}},
        {"a wide number takes the blanks on its left", QStringLiteral("AB"), reais("12345,00"), QString(),
         {QStringLiteral("AB    12345,00")}},
        {"and pushes the line on when there are none", QStringLiteral("ABCDEFGHI"), reais("12345,00"),
         QStringLiteral("x"), {QStringLiteral("ABCDEFGHI 12345,00 x")}},
        {"a word longer than its column is broken", QString(), fb::Value{}, QStringLiteral("abcdefghij"),
         {QStringLiteral("               abcd"), QStringLiteral("               efgh"), QStringLiteral("               ij")}},
    };
    for (const Caso &c : casos) {
        const auto linhas = tabela({QStringLiteral("NOME"), QStringLiteral("VALOR"), QStringLiteral("OBS")},
                                   {{c.nomeLinha, c.valor, c.obs}});
        EXPECT_EQ(texto.linhas(linhas.front()), c.linhas) << c.nome;
    }

    // Totals: the caption cut to the room left of the first sum, the rule
    // over the sum as wide as it is.
    EXPECT_EQ(texto.totais(QStringLiteral("Total:"), {{1, QStringLiteral("99999,99")}}, QStringLiteral("Linhas:"), 3),
              (QStringList{QStringLiteral("      --------"), QStringLiteral("TOTAL 99999,99"), QStringLiteral("LINHAS: 3")}));

    // A column left with no character of its own is refused.
    EXPECT_THROW(TabelaTexto(colunas(), 6), std::logic_error);
}

TEST(PaginasTexto, PagesOfAFixedCountOfLinesKeepBlocksTogetherAndRepeatWhatIsInForce)
{
    // 8 lines: a heading of one line, a footer of one, 6 in between.
    PaginasTexto paginas(
        8, [](int pagina, int total) { return QStringList{QStringLiteral("T %1/%2").arg(pagina).arg(total)}; },
        {QStringLiteral("--")});
    paginas.acrescenta({QStringLiteral("a1")});
    paginas.repete(0, {QStringLiteral("A (cont.)")});
    for (int i = 2; i <= 7; ++i)
        paginas.acrescenta({QStringLiteral("a%1").arg(i)});
    paginas.acrescenta({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    paginas.paraDeRepetir(0);
    paginas.acrescenta({QStringLiteral("b1"), QStringLiteral("b2")});      // 5 + 2 > 6: the next page
    paginas.acrescenta({"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"}); // longer than a page: runs over

    const std::vector<QStringList> esperadas{
        {"T 1/4", "a1", "a2", "a3", "a4", "a5", "a6", "--"},
        {"T 2/4", "A (cont.)", "a7", "x", "y", "z", "", "--"},
        {"T 3/4", "b1", "b2", "c1", "c2", "c3", "c4", "--"},
        {"T 4/4", "c5", "c6", "c7", "c8", "", "", "--"},
    };
    EXPECT_EQ(paginas.paginas(), esperadas);
    const QStringList linhas = paginas.linhas();
    ASSERT_EQ(linhas.size(), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(linhas[i].startsWith(QLatin1Char('\f')), i > 0 && i % 8 == 0) << i;
    EXPECT_EQ(linhas[8], QStringLiteral("\fT 2/4"));

    // Nothing added: one page of its heading and footer.
    const PaginasTexto vazia(3, [](int, int) { return QStringList{QStringLiteral("T")}; }, {QStringLiteral("--")});
    EXPECT_EQ(vazia.paginas(), (std::vector<QStringList>{{"T", "", "--"}}));
    // No room for a line under the heading.
    EXPECT_THROW(PaginasTexto(2, [](int, int) { return QStringList{QStringLiteral("T")}; }, {QStringLiteral("--")}),
                 std::logic_error);
}

} // namespace
