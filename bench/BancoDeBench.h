#pragma once

// What the benchmark programs share: their shop databases, the bar codes of
// their products and their main().

#include "common/fb/Attachment.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace dolvero {
class FormularioRelatorio;
}

namespace dolvero::bench {

// A product code of the benchmarks' shops: "789" and the number in ten digits.
QString codigoDeBarras(int numero);

// The name of product `numero`, as a drugstore has them: one of 40
// substances, a strength, a form and the number ("PARACETAMOL 500MG CPR 28").
QString nomeDeProduto(int numero);

// Products 1 to `quantidade`, untaxed, each with its bar code, an auxiliary
// code "AUX<n>", its name, a price and some stock.
void cadastraProdutos(const fb::ConnectParams &params, int quantidade);

// The indexes `indices` made inactive (`ativos` false), so that a bulk load
// goes in without them, or active again, rebuilt once over the rows.
void ativaIndices(fb::Attachment &banco, const QStringList &indices, bool ativos);

// "&Imprimir" pressed on a report form as its options stand, the messages
// answered with their first button: whether the preview was shown, the
// seconds from the press until it was (its first page ready) and its pages.
struct PreviaMedida
{
    bool mostrada = false;
    double segundos = 0;
    int paginas = 0;
};
PreviaMedida imprimeAtePrevia(FormularioRelatorio &form);

// False, with the benchmark skipped and the reason given, when it is asked
// to run on the server and no test server was set.
bool motorDisponivel(benchmark::State &state, bool servidor);

// A new shop database made by the installation's scripts, on the embedded
// engine or on the test server; dropped with the object, so it is declared
// before whatever stays connected to it.
class BancoDeBench
{
public:
    BancoDeBench(bool servidor, const QString &prefixo);
    ~BancoDeBench();
    BancoDeBench(const BancoDeBench &) = delete;
    BancoDeBench &operator=(const BancoDeBench &) = delete;

    const fb::ConnectParams &params() const { return params_; }

private:
    fb::ConnectParams params_;
};

// The shops of a benchmark program, one per engine, each made on first use
// (Loja(bool servidor)) and kept for the whole run; limpa() drops them (at
// the end of main(), while the application still lives).
template <class Loja>
class Lojas
{
public:
    // The shop of the engine; null, with the benchmark skipped, when the
    // server is asked for and there is none.
    static Loja *da(benchmark::State &state, bool servidor)
    {
        if (!motorDisponivel(state, servidor))
            return nullptr;
        std::unique_ptr<Loja> &existente = mapa()[servidor];
        if (!existente)
            existente = std::make_unique<Loja>(servidor);
        return existente.get();
    }

    static void limpa() { mapa().clear(); }

private:
    static std::map<bool, std::unique_ptr<Loja>> &mapa()
    {
        static std::map<bool, std::unique_ptr<Loja>> lojas;
        return lojas;
    }
};

// Times a path of the programs against the same work done bare, each
// iteration: `prepara` sets the shop up, `caminho` runs the path (false: it
// did not do all its work, and the benchmark stops with `erro`), `prepara`
// again, then `direto`. The iteration's time is the path's; the counters give
// the `itens` each does a second (named `nomeCaminho` and `nomeDireto`) and
// the ratio of the bare time to the path's.
template <class Prepara, class Caminho, class Direto>
void comparaComDireto(benchmark::State &state, double itens, const char *nomeCaminho, const char *nomeDireto,
                      const char *erro, Prepara prepara, Caminho caminho, Direto direto)
{
    using Relogio = std::chrono::steady_clock;
    double tempoCaminho = 0;
    double tempoDireto = 0;
    for (auto _ : state) {
        prepara();
        const auto t0 = Relogio::now();
        const bool ok = caminho();
        const auto t1 = Relogio::now();
        if (!ok) {
            state.SkipWithError(erro);
            break;
        }
        prepara();
        const auto t2 = Relogio::now();
        direto();
        const auto t3 = Relogio::now();
        const double segundos = std::chrono::duration<double>(t1 - t0).count();
        tempoCaminho += segundos;
        tempoDireto += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(segundos);
    }
    if (tempoCaminho > 0 && tempoDireto > 0) {
        const double n = double(state.iterations()) * itens;
        state.counters[nomeCaminho] = n / tempoCaminho;
        state.counters[nomeDireto] = n / tempoDireto;
        state.counters["razao"] = tempoDireto / tempoCaminho;
    }
}

// A benchmark program's main(): the widgets offscreen unless a platform was
// chosen, the benchmarks the command line selects, then `aoFim` (the shops
// kept for the whole run dropped) while the application still lives.
int executa(int argc, char **argv, const std::function<void()> &aoFim = {});

} // namespace dolvero::bench
