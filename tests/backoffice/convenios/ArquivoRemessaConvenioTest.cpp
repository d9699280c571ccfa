/*
 * Checks the fixed-width text that bills an agreement's sales to a company: the file and folder
 * names, the layout of a line, the bytes of the whole file and the refusal of a sale that does not
 * fit. Rows are built in memory by venda, so no database is needed. The same rows go through
 * linhaRemessaConvenio for a single line and through arquivoRemessaConvenio for the joined Latin-1
 * bytes. A refusal arrives as an ErroRemessaConvenio whose text is compared whole.
 */
#include "backoffice/convenios/ArquivoRemessaConvenio.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace arquivo_remessa {

// A sale as the file's statement gives it; the amount in cents.
fb::Row venda(fb::Value coo, QDate data, fb::Value atendente, const QString &nome, fb::Value matricula,
              std::int64_t centavos)
{
    // Built on the first call and shared by the rows made later. The order must match the values
    // given to fb::Row below.
    static const auto colunas = std::make_shared<const fb::Columns>(std::vector<QString>{
        QStringLiteral("NUMEROCOO"), QStringLiteral("DATA"), QStringLiteral("ATENDENTE"), QStringLiteral("NOME"),
        QStringLiteral("MATRICULA"), QStringLiteral("PRECOTOTAL")});
    return fb::Row(colunas, {std::move(coo), data, std::move(atendente), nome, std::move(matricula),
                             fb::Numeric{centavos, 2}});
}

TEST(ArquivoRemessaConvenio, NamesTheFileByTheAgreementAndTheFolderByTheLimitMonth)
{
    // Three digits are a minimum width: 7 is padded to 007, while 1234 keeps its four.
    EXPECT_EQ(nomeArquivoRemessaConvenio(7), QStringLiteral("PCCONVE.007"));
    EXPECT_EQ(nomeArquivoRemessaConvenio(1234), QStringLiteral("PCCONVE.1234"));
    EXPECT_EQ(pastaRemessaConvenio(QStringLiteral("/opt/loja"), QDate(2011, 3, 5)),
              QStringLiteral("/opt/loja/CONVENIOS/03-2011"));
}

TEST(ArquivoRemessaConvenio, EveryLineHasItsNinetyCharactersInPlace)
{
    struct Caso
    {
        fb::Row venda;
        const char *linha;
    };
    // The amount is right-aligned in the ten columns from 15, the attendant stands at 40 in three
    // digits and the name starts at 45. The MATRICULA fills the last five, so "42" becomes 00042.
    // In the third case 1234567 keeps 234567, and the name stops after 24 characters.
    const Caso casos[] = {
        {venda(std::int64_t(123456), QDate(2011, 3, 5), std::int64_t(7), QStringLiteral("MARIA DA SILVA"),
               QStringLiteral("42"), 12345),
         "123.45605/03/11    123,45               007  MARIA DA SILVA                          00042"},
        // No receipt number, an amount of 1234,5, no attendant, no MATRICULA.
        {venda(fb::Value(), QDate(2011, 2, 28), fb::Value(), QStringLiteral("JOSÉ PEREIRA"), fb::Value(), 123450),
         "000.00028/02/11   1234,50               000  JOSÉ PEREIRA                            00000"},
        // A receipt number past six digits keeps its last six; a long name is cut.
        {venda(std::int64_t(1234567), QDate(2011, 12, 31), std::int64_t(999),
               QStringLiteral("ANA MARIA DOS SANTOS OLIVEIRA"), QStringLiteral("12345"), 5),
         "234.56731/12/11      0,05               999  ANA MARIA DOS SANTOS OLI                12345"},
    };
    for (const Caso &caso : casos) {
        const QString linha = linhaRemessaConvenio(caso.venda);
        EXPECT_EQ(linha, QString::fromUtf8(caso.linha));
        EXPECT_EQ(linha.size(), TamanhoLinhaRemessaConvenio);
    }
    EXPECT_EQ(linhaRemessaConvenio(casos[1].venda).mid(0, 7), QStringLiteral("000.000"));
    EXPECT_EQ(linhaRemessaConvenio(casos[1].venda).mid(15, 10), QStringLiteral("   1234,50"));

    // Latin-1, CR LF after each line.
    const QByteArray arquivo = arquivoRemessaConvenio({casos[0].venda, casos[1].venda});
    // Ninety characters and the two of the line end make 92 bytes a line.
    ASSERT_EQ(arquivo.size(), 2 * 92);
    EXPECT_EQ(arquivo.mid(90, 2), QByteArray("\r\n"));
    // Skips the first line and goes to column 45 of the second. The É must be the single byte C9;
    // in UTF-8 it would take two and push the rest of the line out of place.
    EXPECT_EQ(arquivo.mid(92 + 45, 12), QByteArray("JOS\xC9 PEREIRA"));
    EXPECT_EQ(arquivo.right(2), QByteArray("\r\n"));
}

TEST(ArquivoRemessaConvenio, ASaleThatDoesNotFitStopsTheFileNamingTheCustomer)
{
    const QDate dia(2011, 3, 5);
    struct Caso
    {
        fb::Row venda;
        const char *mensagem;
    };
    // One case for each limit: an attendant above 999, a MATRICULA of six digits, one with
    // characters that are not digits, and an amount of twelve characters for a field of ten.
    const Caso casos[] = {
        {venda(std::int64_t(1), dia, std::int64_t(1000), QStringLiteral("MARIA"), QStringLiteral("1"), 100),
         "O código do atendente 1000 da venda do cliente MARIA não cabe no arquivo do convênio (até 999)!!!"},
        {venda(std::int64_t(1), dia, std::int64_t(1), QStringLiteral("JOSÉ"), QStringLiteral("123456"), 100),
         "O N° Controle \"123456\" do cliente JOSÉ deve ter no máximo cinco dígitos!!!"},
        {venda(std::int64_t(1), dia, std::int64_t(1), QStringLiteral("ANA"), QStringLiteral("12-A"), 100),
         "O N° Controle \"12-A\" do cliente ANA deve ter no máximo cinco dígitos!!!"},
        {venda(std::int64_t(1), dia, std::int64_t(1), QStringLiteral("RUI"), QStringLiteral("1"), 10000000000),
         "O valor 100000000,00 da venda do cliente RUI não cabe no arquivo do convênio!!!"},
    };
    for (const Caso &caso : casos) {
        try {
            // A sale that fits comes first, so the bad one has to be found on a later row. Its
            // empty MATRICULA is accepted.
            arquivoRemessaConvenio({venda(std::int64_t(2), dia, std::int64_t(3), QStringLiteral("BOA"), {}, 1),
                                    caso.venda});
            // Reached only when nothing was thrown, which is itself the failure.
            ADD_FAILURE() << caso.mensagem;
        } catch (const ErroRemessaConvenio &erro) {
            EXPECT_EQ(erro.mensagem(), QString::fromUtf8(caso.mensagem));
        }
    }
}

} // namespace arquivo_remessa
