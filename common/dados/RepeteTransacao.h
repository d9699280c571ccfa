#pragma once

#include "common/fb/Transaction.h"
#include "common/processo/Clock.h"

#include <chrono>
#include <exception>
#include <type_traits>

namespace dolvero {

// A write that loses to another writer is run again, whole, by its caller.
//
// A procedure that writes several rows (a sale, a stock movement) waits for a
// row another transaction holds; when that transaction commits, the write
// fails with an update conflict. The procedure does not repeat its work
// itself (what a try wrote before the conflict would stay in the transaction
// and be written again): the call fails, the caller rolls back, so nothing of
// the try is left, and runs its whole transaction again from a new one, which
// reads what the other transaction committed.
//
// RepeteTransacao runs such a routine (begin the transaction, write, check,
// commit) and, when a try is lost, pauses a few random milliseconds and runs
// it again, for as long as the write has time left: a try begun PrazoMs
// after the first one is the last, and its failure is the routine's own,
// shown as always. The bound is a time, not a count: a burst of terminals
// selling the same products may take many tries in a row from one write,
// each lost to a write that landed, and what lets it through is time for the
// burst to pass. A conflict that outlasted the transaction's lock wait is no
// lost try: the row is held by a transaction that goes on, and the failure
// reaches the operator at once; nor is any other failure (a lost
// connection, a refusal), which is never tried again.
//
//     const std::optional<Venda> venda = RepeteTransacao([&] { return grava(dados); });
//
// with grava ending in ModuloDados::FinalizarTransacao, which, on a lost try
// with another one left, rolls back and raises TentativaPerdida instead of
// showing the failure, so the operator sees no message of a try that is run
// again. A routine on a bare fb::Transaction raises the fb::FbError itself.
// The routine runs several times: it holds the whole transaction and nothing
// the operator sees (no question, no message before its end). A routine run
// inside another's RepeteTransacao is repeated with the outer one. Its time
// is read on Clock::steady and its pauses made with Wait::sleep, which a
// test replaces (Wait::Simulated).
namespace repeticao {

// How long a write is tried: a try begun this long after the first one is
// the last.
inline constexpr int PrazoMs = 5000;
// The pause after the n-th lost try is drawn between 1 millisecond and
// PausaInicialMs x 2^(n-1), at most PausaMaximaMs: spread, so that the
// writers that lost to the same one do not meet again, short at first and
// long enough later for a burst of writers to pass.
inline constexpr int PausaInicialMs = 4;
inline constexpr int PausaMaximaMs = 256;

// The longest pause after the n-th lost try.
int pausaMaximaMs(int perdidas);
// The pause after the n-th lost try (random, 1..pausaMaximaMs).
int pausaMs(int perdidas);

// Whether the failure is a lost try of a transaction with these options: an
// update conflict or deadlock (fb::FbError::isUpdateConflict) that came
// before the lock wait could have run out. The server counts the wait in
// whole seconds, so a wait of N seconds ends between N - 1 and N seconds
// after it began: a conflict after the statement ran N - 1 seconds or more
// is taken as the wait run out. A transaction that does not wait never
// loses a try (its conflict is a row held now); one that waits without a
// limit always does. A row gone under the write (fb::FbError::
// isRowGoneUnderWrite), which the server gives now and then to one of
// several terminals selling the same product at once, is a lost try
// whatever the wait: no transaction holds the row.
bool tentativaPerdida(const std::exception &falha, std::chrono::steady_clock::duration duracao,
                      const fb::TransactionOptions &opcoes);

// True inside RepeteTransacao while another try is left: a lost try is then
// rolled back and raised as TentativaPerdida instead of being shown.
bool outraTentativa();

namespace detalhe {

// The try in progress on this thread.
class Tentativa
{
public:
    explicit Tentativa(bool ultima);
    ~Tentativa();
    Tentativa(const Tentativa &) = delete;
    Tentativa &operator=(const Tentativa &) = delete;

    static bool emCurso();

private:
    bool anterior_;
    bool ultimaAnterior_;
};

// Rethrows the failure unless it is a lost try after which another is left.
void apuraFalha(const std::exception &falha, std::chrono::steady_clock::duration duracao,
                const fb::TransactionOptions &opcoes, bool ultima);
// Waits before the try that follows the n-th lost one (Wait::sleep).
void pausaAntesDaTentativa(int perdidas);

} // namespace detalhe
} // namespace repeticao

// Raised by ModuloDados::FinalizarTransacao for a lost try, once it has
// rolled the transaction back, when RepeteTransacao will run another try. It
// is no std::exception, so that no handler meant for failures takes it.
struct TentativaPerdida
{
};

// Runs `rotina` and runs it again after each lost try (see above); returns
// what its last try returned. `opcoes` are those of the transaction of a
// routine that raises its fb::FbError itself; FinalizarTransacao knows its
// own.
template <class Rotina>
std::invoke_result_t<Rotina &> RepeteTransacao(Rotina &&rotina,
                                               const fb::TransactionOptions &opcoes = fb::TransactionOptions::readWrite())
{
    using namespace repeticao;
    if (detalhe::Tentativa::emCurso())
        return rotina();
    const auto primeira = Clock::steady();
    for (int tentativa = 1;; ++tentativa) {
        {
            const auto inicio = Clock::steady();
            const bool ultima = inicio - primeira >= std::chrono::milliseconds(PrazoMs);
            detalhe::Tentativa emCurso(ultima);
            try {
                return rotina();
            } catch (const TentativaPerdida &) {
                // Rolled back by FinalizarTransacao.
            } catch (const std::exception &falha) {
                detalhe::apuraFalha(falha, Clock::steady() - inicio, opcoes, ultima);
            }
        }
        detalhe::pausaAntesDaTentativa(tentativa);
    }
}

} // namespace dolvero
