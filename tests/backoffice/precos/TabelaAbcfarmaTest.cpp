/*
 * Checks how a 465-byte price line is read into its fields and how sale price, cost, fraction
 * count and margin are worked out from them. A test changes a field or two of CamposLinha, lays
 * the line out with linhaTabela and reads it with leLinhaAbcfarma; calculaValoresAbcfarma then
 * takes the result, a price option and a lookup of registered fraction counts. Prices stand in the
 * line as whole cents, so 00000002500 is 25,00. A line that cannot be read must throw an error
 * naming its line and field.
 */
#include "backoffice/precos/TabelaAbcfarma.h"
#include "tests/backoffice/precos/LinhaTabelaTeste.h"

#include <gtest/gtest.h>

namespace dolvero::retaguarda {
namespace {

using test::CamposLinha;
using test::linhaTabela;

// The parse result is dereferenced unchecked, so pass only amounts that Money can read, written
// with a decimal comma.
Money reais(const char *texto)
{
    return *Money::parse(QString::fromLatin1(texto));
}

// Builds the lookup from bar code to registered fraction count, with nullopt for an unknown code.
// The map is captured by value because the callers pass temporaries.
FracionamentoCadastrado cadastro(std::map<QString, int> produtos)
{
    return [produtos](const QString &codigo) -> std::optional<int> {
        const auto achado = produtos.find(codigo);
        return achado == produtos.end() ? std::nullopt : std::optional<int>(achado->second);
    };
}

TEST(TabelaAbcfarma, LeTodasAsColunasDaLinha)
{
    CamposLinha c;
    c.codBarras = "78900001";
    c.generico = "gen";
    c.lista = "+";
    // The 7 comes from the caller; the line's own first ten positions hold 0000000001 and do not
    // set numero. Texts come back in capitals, accented letters included.
    const LinhaAbcfarma l = leLinhaAbcfarma(linhaTabela(c), 7);
    EXPECT_EQ(l.numero, 7);
    EXPECT_EQ(l.codLabor, 123);
    EXPECT_EQ(l.nomeLabor, QStringLiteral("LABORATÓRIO TESTE"));
    EXPECT_EQ(l.nomeProduto, QStringLiteral("DIPIRONA"));
    EXPECT_EQ(l.apresentacao, QStringLiteral("500MG CX 10 COMP"));
    EXPECT_EQ(l.prAtivo, QStringLiteral("DIPIRONA SÓDICA"));
    EXPECT_EQ(l.codBarras, QStringLiteral("78900001     ")); // as it stands: 13 positions
    EXPECT_EQ(l.generico, QStringLiteral("GEN"));
    EXPECT_EQ(l.lista, QStringLiteral("+"));
    EXPECT_EQ(l.fracoes, 0);
    // Within a triple the order is sale, cost, fraction, 11 positions each. The amounts differ
    // from triple to triple, so a column read from the wrong place shows up.
    const std::pair<const TriploPrecos *, std::array<const char *, 3>> triplos[] = {
        {&l.icms18, {"25", "18", "3"}},        {&l.icms17, {"24", "17", "2,9"}},
        {&l.icms12, {"22", "15", "2,5"}},      {&l.icms19, {"26", "19", "3,1"}},
        {&l.zonaFranca, {"20", "14", "2"}},
    };
    for (const auto &[triplo, esperado] : triplos) {
        EXPECT_EQ(triplo->venda, reais(esperado[0]));
        EXPECT_EQ(triplo->custo, reais(esperado[1]));
        EXPECT_EQ(triplo->fracao, reais(esperado[2]));
    }
}

// Unlike a price or the laboratory code, a fraction count that is no number does not refuse the
// line.
TEST(TabelaAbcfarma, FracoesQueNaoSaoNumeroContamZero)
{
    CamposLinha c;
    c.fracoes = "X1 ";
    EXPECT_EQ(leLinhaAbcfarma(linhaTabela(c), 1).fracoes, 0);
    c.fracoes = "012";
    EXPECT_EQ(leLinhaAbcfarma(linhaTabela(c), 1).fracoes, 12);
}

TEST(TabelaAbcfarma, LinhaFracionadaVendeAFracao)
{
    CamposLinha c;
    c.fracoes = "010";
    const ValoresAbcfarma v =
        calculaValoresAbcfarma(leLinhaAbcfarma(linhaTabela(c), 1), OpcaoPreco::Aliquota18, cadastro({}));
    // The sale price is the line's own fraction price, 3,00, and not 25,00 / 10 = 2,50. The cost
    // stays that of the whole pack.
    EXPECT_EQ(v.prVenda, reais("3,00"));
    EXPECT_EQ(v.prCusto, reais("18,00"));
    EXPECT_EQ(v.precoVendaGlobal, reais("3,00"));
    EXPECT_EQ(v.fracionamento, 10);
    // The margin compares whole packs: 10 fractions at 3,00 make 30,00, and (30,00 - 18,00) /
    // 18,00 is 66,6667 percent.
    EXPECT_EQ(v.lucro, reais("66,6667"));
}

TEST(TabelaAbcfarma, LinhaSemFracoesDeProdutoFracionadoDivideOPreco)
{
    CamposLinha c;
    const LinhaAbcfarma l = leLinhaAbcfarma(linhaTabela(c), 1);
    // The line has no fractions but the product is registered with 10, so 25,00 is divided into
    // 2,50. The margin remains that of the pack: (25,00 - 18,00) / 18,00 is 38,8889 percent.
    const ValoresAbcfarma v =
        calculaValoresAbcfarma(l, OpcaoPreco::Aliquota18, cadastro({{QStringLiteral("7890000000011"), 10}}));
    EXPECT_EQ(v.prVenda, reais("2,50"));
    EXPECT_EQ(v.prCusto, reais("18,00"));
    EXPECT_EQ(v.fracionamento, 10);
    EXPECT_EQ(v.lucro, reais("38,8889"));

    // Neither missing nor one-fraction products change the line.
    for (const auto &produtos : {std::map<QString, int>{}, std::map<QString, int>{{QStringLiteral("7890000000011"), 1}}}) {
        const ValoresAbcfarma inteiro = calculaValoresAbcfarma(l, OpcaoPreco::Aliquota18, cadastro(produtos));
        EXPECT_EQ(inteiro.prVenda, reais("25,00"));
        EXPECT_EQ(inteiro.fracionamento, 0);
        EXPECT_EQ(inteiro.lucro, reais("38,8889"));
    }
}

// The two halves are needed together: rounding half up would give 0,13 for the first, and cutting
// off would give 0,13 for the second. The script's Preco literals round differently, half away
// from zero.
TEST(TabelaAbcfarma, PrecoDaFracaoArredondaAosCentavosPeloPar)
{
    CamposLinha c;
    c.icms18 = {"00000000125", "00000000100", "00000000000"}; // 1,25 / 10 = 0,125 -> 0,12
    EXPECT_EQ(calculaValoresAbcfarma(leLinhaAbcfarma(linhaTabela(c), 1), OpcaoPreco::Aliquota18,
                                     cadastro({{QStringLiteral("7890000000011"), 10}}))
                  .prVenda,
              reais("0,12"));
    c.icms18 = {"00000000135", "00000000100", "00000000000"}; // 0,135 -> 0,14
    EXPECT_EQ(calculaValoresAbcfarma(leLinhaAbcfarma(linhaTabela(c), 1), OpcaoPreco::Aliquota18,
                                     cadastro({{QStringLiteral("7890000000011"), 10}}))
                  .prVenda,
              reais("0,14"));
}

TEST(TabelaAbcfarma, MargemZeroSemCustoOuSemVenda)
{
    CamposLinha c;
    c.icms18 = {"00000002500", "00000000000", "00000000000"};
    // The margin is a share of the cost, so a cost of zero would mean a division by zero; the
    // result is set to zero instead. The lookup is left empty here, and the calculation must work
    // without one.
    EXPECT_EQ(calculaValoresAbcfarma(leLinhaAbcfarma(linhaTabela(c), 1), OpcaoPreco::Aliquota18, {}).lucro, Money());
    c.icms18 = {"00000000000", "00000001800", "00000000000"};
    // With no sale price the plain formula would give -100 percent; zero is expected here too.
    EXPECT_EQ(calculaValoresAbcfarma(leLinhaAbcfarma(linhaTabela(c), 1), OpcaoPreco::Aliquota18, {}).lucro, Money());
}

TEST(TabelaAbcfarma, CadaOpcaoTomaOSeuTriplo)
{
    CamposLinha comum;
    CamposLinha generico;
    generico.generico = "GEN";
    const LinhaAbcfarma l = leLinhaAbcfarma(linhaTabela(comum), 1);
    const LinhaAbcfarma g = leLinhaAbcfarma(linhaTabela(generico), 2);
    // MinasGerais is the one option that looks at the generic mark: a common product takes the 18%
    // triple, 25, and a generic one the 12% triple, 22.
    const struct
    {
        OpcaoPreco opcao;
        const char *vendaComum;
        const char *vendaGenerico;
    } casos[] = {
        {OpcaoPreco::Aliquota18, "25", "25"}, {OpcaoPreco::Aliquota17, "24", "24"},
        {OpcaoPreco::Aliquota12, "22", "22"}, {OpcaoPreco::Aliquota19, "26", "26"},
        {OpcaoPreco::ZonaFranca, "20", "20"}, {OpcaoPreco::MinasGerais, "25", "22"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(int(caso.opcao));
        EXPECT_EQ(calculaValoresAbcfarma(l, caso.opcao, {}).prVenda, reais(caso.vendaComum));
        EXPECT_EQ(calculaValoresAbcfarma(g, caso.opcao, {}).prVenda, reais(caso.vendaGenerico));
    }
}

TEST(TabelaAbcfarma, LinhaRuimDizALinhaEOCampo)
{
    CamposLinha letrasNoPreco;
    // Index 1 is the cost. The 17% triple starts at position 170, so its cost fills 181 to 191,
    // the range the message must give.
    letrasNoPreco.icms17[1] = "00000AB1700";
    CamposLinha letrasNoLaboratorio;
    letrasNoLaboratorio.codLabor = "12A   ";
    CamposLinha zonaFrancaEmBranco;
    zonaFrancaEmBranco.zonaFranca[2] = "";
    CamposLinha utf8;
    // Plain ASCII replaces the accented defaults, whose Latin-1 bytes would keep the line from
    // being valid UTF-8.
    utf8.nomeLabor = "LABORATORIO";
    utf8.prAtivo = "DIPIRONA";
    QByteArray linhaUtf8 = linhaTabela(utf8);
    // Offset 46 is position 47, the start of the product name. Six bytes take the place of four,
    // so the line grows to 467.
    linhaUtf8.replace(46, 4, "A\xC3\xA7\xC3\xA3O"); // "AÇÃO" in UTF-8: two bytes more
    // The UTF-8 and UTF-16 lines also have the wrong length, 467 and 930 bytes, yet the error must
    // name the encoding, which tells the user more than the size does. The short line stops at
    // position 399, just before the 19% triple.
    const struct
    {
        const char *caso;
        QByteArray linha;
        const char *campo;
        const char *trecho;
    } casos[] = {
        {"preço com letras", linhaTabela(letrasNoPreco), "Preço de custo (17%)", "posições 181 a 191"},
        {"laboratório com letras", linhaTabela(letrasNoLaboratorio), "Código do laboratório", "posições 11 a 16"},
        {"preço em branco", linhaTabela(zonaFrancaEmBranco), "Preço da fração (Zona Franca de Manaus)",
         "posições 455 a 465"},
        {"linha curta", linhaTabela(CamposLinha{}).left(399), "tamanho", "tem 399 caracteres"},
        {"UTF-8", linhaUtf8, "codificação", "Latin-1"},
        {"UTF-16", QByteArray(reinterpret_cast<const char *>(QString::fromLatin1(linhaTabela(CamposLinha{})).utf16()),
                              465 * 2),
         "codificação", "Latin-1"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        try {
            leLinhaAbcfarma(caso.linha, 42);
            // Reached only when nothing was thrown; without it a bad line that is accepted would
            // pass the test.
            ADD_FAILURE() << "the line was taken";
        } catch (const ErroTabelaAbcfarma &erro) {
            EXPECT_EQ(erro.linha(), 42);
            EXPECT_EQ(erro.campo(), QString::fromUtf8(caso.campo));
            const QString texto = QString::fromUtf8(erro.what());
            EXPECT_TRUE(texto.startsWith(QStringLiteral("Linha 42 da tabela de preços"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QString::fromUtf8(caso.trecho))) << texto.toStdString();
        }
    }
}

} // namespace
} // namespace dolvero::retaguarda
