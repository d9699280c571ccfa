// Letters written once as a text file and printed for each row: the fields
// filled from the letter's row and the others' rows, in their formats; a
// field that names nothing refuses the letters; one letter per laser page
// and per dot-matrix page; the README's example template.

#include "common/impressora/PrintingError.h"
#include "common/relatorio/ModeloCarta.h"
#include "tests/common/relatorio/DadosRelatorio.h"
#include "tests/support/CaminhosTeste.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dolvero;
using dolvero::test::reais;
using dolvero::test::tabela;

namespace {

// One letter comes out of each row. The codes are integers and the debts are amounts, not text, so
// that a format written in the letter has a number to work on.
std::vector<fb::Row> clientesDaCarta()
{
    return tabela({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("DEBITO")},
                  {{std::int64_t(12), QStringLiteral("MARIA DA SILVA"), reais("1234,50")},
                   {std::int64_t(15), QStringLiteral("JOSÉ PEREIRA"), reais("30,00")}});
}

// A row shared by all the letters, keyed by the name a field gives before its dot:
// [FrxPadrao."NOME"] reads this one. TELEFONE is null, and the first test relies on that.
std::map<QString, fb::Row> lojaDaCarta()
{
    return {{QStringLiteral("FrxPadrao"),
             tabela({QStringLiteral("NOME"), QStringLiteral("TELEFONE")},
                    {{QStringLiteral("DROGARIA MODELO"), fb::Value()}})
                 .front()}};
}

TEST(ModeloCarta, EachRowGetsItsLetterWithTheFieldsInTheirFormats)
{
    // The template exercises one rule in each place: a field name in another case ("codigo" for
    // CODIGO), a format after a colon, a doubled bracket for a literal one, and a null field amid
    // text. The last line ends in \r\n too, and that must not add a fourth, empty line to the
    // letter.
    const ModeloCarta modelo(QStringLiteral("Prezado(a) [frxQ.\"NOME\"] ([frxQ.\"codigo\"]),\r\n"
                                            "débito de [frxQ.\"DEBITO\":R$ 0.00] em [[aberto].\r\n"
                                            "[FrxPadrao.\"NOME\"] [FrxPadrao.\"TELEFONE\"]-\r\n"));
    const std::vector<QStringList> cartas = modelo.preenche(QStringLiteral("frxQ"), clientesDaCarta(), lojaDaCarta());
    // Stops on a wrong count, since the checks below index both letters.
    ASSERT_EQ(cartas.size(), 2u);
    // The doubled opening bracket gives one, and the closing one stands as it is. The null
    // telephone leaves nothing between the blank and the hyphen, so the line ends in "MODELO -".
    // The decimal point of the format prints as a comma, and 1234,50 gets no thousands separator.
    EXPECT_EQ(cartas[0], (QStringList{QStringLiteral("Prezado(a) MARIA DA SILVA (12),"),
                                      QStringLiteral("débito de R$ 1234,50 em [aberto]."),
                                      QStringLiteral("DROGARIA MODELO -")}));
    EXPECT_EQ(cartas[1][1], QStringLiteral("débito de R$ 30,00 em [aberto]."));

    // Two letters of three lines make six: the form feed that starts the second letter's sheet
    // goes at the front of its first line, index 3, and not on a line of its own, which would push
    // the text down.
    const QStringList matricial = ModeloCarta::textoMatricial(cartas);
    EXPECT_EQ(matricial.size(), 6);
    EXPECT_EQ(matricial[3], QStringLiteral("\fPrezado(a) JOSÉ PEREIRA (15),"));
    EXPECT_EQ(ModeloCarta::relatorio(QStringLiteral("Cartas"), cartas).prepara().size(), 2u);
}

TEST(ModeloCarta, AFieldThatNamesNothingRefusesTheLetters)
{
    struct Caso
    {
        const char *texto;
        const char *mensagem;
    };
    // The first case names a set that is neither the main one, frxQ, nor a key of lojaDaCarta; the
    // second names a known set and a column its rows lack.
    const Caso casos[] = {
        {"[frxX.\"NOME\"]", "A carta usa o conjunto frxX, que não existe."},
        {"[frxQ.\"IDADE\"]", "A carta usa o campo frxQ.\"IDADE\", que não existe."},
    };
    for (const Caso &c : casos) {
        try {
            // Building the template and filling it share the try, so the refusal may come from
            // either step.
            ModeloCarta(QString::fromLatin1(c.texto)).preenche(QStringLiteral("frxQ"), clientesDaCarta(), lojaDaCarta());
            // Reached only when nothing was thrown; it records the failure and lets the loop go on
            // to the next case.
            ADD_FAILURE() << c.texto;
        } catch (const std::runtime_error &e) {
            // The messages hold accents, so both sides are decoded as UTF-8 before they are
            // compared.
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.mensagem));
        }
    }
    EXPECT_THROW(ModeloCarta::le(QStringLiteral("/nao/existe.fr3")), PrintingError);
}

// The example the README points to fills from a customer's row of the
// debts report and the shop's row.
TEST(ModeloCarta, TheExampleTemplateFillsFromTheDebtsRows)
{
    // Reads the example itself, so a change to its fields or wording must be kept in step with the
    // rows and checks below.
    const ModeloCarta modelo = ModeloCarta::le(test::caminhoFonte("docs/FrxCartaCobranca1.fr3"));
    // Each field the example takes from frxQ needs its column here, even if the value is null like
    // the telephone: an absent column refuses the letters, as the test above shows.
    const auto cliente = tabela({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("ENDERECORESIDENCIAL"),
                                 QStringLiteral("BAIRRORESIDENCIAL"), QStringLiteral("CIDADERESIDENCIAL"),
                                 QStringLiteral("ESTADORESIDENCIAL"), QStringLiteral("TELEFONERESIDENCIAL"),
                                 QStringLiteral("DEBITO")},
                                {{std::int64_t(12), QStringLiteral("MARIA DA SILVA"), QStringLiteral("RUA A, 1"),
                                  QStringLiteral("CENTRO"), QStringLiteral("CAMPINAS"), QStringLiteral("SP"),
                                  fb::Value(), reais("115,60")}});
    const auto padrao = tabela({QStringLiteral("NOME"), QStringLiteral("ENDERECO"), QStringLiteral("TELEFONE")},
                               {{QStringLiteral("DROGARIA MODELO"), QStringLiteral("RUA B - CENTRO"),
                                 QStringLiteral("(19) 3333-4444")}});
    const std::vector<QStringList> cartas =
        modelo.preenche(QStringLiteral("frxQ"), cliente, {{QStringLiteral("FrxPadrao"), padrao.front()}});
    ASSERT_EQ(cartas.size(), 1u);
    const QString carta = cartas[0].join(u'\n');
    // Only fragments are compared, which leaves the rest of the example's wording free to change.
    EXPECT_TRUE(carta.contains(QStringLiteral("Prezado(a) Sr(a). MARIA DA SILVA"))) << carta.toStdString();
    EXPECT_TRUE(carta.contains(QStringLiteral("R$ 115,60.")));
    EXPECT_TRUE(carta.startsWith(QStringLiteral("DROGARIA MODELO\nRUA B - CENTRO - Fone (19) 3333-4444")));
}

// A group's identification under its header, three to a line, on both
// layouts.
TEST(ListagemIdentificacao, TheGroupsIdentificationShowsUnderItsHeader)
{
    // Four entries at three to a line force a second line. DATA and TOTAL bring a format; NOME and
    // UF go without one.
    const Listagem lista{.titulo = QStringLiteral("Notas"),
                         .colunas = {{u"Produto", u"PRODUTO", 100}},
                         .grupos = {{.campo = QStringLiteral("NOTA"),
                                     .legenda = QStringLiteral("Nota:"),
                                     .identificacao = {{QStringLiteral("Nome:"), QStringLiteral("NOME")},
                                                       {QStringLiteral("Data:"), QStringLiteral("DATA"),
                                                        QStringLiteral("DD/MM/YYYY")},
                                                       {QStringLiteral("UF:"), QStringLiteral("UF")},
                                                       {QStringLiteral("Total:"), QStringLiteral("TOTAL"),
                                                        QStringLiteral("0.00")}}}},
                         .linhas = tabela({QStringLiteral("NOTA"), QStringLiteral("NOME"), QStringLiteral("DATA"),
                                           QStringLiteral("UF"), QStringLiteral("TOTAL"), QStringLiteral("PRODUTO")},
                                          {{std::int64_t(7), QStringLiteral("ALFA"), QDate(2027, 2, 1),
                                            QStringLiteral("SP"), reais("32,5"), QStringLiteral("DIPIRONA")}})};
    const QStringList texto = lista.textoMatricial();
    // Matches a whole line, so the header must stand alone on it. The dot-matrix text is in
    // capitals, which turns the legend "Nota:" into "NOTA:".
    const qsizetype cabecalho = texto.indexOf(QStringLiteral("NOTA: 7"));
    ASSERT_GE(cabecalho, 0) << texto.join(u'\n').toStdString();
    // Entries are padded to 32 characters so that the next one starts in a fixed column; the
    // third, last on its line, gets no trailing blanks.
    EXPECT_EQ(texto[cabecalho + 1], QStringLiteral("NOME: ALFA").leftJustified(32)
                                        + QStringLiteral("DATA: 01/02/2027").leftJustified(32) + QStringLiteral("UF: SP"));
    EXPECT_EQ(texto[cabecalho + 2], QStringLiteral("TOTAL: 32,50"));
    EXPECT_TRUE(texto[cabecalho + 3].startsWith(QStringLiteral("DIPIRONA")));

    const Relatorio r = lista.relatorio();
    const FaixaRelatorio &faixa = *r.grupos().front().cabecalho();
    // One object for the group's own heading and one for each of the four entries.
    EXPECT_EQ(faixa.objetos().size(), 5u);
    // Four entries take two lines, hence the 2; a lower band would let the identification run into
    // the rows under it.
    EXPECT_GE(faixa.altura(), 7 + 2 * TabelaRelatorio::AlturaLinhaMm);
}

} // namespace
