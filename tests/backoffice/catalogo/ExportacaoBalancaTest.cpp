/*
 * Checks the export of weighed products to the two text files a scale reads, CADTXT.TXT and
 * SETORTXT.TXT. The fixture fills the shop with products at the edges of the rules and fixes the
 * date, and each export test then calls ExportaBalanca and looks at the bytes on disk, the
 * progress reported or the error thrown. Settings and prices are changed in the database before
 * the call, since the export takes only the module, a folder, the date and an optional progress
 * callback. The last test covers how the folder is chosen.
 */
#include "backoffice/catalogo/ExportacaoBalanca.h"
#include "common/configuracao/DolveroConfig.h"
#include "tests/backoffice/catalogo/CatalogoFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// The macro must be a string literal, as it is joined to the text beside it at compile time. The
// final slash lets the tests append a bare file name.
const QString Fixtures = test::caminhoFonte(DOLVERO_CATALOGO_DADOS "/balanca/");

// Weighed products (a code of "2" and six more characters) of every sort,
// two products that are not weighed, and today at the end of May 2024.
class ExportacaoBalanca : public test::Catalogo
{
protected:
    void SetUp() override
    {
        test::Catalogo::SetUp();
        db.execute(QStringLiteral("UPDATE PADRAO SET EXIBEDESCONTOPRODUTOPESAGEM = 'N'"));
        // The promotions lie around the last day: the mussarela's ends on hoje, the mortadela's
        // ended the day before, and the ham's has no dates and counts as current. The last two are
        // not weighed: one code is a character short and the other does not begin with 2.
        const struct
        {
            const char *codigo;
            QString nome;
            const char *preco;
            const char *promocao; // nullptr: none
            const char *inicio;
            const char *fim;
            std::optional<std::int64_t> atalho;
        } produtos[] = {
            {"2999999", QStringLiteral("PRESUNTO"), "25", "20", nullptr, nullptr, 0},
            {"2000012", QStringLiteral("  PÃO FRANCÊS  "), "12.90", nullptr, nullptr, nullptr, 5},
            {"2123456", QStringLiteral("QUEIJO MUSSARELA FATIADO KG"), "39.90", "35.5", "2024-05-01", "2024-05-31",
             std::nullopt},
            {"2500000", QStringLiteral("MORTADELA"), "15.5099", "12", "2024-05-01", "2024-05-30", 123},
            {"2000099", QStringLiteral(" OVO"), "0.80", nullptr, nullptr, nullptr, std::nullopt},
            {"200001", QStringLiteral("SEIS CARACTERES"), "1", nullptr, nullptr, nullptr, std::nullopt},
            {"7891234", QStringLiteral("NAO PESADO"), "1", nullptr, nullptr, nullptr, std::nullopt},
        };
        // Missing values become NULL and the rest travel as text, so the casts in the INSERT read
        // the decimals exactly.
        const auto texto = [](const char *t) { return t ? fb::Value(QString::fromLatin1(t)) : fb::Value{}; };
        for (const auto &p : produtos)
            db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, PRECOPROMVISTA, INICIOPROM,"
                                      " FINALPROM, ATALHOBALANCA) VALUES (?, ?, CAST(? AS NUMERIC(15,4)),"
                                      " CAST(? AS NUMERIC(15,4)), CAST(? AS DATE), CAST(? AS DATE), ?)"),
                       {QString::fromLatin1(p.codigo), p.nome, texto(p.preco), texto(p.promocao), texto(p.inicio),
                        texto(p.fim), p.atalho ? fb::Value(*p.atalho) : fb::Value{}});
    }

    const QDate hoje{2024, 5, 31};
    // The fixture does not create this folder or its parent, so the export has to.
    QString destino() const { return pasta.path() + QStringLiteral("/balanca/nova"); }
};

TEST_F(ExportacaoBalanca, WritesBothFilesByteForByte)
{
    // Progress is reported once before the first product and once after each, from (0, 5) to (5,
    // 5): six calls for five products.
    std::vector<std::pair<int, int>> passos;
    EXPECT_EQ(ExportaBalanca(dm, destino(), hoje, [&](int feitos, int total) { passos.emplace_back(feitos, total); }), 5);
    EXPECT_EQ(test::readBytes(destino() + QStringLiteral("/CADTXT.TXT")), test::readBytes(Fixtures + "CADTXT.TXT"));
    EXPECT_EQ(test::readBytes(destino() + QStringLiteral("/SETORTXT.TXT")), test::readBytes(Fixtures + "SETORTXT.TXT"));
    EXPECT_EQ(passos.front(), std::pair(0, 5));
    EXPECT_EQ(passos.back(), std::pair(5, 5));
    EXPECT_EQ(passos.size(), 6u);
}

// With the setting at 'Y', current promotions are ignored: the mussarela goes out at 39.90 and not
// 35.50, the ham at 25.00 and not 20.00.
TEST_F(ExportacaoBalanca, WithThePromotionLeftToTheCheckoutTheScaleGetsTheSalePriceAndTheName)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET EXIBEDESCONTOPRODUTOPESAGEM = 'Y'"));
    // The files are replaced.
    test::writeBytes(pasta.path() + QStringLiteral("/CADTXT.TXT"), QByteArray(5000, 'x'));
    ExportaBalanca(dm, pasta.path(), hoje);
    // Splitting at the line feed leaves the carriage return on each line and an empty piece after
    // the last one, so five products give six pieces.
    const QList<QByteArray> cadastro = test::readBytes(pasta.path() + QStringLiteral("/CADTXT.TXT")).split('\n');
    const QList<QByteArray> setores = test::readBytes(pasta.path() + QStringLiteral("/SETORTXT.TXT")).split('\n');
    ASSERT_EQ(cadastro.size(), 6);
    // The code without its leading 2, a P, the name cut or padded to 22 characters, and the price
    // in cents over 7 digits: 39.90 becomes 0003990.
    EXPECT_EQ(cadastro[2], QByteArray("123456PQUEIJO MUSSARELA FATIA0003990\r"));
    EXPECT_EQ(cadastro[4], QByteArray("999999PPRESUNTO              0002500\r"));
    ASSERT_EQ(setores.size(), 6);
    // After the code come four characters of the trimmed name, starting at its second letter, then
    // the shortcut key in three digits. The accented letter is a single byte, C3. A product with
    // no shortcut gets 000, as the next line shows.
    EXPECT_EQ(setores[0], QByteArray("BALCAO      000012\xC3O F005\r"));
    EXPECT_EQ(setores[1], QByteArray("BALCAO      000099VO  000\r"));
    EXPECT_EQ(setores[3], QByteArray("BALCAO      500000ORTA123\r"));
}

TEST_F(ExportacaoBalanca, AValueWithoutPlaceInItsFieldStopsTheExportBeforeAnyFileIsWritten)
{
    const struct
    {
        // Pasted into the UPDATE as its SET clause, so that a case can change any column; the code
        // is still bound as a parameter.
        const char *mudanca;
        const char *codigo;
        const char *motivo;
    } casos[] = {
        {"ATALHOBALANCA = 1000", "2500000", "a tecla de atalho passa de 999"},
        // 100.000,00 is 8 digits in cents: no digit of a price is cut.
        {"PRECOVENDA = 100000", "2500000", "o preço não cabe em 7 dígitos"},
        // The price placed is the current promotion's; the sale price fits.
        {"PRECOPROMVISTA = 100000", "2999999", "o preço não cabe em 7 dígitos"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mudanca);
        db.execute(QStringLiteral("UPDATE PRODUTOS SET %1 WHERE CODIGO = ?").arg(QLatin1String(c.mudanca)),
                   {QString::fromLatin1(c.codigo)});
        try {
            ExportaBalanca(dm, destino(), hoje);
            ADD_FAILURE() << c.mudanca;
        } catch (const std::exception &erro) {
            // The message names the product as well as the reason, so the shop knows which one to
            // correct.
            EXPECT_EQ(QString::fromUtf8(erro.what()), QStringLiteral("O produto %1 não pode ser enviado à balança: %2!!!")
                                                          .arg(QLatin1String(c.codigo), QString::fromUtf8(c.motivo)));
        }
        EXPECT_FALSE(QDir(destino()).exists(QStringLiteral("CADTXT.TXT"))) << c.mudanca;
        // Undoes the case, or its fault would stop the next export first: a shortcut left at 1000
        // would hide the price case. The price of 15 is not the one first inserted, but it fits
        // the field.
        db.execute(QStringLiteral("UPDATE PRODUTOS SET ATALHOBALANCA = 123, PRECOVENDA = 15 WHERE CODIGO = '2500000'"));
        db.execute(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMVISTA = 20 WHERE CODIGO = '2999999'"));
    }
}

TEST_F(ExportacaoBalanca, TheFolderComesFromTheSettings)
{
    DolveroConfig config(pasta.path());
    // Read before the setting is written: without one, the folder is BALANCA under the given
    // directory. Once set, the configured path is used as it stands.
    EXPECT_EQ(PastaBalanca(config, QStringLiteral("/opt/dolvero")), QStringLiteral("/opt/dolvero/BALANCA"));
    config.writeString(ChavePastaBalanca, QStringLiteral("/mnt/balanca"));
    EXPECT_EQ(PastaBalanca(config, QStringLiteral("/opt/dolvero")), QStringLiteral("/mnt/balanca"));
}

} // namespace
