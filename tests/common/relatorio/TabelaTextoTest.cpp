// The columns of a report's table in characters, for the text pages of
// dot-matrix printers.

#include "common/relatorio/TabelaTexto.h"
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

} // namespace
