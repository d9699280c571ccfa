/*
 * Runs the tax-rate correction against a real shop database, embedded and on a server, and
 * compares products and pre-sale items before and after it. Each test starts from the same five
 * codes in PRODUTOS and PREVENDA, calls CorrigeAliquotas over a connection of the application user
 * and reads the outcome back through the fixture's queries. One test makes the product update fail
 * and another makes it wait for a competing sale, so the rollback across both tables and the
 * repeated try are covered as well.
 */
#include "backoffice/principal/CorrigeAliquotas.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/processo/Wait.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <future>
#include <tuple>

using namespace dolvero;
using namespace dolvero::retaguarda;
using dolvero::test::DbMode;

namespace {

const QString Integral = QStringLiteral("Base de Cálculo Integral");
const QString Reduzida = QStringLiteral("Base de Cálculo Reduzida");
const QString Substituicao = QStringLiteral("Substituição Tributária");
const QString Isenta = QStringLiteral("Isenta");

using Linha = std::tuple<QString, QString, QString>; // key, TRIBUTACAO, BASECALCULO ("-" in PREVENDA)

// Products and pre-sale items of every sort: a zero rate on the full and
// the reduced base (to correct), a rate above zero, another taxation and a
// NULL rate (to keep).
class CorrecaoAliquotasTest : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        // Stands before the database is created, so that a server run without a server is skipped
        // before anything tries to reach one.
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        db_.emplace(GetParam());
        // The rate pairs are an unscaled value and its scale: 180000 with 4 decimals is a rate of
        // 18, while 0 is zero at either scale, so rows 1 and 2 must both be recognised.
        const struct {
            const char *codigo;
            QString tributacao;
            fb::Value aliquota;
        } linhas[] = {
            {"1", Integral, fb::Numeric{0, 0}},
            {"2", Reduzida, fb::Numeric{0, 4}},
            {"3", Integral, fb::Numeric{180000, 4}},
            {"4", Isenta, fb::Numeric{0, 0}},
            {"5", Reduzida, fb::Value()},
        };
        for (const auto &l : linhas) {
            db_->execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, TRIBUTACAO, ALIQUOTA, BASECALCULO) "
                                        "VALUES (?, ?, ?, 61.11)"),
                         {QString::fromLatin1(l.codigo), l.tributacao, l.aliquota});
            // The code doubles as the item number, so itens(), ordered by ITEM, lists the rows in
            // the same order as produtos(), ordered by CODIGO. One-digit codes sort alike as text
            // and as numbers.
            db_->execute(QStringLiteral("INSERT INTO PREVENDA (PREVENDA, ITEM, CODIGOPRODUTO, TRIBUTACAO, ALIQUOTA) "
                                        "VALUES (1, ?, ?, ?, ?)"),
                         {std::int64_t(QByteArray(l.codigo).toInt()), QString::fromLatin1(l.codigo), l.tributacao,
                          l.aliquota});
        }
    }

    std::vector<Linha> produtos() const
    {
        std::vector<Linha> lista;
        for (const fb::Row &r : db_->query(
                 QStringLiteral("SELECT CODIGO, TRIBUTACAO, BASECALCULO FROM PRODUTOS ORDER BY CODIGO")))
            lista.emplace_back(r.string(QStringLiteral("CODIGO")), r.string(QStringLiteral("TRIBUTACAO")),
                               r.money(QStringLiteral("BASECALCULO"))->toPlainText());
        return lista;
    }

    std::vector<Linha> itens() const
    {
        std::vector<Linha> lista;
        for (const fb::Row &r :
             db_->query(QStringLiteral("SELECT CODIGOPRODUTO, TRIBUTACAO FROM PREVENDA ORDER BY ITEM")))
            lista.emplace_back(r.string(QStringLiteral("CODIGOPRODUTO")), r.string(QStringLiteral("TRIBUTACAO")),
                               QStringLiteral("-"));
        return lista;
    }

    // The application user's connection, as the program has it.
    fb::Attachment conexao() const { return fb::Attachment::connect(db_->userParams()); }

    // Optional because the mode comes from the test parameter and the skip check has to run before
    // a database is built.
    std::optional<test::ShopDatabase> db_;
};

TEST_P(CorrecaoAliquotasTest, ZeroRatesOnTheFullOrReducedBaseBecomeTaxSubstitution)
{
    fb::Attachment c = conexao();
    CorrigeAliquotas(c);
    const QString base = QStringLiteral("61,11");
    // Only rows 1 and 2 lose their base of 61,11. Row 5 has the reduced base too, but its NULL
    // rate is not a zero rate, so it stays.
    EXPECT_EQ(produtos(), (std::vector<Linha>{{"1", Substituicao, "0"},
                                              {"2", Substituicao, "0"},
                                              {"3", Integral, base},
                                              {"4", Isenta, base},
                                              {"5", Reduzida, base}}));
    EXPECT_EQ(itens(), (std::vector<Linha>{{"1", Substituicao, "-"},
                                           {"2", Substituicao, "-"},
                                           {"3", Integral, "-"},
                                           {"4", Isenta, "-"},
                                           {"5", Reduzida, "-"}}));
}

TEST_P(CorrecaoAliquotasTest, ProductsThatCannotBeChangedLeaveThePreSaleItemsAsTheyWere)
{
    const std::vector<Linha> produtosAntes = produtos();
    const std::vector<Linha> itensAntes = itens();
    db_->executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE_PRODUTOS 'produtos bloqueados'"));
    // Fires on updates alone, so the rows inserted by SetUp are unaffected and the correction
    // fails exactly when it reaches the products.
    db_->executeImmediate(QStringLiteral("CREATE TRIGGER TRG_TESTE_PRODUTOS FOR PRODUTOS BEFORE UPDATE AS "
                                         "BEGIN EXCEPTION E_TESTE_PRODUTOS; END"));
    db_->executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_PRODUTOS TO TRIGGER TRG_TESTE_PRODUTOS"));
    fb::Attachment c = conexao();
    try {
        CorrigeAliquotas(c);
        FAIL() << "the correction should fail";
    } catch (const fb::FbError &erro) {
        EXPECT_TRUE(erro.text().contains(QStringLiteral("produtos bloqueados"))) << erro.text().toStdString();
    }
    EXPECT_EQ(produtos(), produtosAntes);
    EXPECT_EQ(itens(), itensAntes); // the first update went back with the second
}

// A checkout's sale holds a product's row (its stock) and commits while the
// correction waits for it: the correction loses its try and runs again whole.
TEST_P(CorrecaoAliquotasTest, ACorrectionThatLosesAProductToASaleRunsAgainAndLands)
{
    fb::Attachment c = conexao();
    fb::Attachment venda = db_->connectAdmin();
    fb::Attachment monitor = db_->connectAdmin();
    fb::Transaction vendaAberta(venda);
    venda.execute(vendaAberta, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 3 WHERE CODIGO = '2'"));
    // Has to be started before the correction, which blocks this thread on product 2 until the
    // sale commits. The monitor has its own connection because the other two are busy: one waits,
    // the other holds the row.
    std::future<bool> liberacao = test::commitWhenWaiting(monitor, test::attachmentId(c), vendaAberta);
    Wait::Instant pausas;
    EXPECT_NO_THROW(CorrigeAliquotas(c));
    ASSERT_TRUE(liberacao.get()) << "the correction was never seen waiting for the product";
    // One pause stands for one lost try followed by one that landed.
    EXPECT_EQ(pausas.pauses().size(), 1u);
    EXPECT_EQ(std::get<1>(produtos()[1]), Substituicao);
    EXPECT_EQ(std::get<1>(itens()[1]), Substituicao);
    // The sale's stock of 3 must survive the repeated correction.
    EXPECT_EQ(*db_->query(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE CODIGO = '2'")).front().quantity(
                  QStringLiteral("ESTOQUEATUAL")),
              Quantity::parse(u"3").value());
}

INSTANTIATE_TEST_SUITE_P(Modos, CorrecaoAliquotasTest, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

} // namespace
