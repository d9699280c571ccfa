// The repetition of a write lost to another writer: which failures are lost
// tries, how many tries a write gets and how long it pauses between them.

#include "common/dados/RepeteTransacao.h"
#include "common/fb/FbError.h"
#include "common/processo/Wait.h"

#include <gtest/gtest.h>

#include <ibase.h>

#include <chrono>
#include <set>
#include <stdexcept>

using namespace dolvero;
using namespace std::chrono_literals;

namespace {

// The failure the server gives a write that waited for a row: the same for a
// holder that committed and for a wait that ran out.
fb::FbError conflito()
{
    return fb::FbError(QStringLiteral("deadlock\n-update conflicts with concurrent update"),
                       {isc_deadlock, isc_update_conflict, isc_concurrent_transaction});
}

TEST(TentativaPerdida, AConflictIsALostTryOnlyBeforeTheLockWaitCouldHaveRunOut)
{
    const fb::TransactionOptions dezSegundos = fb::TransactionOptions::readWrite();
    struct Caso
    {
        const char *oque;
        std::exception_ptr falha;
        std::chrono::milliseconds duracao;
        fb::TransactionOptions opcoes;
        bool perdida;
    };
    const Caso casos[] = {
        {"a conflict at once", std::make_exception_ptr(conflito()), 3ms, dezSegundos, true},
        {"a conflict after a long wait for a holder that committed", std::make_exception_ptr(conflito()), 8900ms,
         dezSegundos, true},
        {"a conflict once a ten-second wait may have run out", std::make_exception_ptr(conflito()), 9000ms, dezSegundos,
         false},
        {"a one-second wait may run out at once", std::make_exception_ptr(conflito()), 0ms,
         fb::TransactionOptions{false, true, 1}, false},
        {"a wait without a limit never runs out", std::make_exception_ptr(conflito()), 60000ms,
         fb::TransactionOptions{false, true, 0}, true},
        {"a transaction that does not wait meets a row held now", std::make_exception_ptr(conflito()), 0ms,
         fb::TransactionOptions{false, false, 0}, false},
        {"the server's own time-out",
         std::make_exception_ptr(fb::FbError(QStringLiteral("lock time-out on wait transaction"),
                                             {isc_lock_timeout, isc_deadlock, isc_update_conflict})),
         3ms, dezSegundos, false},
        {"a refusal of the procedure",
         std::make_exception_ptr(fb::FbError(QStringLiteral("exception 1"), {isc_except})), 3ms, dezSegundos, false},
        {"a failure that is not the database's", std::make_exception_ptr(std::runtime_error("disco cheio")), 3ms,
         dezSegundos, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.oque);
        try {
            std::rethrow_exception(caso.falha);
        } catch (const std::exception &falha) {
            EXPECT_EQ(repeticao::tentativaPerdida(falha, caso.duracao, caso.opcoes), caso.perdida);
        }
    }
}

// Several terminals selling one product at once: now and then the server
// finds no version left of the product's row that a sale's write had read,
// the others having committed over it. Nobody holds the row: the sale's
// transaction is run again, however long its statement ran and whatever
// its wait.
TEST(TentativaPerdida, ARowGoneUnderTheWriteIsALostTryWhateverTheWait)
{
    const fb::FbError semLinha(QStringLiteral("no current record for fetch operation\n"
                                              "-At procedure 'PROC_EXECVENDAVISTA' line: 125, col: 5"),
                               {isc_no_cur_rec});
    for (const auto &[duracao, opcoes] :
         {std::pair{std::chrono::milliseconds(3), fb::TransactionOptions::readWrite()},
          std::pair{std::chrono::milliseconds(9500), fb::TransactionOptions::readWrite()},
          std::pair{std::chrono::milliseconds(0), fb::TransactionOptions{false, false, 0}}}) {
        SCOPED_TRACE(std::to_string(duracao.count()) + " ms");
        EXPECT_TRUE(repeticao::tentativaPerdida(semLinha, duracao, opcoes));
    }
}

TEST(PausaEntreTentativas, RandomFromOneMillisecondUpToALimitThatDoublesAndStops)
{
    std::vector<int> limites;
    for (int perdidas = 1; perdidas <= 7; ++perdidas)
        limites.push_back(repeticao::pausaMaximaMs(perdidas));
    EXPECT_EQ(limites, (std::vector<int>{4, 8, 16, 32, 32, 32, 32}));

    for (int perdidas : {1, 4, repeticao::Tentativas - 1}) {
        std::set<int> sorteadas;
        for (int vez = 0; vez < 300; ++vez) {
            const int pausa = repeticao::pausaMs(perdidas);
            EXPECT_GE(pausa, 1);
            EXPECT_LE(pausa, repeticao::pausaMaximaMs(perdidas));
            sorteadas.insert(pausa);
        }
        EXPECT_GT(sorteadas.size(), 2u) << "the pauses after " << perdidas << " lost tries are not spread";
    }
}

// A routine on a bare transaction raises its failure itself.
class Repeticao : public ::testing::Test
{
protected:
    int tentativas = 0;
    Wait::Instant pausas;
};

TEST_F(Repeticao, ALostTryIsRunAgainAfterAPauseUntilOneLands)
{
    const int resultado = RepeteTransacao([&] {
        if (++tentativas <= 3)
            throw conflito();
        return 42;
    });
    EXPECT_EQ(resultado, 42);
    EXPECT_EQ(tentativas, 4);
    ASSERT_EQ(pausas.pauses().size(), 3u);
    for (std::size_t n = 1; n <= 3; ++n)
        EXPECT_LE(pausas.pauses()[n - 1], repeticao::pausaMaximaMs(int(n)));
}

TEST_F(Repeticao, AfterTheLastTryItsFailureReachesTheCaller)
{
    EXPECT_THROW(RepeteTransacao([&] {
                     ++tentativas;
                     throw conflito();
                 }),
                 fb::FbError);
    EXPECT_EQ(tentativas, repeticao::Tentativas);
    EXPECT_EQ(pausas.pauses().size(), std::size_t(repeticao::Tentativas - 1));
}

TEST_F(Repeticao, AnyOtherFailureAndAWaitRunOutReachTheCallerAtOnce)
{
    EXPECT_THROW(RepeteTransacao([&] {
                     ++tentativas;
                     throw fb::FbError(QStringLiteral("exception 1"), {isc_except});
                 }),
                 fb::FbError);
    EXPECT_THROW(RepeteTransacao(
                     [&] {
                         ++tentativas;
                         throw conflito();
                     },
                     fb::TransactionOptions{false, true, 1}),
                 fb::FbError);
    EXPECT_EQ(tentativas, 2);
    EXPECT_TRUE(pausas.pauses().empty());
}

TEST_F(Repeticao, ARepetitionInsideAnotherIsRepeatedWithTheOuterOne)
{
    int externas = 0;
    const bool gravado = RepeteTransacao([&] {
        ++externas;
        EXPECT_TRUE(repeticao::outraTentativa());
        return RepeteTransacao([&] {
            if (++tentativas == 1)
                throw conflito();
            return true;
        });
    });
    EXPECT_TRUE(gravado);
    EXPECT_EQ(externas, 2);
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(pausas.pauses().size(), 1u);
    EXPECT_FALSE(repeticao::outraTentativa());
}

} // namespace
