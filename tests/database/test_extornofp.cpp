// PROC_EXTORNOFP: a Farmácia Popular reversal of one item recorded once,
// never beyond what was sold, also when two computers record one item at
// the same time.

#include "common/dados/RepeteTransacao.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <future>

using namespace dolvero;
using namespace dolvero::fb;
using dolvero::test::countOf;
using dolvero::test::DbMode;
using dolvero::test::decimalText;
using dolvero::test::queryAlone;
using dolvero::test::refusal;
using dolvero::test::runAlone;

namespace {

const QString kExtorno = QStringLiteral("EXECUTE PROCEDURE PROC_EXTORNOFP(?, ?, ?, ?, ?, ?, ?)");

// The quantity comes in ten-thousandths: 15000 with scale 4 is 1.5000 packages.
Value pacotes(std::int64_t decimosMilesimos)
{
    return Numeric{decimosMilesimos, 4};
}

// Item 7 of sale 1: 5 packages sold, 2 reversed, 3 typed to be reversed.
void cadastraItem(const test::ShopDatabase &db)
{
    db.execute(QStringLiteral("INSERT INTO VENDASFARMACIAPOPULAR (CODIGOVENDA, DATA, AUTORIZACAO) VALUES (1, CURRENT_DATE, 'A1')"));
    // With 5 sold and 2 already reversed, 3 packages are left. The quantities in the tests below
    // are chosen around that limit.
    db.execute(QStringLiteral("INSERT INTO ITENSVENDAFARMACIAPOPULAR (SEQUENCIAL, CODIGOVENDA, CODIGOPRODUTO, PRODUTO,"
                              " QUANTIDADE, QUANTIDADEEXTORNADA, QUANTIDADEEMBALAGEM, QUANTIDADEAEXTORNAR)"
                              " VALUES (7, 1, '789', 'REMEDIO', 5, 2, 30, 3)"));
}

// Parameters in the order the procedure takes them. Only the quantity reversed, the product code
// and the item vary between tests; the null before the name is the operator's code, which the
// first test expects to find null in the recorded row.
std::vector<Value> extorno(Value quantidade, const char *codigo = "789", std::int64_t item = 7)
{
    return {item, QString::fromLatin1(codigo), pacotes(30000), quantidade, QStringLiteral("A1"), Value{},
            QStringLiteral("MARIA")};
}

// Gives "reversed / still to be reversed" as one text, with NULL spelled out, so a single
// comparison checks both columns of item 7.
std::string extornado(Attachment &att)
{
    const auto linhas = queryAlone(att, QStringLiteral("SELECT QUANTIDADEEXTORNADA, QUANTIDADEAEXTORNAR"
                                                       " FROM ITENSVENDAFARMACIAPOPULAR WHERE SEQUENCIAL = 7"));
    return decimalText(linhas.front().numeric(QStringLiteral("QUANTIDADEEXTORNADA"))) + " / "
         + decimalText(linhas.front().numeric(QStringLiteral("QUANTIDADEAEXTORNAR")));
}

TEST(ProcExtornoFP, RecordsThePackagesOnTheItemAndARowDatedNowWithTheOperator)
{
    test::ShopDatabase db;
    cadastraItem(db);
    Attachment att = Attachment::connect(db.userParams());

    // Two identical calls are both accepted, since 2 + 1.5 + 1.5 reaches exactly the 5 sold. An
    // equal quantity is not taken for a repeat, and the limit itself is allowed.
    runAlone(att, kExtorno, extorno(pacotes(15000)));
    runAlone(att, kExtorno, extorno(pacotes(15000)));

    // Every package left is reversed; nothing more is to be reversed.
    EXPECT_EQ(extornado(att), "5.0000 / NULL");
    // The date to compare with comes from the same query, so the server's clock is used on both
    // sides and not the test machine's.
    const auto linhas = queryAlone(att, QStringLiteral("SELECT E.*, CURRENT_DATE AS HOJE FROM EXTORNOFP E ORDER BY SEQUENCIAL"));
    ASSERT_EQ(linhas.size(), 2u);
    for (const Row &linha : linhas) {
        EXPECT_EQ(linha.integer(QStringLiteral("SEQUENCIALVENDA")), 7);
        EXPECT_EQ(decimalText(linha.numeric(QStringLiteral("QUANTIDADEEXTORNADA"))), "1.5000");
        EXPECT_EQ(linha.string(QStringLiteral("AUTORIZACAOEXTORNO")), QStringLiteral("A1"));
        EXPECT_TRUE(linha.isNull(QStringLiteral("CODIGOOPERADOR")));
        EXPECT_EQ(linha.string(QStringLiteral("OPERADOR")), QStringLiteral("MARIA"));
        EXPECT_EQ(linha.date(QStringLiteral("DATA")), linha.date(QStringLiteral("HOJE")));
        EXPECT_FALSE(linha.isNull(QStringLiteral("HORA")));
    }
}

TEST(ProcExtornoFP, WhatCannotBeRecordedIsRefusedWithItsReasonAndWritesNothing)
{
    struct Caso
    {
        const char *nome;
        std::vector<Value> parametros;
        const char *mensagem;
    };
    // 30001 is the smallest step over the limit: 2 + 3.0001 = 5.0001, above 5. Zero, negative and
    // null share one message; the last two cases have a valid quantity, so only the product or the
    // item can be the reason.
    const std::vector<Caso> casos = {
        {"além do vendido", extorno(pacotes(30001)), "Quantidade a extornar excede a quantidade vendida!!!"},
        {"zero", extorno(pacotes(0)), "A quantidade extornada deve ser maior que zero!!!"},
        {"negativa", extorno(pacotes(-10000)), "A quantidade extornada deve ser maior que zero!!!"},
        {"nula", extorno(Value{}), "A quantidade extornada deve ser maior que zero!!!"},
        {"outro medicamento", extorno(pacotes(10000), "790"), "O item 7 da venda não é do medicamento 790!!!"},
        {"item que não existe", extorno(pacotes(10000), "789", 8), "O item 8 da venda não está cadastrado!!!"},
    };
    test::ShopDatabase db;
    cadastraItem(db);
    Attachment att = Attachment::connect(db.userParams());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Whatever the procedure did before refusing goes with the call,
        // even when the caller commits.
        Transaction tra(att);
        // The error is caught here and returned as text, which leaves the transaction open for the
        // commit that follows.
        const QString erro = refusal([&] { att.execute(tra, kExtorno, c.parametros); });
        tra.commit();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << erro.toStdString();
        // The exception's name shows that the procedure itself refused, and not some other
        // database error.
        EXPECT_TRUE(erro.contains(QStringLiteral("E_EXTORNOFP"))) << erro.toStdString();
        // The cases share one database, so this also confirms that the next one starts from the
        // same 2 reversed and 3 to reverse.
        EXPECT_EQ(extornado(att), "2.0000 / 3.0000");
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM EXTORNOFP")), 0);
    }
}

class ProcExtornoFPConcorrente : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override { DOLVERO_SKIP_WITHOUT_SERVER(GetParam()); }
};

// Two computers record 2 of the 3 packages left of one item at once: the
// second waits for the first, runs again on what it committed (as the window
// does, RepeteTransacao) and is refused; the item is reversed once.
TEST_P(ProcExtornoFPConcorrente, ASecondReversalOfTheItemWaitsAndIsRefusedBeyondWhatWasSold)
{
    test::ShopDatabase db(GetParam());
    cadastraItem(db);
    Attachment primeira = Attachment::connect(db.userParams());
    Attachment segunda = Attachment::connect(db.userParams());
    Attachment monitor = db.connectAdmin();
    // Read before the other thread starts, because from then on that thread is using this
    // attachment.
    const std::int64_t segundaId = test::attachmentId(segunda);

    const TransactionOptions gravacao{false, true, 10};
    Transaction primeiraTra(primeira, gravacao);
    // Left uncommitted on purpose: the item now stands at 2 + 2 = 4 inside this transaction only,
    // and the second call has to wait for its outcome.
    primeira.execute(primeiraTra, kExtorno, extorno(pacotes(20000)));

    // Runs on its own thread because the call blocks until the first transaction ends, and that
    // happens further down in this one.
    auto outra = std::async(std::launch::async, [&] {
        return refusal([&] {
            RepeteTransacao(
                [&] {
                    // Created inside the repeated function, so each attempt has a new transaction
                    // and can see what the first one committed.
                    Transaction tra(segunda, gravacao);
                    segunda.execute(tra, kExtorno, extorno(pacotes(20000)));
                    tra.commit();
                },
                gravacao);
        });
    });
    // The third attachment watches for the second's statement, as the other two are busy. The
    // zero-second wait only polls, ending the watch early if the thread has already finished.
    const bool esperando = test::awaitStatementRunning(monitor, segundaId, QStringLiteral("PROC_EXTORNOFP"), [&] {
        return outra.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // A failure here doesn't leave the test, so the commit below still runs and releases the
    // waiting thread.
    EXPECT_TRUE(esperando) << "the second reversal was never seen waiting";
    // Must come after the wait was seen; committed earlier, the two calls would merely run one
    // after the other.
    primeiraTra.commit();
    ASSERT_EQ(outra.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const QString erro = outra.get();
    EXPECT_TRUE(erro.contains(QStringLiteral("Quantidade a extornar excede a quantidade vendida!!!"))) << erro.toStdString();

    // 2 + 2 = 4, and a second reversal would have made 6 of 5. The quantity to be reversed is
    // cleared even though one package is left.
    EXPECT_EQ(extornado(primeira), "4.0000 / NULL");
    EXPECT_EQ(countOf(primeira, QStringLiteral("SELECT COUNT(*) FROM EXTORNOFP")), 1);
}

INSTANTIATE_TEST_SUITE_P(Motores, ProcExtornoFPConcorrente, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const ::testing::TestParamInfo<DbMode> &info) {
                             return info.param == DbMode::Embedded ? "Embutido" : "Servidor";
                         });

} // namespace
