// The text pages of dot-matrix printers: lines broken into pages of a fixed
// count of lines.

#include "common/impressora/PaginasTexto.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dolvero;

namespace {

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
