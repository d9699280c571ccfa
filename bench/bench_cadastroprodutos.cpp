// The product register (TCadProduto) over a shop of 50,000 products with an
// empty search, on the embedded engine (and on the server when
// DOLVERO_TEST_SERVER and DOLVERO_TEST_SYSDBA_PASSWORD are set):
//  Abre:  the register made and shown (its search read, the first rows in the grid);
//  Novo:  Novo on a register just opened;
//  Grava: Grava of a new product whose fields are filled (Novo not timed).
// Each repetition starts from a register just opened and closes it after;
// only the step named is timed. Novo should stay within twice the opening:
// it must not read the rest of the search.
#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/dados/TDatacliente.h"
#include "bench/BancoDeBench.h"
#include "common/janelas/DialogHost.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

constexpr int Produtos = 50000;

class Loja
{
public:
    explicit Loja(bool servidor) : banco_(servidor, QStringLiteral("bench_cadastro"))
    {
        bench::cadastraProdutos(banco_.params(), Produtos);
        dm_ = std::make_unique<TDatacliente>(pasta_.path());
        dm_->ParametrosIBDolvero = banco_.params();
        dm_->Conecta();
    }

    ~Loja() { dm_.reset(); }

    std::unique_ptr<TCadProduto> abre()
    {
        auto form = std::make_unique<TCadProduto>(*dm_);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }

    void fecha(std::unique_ptr<TCadProduto> form)
    {
        form->close();
        form.reset();
        QCoreApplication::processEvents();
    }

    // A new product that the register may save, its code never used before.
    void preenche(TCadProduto &form)
    {
        Consulta &produtos = form.consulta();
        produtos.setCampo(QStringLiteral("CODIGO"), bench::codigoDeBarras(Produtos + ++novos_));
        produtos.setCampo(QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO NOVO %1").arg(novos_));
        produtos.setCampo(QStringLiteral("UNIDADE"), QStringLiteral("UN"));
        produtos.setCampo(QStringLiteral("PRECOVENDA"), fb::Numeric{1000, 2});
        produtos.setCampo(QStringLiteral("TRIBUTACAO"), QStringLiteral("Isenta"));
    }

private:
    bench::BancoDeBench banco_;
    dolvero::test::ScratchDir pasta_;
    std::unique_ptr<TDatacliente> dm_;
    int novos_ = 0;
};

// A message box would stop the run: each one is answered and counted.
class Mensagens
{
public:
    Mensagens()
        : respostas_([this](const MessageRequest &pedido) {
            ++quantas;
            return pedido.buttons.front();
        })
    {
    }
    int quantas = 0;

private:
    DialogHost::ScopedAnswers respostas_;
};

// Each repetition: a register just opened, `antes` on it (not timed), the
// step timed, then the row left pending cancelled and the register closed;
// `linhas_lidas`: the rows of the search read after the step.
template <class Antes, class Passo>
void mede(benchmark::State &state, Antes antes, Passo passo)
{
    Loja *l = bench::Lojas<Loja>::da(state, state.range(0) != 0);
    if (!l)
        return;
    Mensagens mensagens;
    int linhas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TCadProduto> form = l->abre();
        antes(*l, *form);
        state.ResumeTiming();
        passo(*form);
        state.PauseTiming();
        linhas = form->consulta().lidas();
        form->Cancela();
        l->fecha(std::move(form));
        state.ResumeTiming();
    }
    state.counters["linhas_lidas"] = linhas;
    if (mensagens.quantas > 0)
        state.SkipWithError("the register showed a message");
}

void BM_Abre(benchmark::State &state)
{
    Loja *l = bench::Lojas<Loja>::da(state, state.range(0) != 0);
    if (!l)
        return;
    Mensagens mensagens;
    for (auto _ : state) {
        std::unique_ptr<TCadProduto> form = l->abre();
        state.PauseTiming();
        l->fecha(std::move(form));
        state.ResumeTiming();
    }
    if (mensagens.quantas > 0)
        state.SkipWithError("the register showed a message");
}

void BM_Novo(benchmark::State &state)
{
    mede(state, [](Loja &, TCadProduto &) {}, [](TCadProduto &form) { form.Novo(); });
}

void BM_Grava(benchmark::State &state)
{
    mede(
        state,
        [](Loja &l, TCadProduto &form) {
            form.Novo();
            l.preenche(form);
        },
        [&state](TCadProduto &form) {
            if (!form.Grava())
                state.SkipWithError("the product was not saved");
        });
}

BENCHMARK(BM_Abre)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Novo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Grava)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return dolvero::bench::executa(argc, argv, bench::Lojas<Loja>::limpa);
}
