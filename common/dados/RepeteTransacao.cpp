/*
 * Keeps, for each thread, whether a repeated routine is running and whether its current try is the
 * last, and judges from a failure and its duration whether another try follows. RepeteTransacao
 * holds a Tentativa around each try, passes a std::exception to apuraFalha and, once the Tentativa
 * has restored the earlier state, sleeps in pausaAntesDaTentativa.
 */
#include "common/dados/RepeteTransacao.h"

#include "common/fb/FbError.h"
#include "common/processo/Wait.h"

#include <QRandomGenerator>

#include <algorithm>

namespace dolvero::repeticao {

namespace {

struct Estado
{
    bool emCurso = false;
    bool ultima = false;
};

Estado &estado()
{
    thread_local Estado instancia;
    return instancia;
}

} // namespace

int pausaMaximaMs(int perdidas)
{
    // The clamp bounds the shift, so the int cannot overflow: the 3rd lost try gives 4 << 2 = 16,
    // the 7th 4 << 6 = 256, the cap.
    const int dobras = std::clamp(perdidas - 1, 0, 16);
    return std::min(PausaInicialMs << dobras, PausaMaximaMs);
}

int pausaMs(int perdidas)
{
    // bounded(n) draws 0 to n - 1, hence the 1 added.
    return 1 + int(QRandomGenerator::global()->bounded(quint32(pausaMaximaMs(perdidas))));
}

bool tentativaPerdida(const std::exception &falha, std::chrono::steady_clock::duration duracao,
                      const fb::TransactionOptions &opcoes)
{
    const auto *erro = dynamic_cast<const fb::FbError *>(&falha);
    if (erro && erro->isRowGoneUnderWrite())
        return true;
    if (!erro || !erro->isUpdateConflict() || !opcoes.wait)
        return false;
    if (opcoes.lockTimeoutSeconds <= 0)
        return true;
    return duracao < std::chrono::seconds(opcoes.lockTimeoutSeconds - 1);
}

bool outraTentativa()
{
    return estado().emCurso && !estado().ultima;
}

namespace detalhe {

Tentativa::Tentativa(bool ultima) : anterior_(estado().emCurso), ultimaAnterior_(estado().ultima)
{
    estado().emCurso = true;
    estado().ultima = ultima;
}

Tentativa::~Tentativa()
{
    estado().emCurso = anterior_;
    estado().ultima = ultimaAnterior_;
}

bool Tentativa::emCurso()
{
    return estado().emCurso;
}

void apuraFalha(const std::exception &falha, std::chrono::steady_clock::duration duracao,
                const fb::TransactionOptions &opcoes, bool ultima)
{
    // The bare throw passes on the exception being handled, so this must be called from inside a
    // catch block.
    if (ultima || !tentativaPerdida(falha, duracao, opcoes))
        throw;
}

void pausaAntesDaTentativa(int perdidas)
{
    Wait::sleep(pausaMs(perdidas));
}

} // namespace detalhe
} // namespace dolvero::repeticao
