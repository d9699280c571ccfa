// The repetition of a write lost to another writer: which failures are lost
// tries, how long a write is tried and how long it pauses between tries.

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
    for (int perdidas = 1; perdidas <= 10; ++perdidas)
        limites.push_back(repeticao::pausaMaximaMs(perdidas));
    EXPECT_EQ(limites, (std::vector<int>{4, 8, 16, 32, 64, 128, 256, 256, 256, 256}));

    for (int perdidas : {1, 4, 40}) {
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

// A routine on a bare transaction raises its failure itself. The retry's
// clock moves only with its pauses and with what a try says it took.
class Repeticao : public ::testing::Test
{
protected:
    int tentativas = 0;
    Wait::Simulated pausas;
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

// Sixteen terminals selling the same products: one write lost 21 tries in a
// row, each lost to a write that landed, in about a second. The bound is the
// time, so the burst passes and the write lands: even with the longest
// pauses its 22nd try begins within the time.
TEST_F(Repeticao, ABurstOfManyLostTriesWithinTheTimeDoesNotUseTheWriteUp)
{
    const bool gravado = RepeteTransacao([&] {
        pausas.advance(50ms);
        if (++tentativas <= 21)
            throw conflito();
        return true;
    });
    EXPECT_TRUE(gravado);
    EXPECT_EQ(tentativas, 22);
    EXPECT_EQ(pausas.pauses().size(), 21u);
}

// A write that loses every try is tried for the time, however long its tries
// take: the first try begun once the time has run out is the last, and its
// failure reaches the caller.
TEST_F(Repeticao, AWriteThatLosesEveryTryIsTriedForItsTimeAndTheLastFailureReachesTheCaller)
{
    for (const std::chrono::milliseconds duracao : {0ms, 70ms, 1500ms, 6000ms}) {
        SCOPED_TRACE(std::to_string(duracao.count()) + " ms a try");
        std::vector<std::chrono::milliseconds> inicios;
        const std::size_t pausasAntes = pausas.pauses().size();
        const std::chrono::milliseconds zero = pausas.elapsed();
        EXPECT_THROW(RepeteTransacao([&] {
                         inicios.push_back(pausas.elapsed() - zero);
                         pausas.advance(duracao);
                         throw conflito();
                     }),
                     fb::FbError);
        ASSERT_GE(inicios.size(), 2u);
        EXPECT_GE(inicios.back(), std::chrono::milliseconds(repeticao::PrazoMs));
        EXPECT_LT(inicios[inicios.size() - 2], std::chrono::milliseconds(repeticao::PrazoMs));
        EXPECT_EQ(pausas.pauses().size() - pausasAntes, inicios.size() - 1);
        for (std::size_t n = 1; n < inicios.size(); ++n) {
            EXPECT_GE(pausas.pauses()[pausasAntes + n - 1], 1);
            EXPECT_LE(pausas.pauses()[pausasAntes + n - 1], repeticao::pausaMaximaMs(int(n)));
        }
    }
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
