// The checkout's item path, as ENTER in the entry field runs it without the
// keys: the product look-up, the stock rule, the item procedure and its
// commit, and the grid's rows read again; beside it, the bare insert and
// commit of one row on the same connection, the round trip every write pays.
// A shop of 50,000 products (1,000 for the grid, to show that its reading
// does not grow with the catalogue), sales of 100 items on one terminal, on
// the embedded engine and (when DOLVERO_TEST_SERVER and
// DOLVERO_TEST_SYSDBA_PASSWORD are set) on the server. Each repetition is one
// item (or one insert, one grid reading, one step of the item path): the
// median and the 99th percentile are over the repetitions. The item path
// with its XML mirror (the terminal's items rewritten whole after each
// commit, as the sale screen does) beside the path without it, and the
// mirror of a sale of 100 items alone.
#include "bench/BancoDeBench.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "pos/dados/TDatacliente.h"
#include "pos/offline/ModoOffline.h"
#include "pos/venda/ItemNaVenda.h"
#include "pos/venda/RegistroItem.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>


#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

constexpr int Caixa = 1;
constexpr int ItensPorVenda = 100;
constexpr int Repeticoes = 300; // three sales of 100 items

// A shop database of `produtos` products, with the stock rule on, and the
// checkout's data module connected to it.
class Loja
{
public:
    Loja(int produtos, bool servidor) : banco_(servidor, QStringLiteral("bench_item")), produtos_(produtos)
    {
        {
            fb::Attachment admin = fb::Attachment::connect(banco_.params());
            fb::Transaction tra(admin);
            admin.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 5, BLOQUEIAESTOQUENEGATIVO = 'Y'"));
            admin.execute(tra, QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, DESCONTOMAXIMO) VALUES (1, 'GERAL', 10)"));
            fb::Statement produto = admin.prepare(
                tra, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGOAUXILIAR, PRODUTO, APRESENTACAO, UNIDADE, "
                                    "PRECOVENDA, ESTOQUEATUAL, SUBSECAO, TRIBUTACAO, ALIQUOTA) "
                                    "VALUES (?, ?, ?, '10 CPR', 'UN', ?, 1000000, 1, 'Isenta', 0)"));
            for (int i = 1; i <= produtos; ++i) {
                produto.bind({bench::codigoDeBarras(i), QStringLiteral("AUX%1").arg(i),
                              QStringLiteral("PRODUTO %1").arg(i), fb::Numeric{199 + 100 * (i % 50), 2}});
                produto.execute(tra);
            }
            admin.executeImmediate(tra, QStringLiteral("CREATE TABLE B (ID INTEGER NOT NULL PRIMARY KEY, "
                                                       "NOME VARCHAR(40), VALOR NUMERIC(15,2))"));
            tra.commit();
        }
        dm_ = std::make_unique<TDatacliente>(pasta_.path());
        dm_->ParametrosIBDolvero = banco_.params();
        dm_->Conecta();
        dm_->defineTerminal(Terminal::deNumero(Caixa));
        dm_->TBPadrao.abre();
        dm_->TBAuxVendas.parametro(QStringLiteral("CAIXA"), std::int64_t(Caixa));
        dm_->TBAuxVendas.abre();
        transacaoItem_ = std::make_unique<Transacao>(dm_->IBDolvero, QStringLiteral("IBTCadastraItem"),
                                                     fb::TransactionOptions::readWrite(), false);
        procItem_ = std::make_unique<Consulta>(dm_->IBDolvero, *transacaoItem_, QStringLiteral("ProcCadastraItem"),
                                               ComandoCadastraItem());
        itens_ = std::make_unique<RegistroItem>(*dm_, *procItem_);
        fb::Transaction prepara(dm_->IBDolvero);
        insercao_ = dm_->IBDolvero.prepare(prepara, QStringLiteral("INSERT INTO B (ID, NOME, VALOR) VALUES (?, ?, ?)"));
        prepara.commit();
    }

    ~Loja()
    {
        itens_.reset();
        procItem_.reset();
        transacaoItem_.reset();
        insercao_ = fb::Statement();
        dm_.reset();
    }

    // A new sale when the open one holds 100 items.
    void novaVendaSeCheia()
    {
        if (itensNaVenda_ >= ItensPorVenda)
            zeraVenda();
    }

    // One item of the open sale.
    RegistroItem::Resultado registraItem()
    {
        const QString produto = bench::codigoDeBarras(proximoProduto());
        VendaAtual venda;
        venda.caixa = Caixa;
        venda.item = itensNaVenda_ + 1;
        Money descontoItem = ItemNaVenda::Nenhum;
        const RegistroItem::Resultado resultado = itens_->registra({Quantity::fromRaw(1000), produto}, venda, descontoItem);
        ++itensNaVenda_;
        return resultado;
    }

    // A sale of 100 items on the terminal.
    void vendaCheia()
    {
        novaVendaSeCheia();
        while (itensNaVenda_ < ItensPorVenda)
            registraItem();
    }

    void leGrade() { dm_->TBAuxVendas.atualiza(); }
    // The steps of the item path alone, on products drawn as the items are.
    void localizaProduto() { itens_->VerificaProduto(bench::codigoDeBarras(proximoProduto())); }
    void confereEstoque() { itens_->recusaDeEstoque(bench::codigoDeBarras(proximoProduto()), Quantity::fromRaw(1000)); }
    void gravaItem()
    {
        ItemNaVenda item;
        item.codigoProduto = bench::codigoDeBarras(proximoProduto());
        item.quantidade = Quantity::fromRaw(1000);
        item.tipoVenda = 1;
        item.caixa = Caixa;
        item.item = ++itensNaVenda_;
        itens_->grava(item);
    }
    int linhasNaGrade() const { return dm_->TBAuxVendas.quantidade(); }
    // The item transaction's commit writes the mirror of the items, as on
    // the sale screen, while `liga` holds.
    void espelho(bool liga)
    {
        if (liga)
            transacaoItem_->AfterCommit = [this] { GravaEspelhoAposGravacao(*dm_, EspelhoVendas); };
        else
            transacaoItem_->AfterCommit = nullptr;
    }
    void gravaEspelho() { GravaEspelhoXML(*dm_, EspelhoVendas); }

    void insereLinha()
    {
        fb::Transaction tra(dm_->IBDolvero);
        insercao_.bind({++ultimoId_, QStringLiteral("Produto de teste"), fb::Numeric{1250, 2}});
        insercao_.execute(tra);
        tra.commit();
    }

private:
    int proximoProduto()
    {
        semente_ = semente_ * 1103515245u + 12345u;
        return int((semente_ >> 8) % unsigned(produtos_)) + 1;
    }

    void zeraVenda()
    {
        fb::Transaction tra(dm_->IBDolvero);
        dm_->IBDolvero.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_DELETAAUXILIAR(?)"), {std::int64_t(Caixa)});
        tra.commit();
        dm_->TBAuxVendas.atualiza();
        itensNaVenda_ = 0;
    }

    bench::BancoDeBench banco_;
    dolvero::test::ScratchDir pasta_;
    int produtos_;
    std::unique_ptr<TDatacliente> dm_;
    std::unique_ptr<Transacao> transacaoItem_;
    std::unique_ptr<Consulta> procItem_;
    std::unique_ptr<RegistroItem> itens_;
    fb::Statement insercao_;
    std::int64_t ultimoId_ = 0;
    int itensNaVenda_ = 0;
    unsigned semente_ = 20240510u;
};

// The shops of the run, made on first use and dropped at the end of main().
std::map<std::pair<int, bool>, std::unique_ptr<Loja>> &lojas()
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Loja>> mapa;
    return mapa;
}

Loja *loja(benchmark::State &state, int produtos, bool servidor)
{
    if (!bench::motorDisponivel(state, servidor))
        return nullptr;
    std::unique_ptr<Loja> &existente = lojas()[{produtos, servidor}];
    if (!existente)
        existente = std::make_unique<Loja>(produtos, servidor);
    return existente.get();
}

double percentil99(const std::vector<double> &tempos)
{
    if (tempos.empty())
        return 0;
    std::vector<double> ordenados = tempos;
    std::sort(ordenados.begin(), ordenados.end());
    const auto posicao = std::size_t(std::ceil(0.99 * double(ordenados.size()))) - 1;
    return ordenados[std::min(posicao, ordenados.size() - 1)];
}

void BM_InsereEConfirma(benchmark::State &state)
{
    Loja *l = loja(state, 50000, state.range(0) != 0);
    if (!l)
        return;
    for (auto _ : state)
        l->insereLinha();
}

void BM_RegistraItem(benchmark::State &state)
{
    Loja *l = loja(state, int(state.range(0)), state.range(1) != 0);
    if (!l)
        return;
    l->novaVendaSeCheia();
    for (auto _ : state) {
        if (l->registraItem().situacao != RegistroItem::Situacao::Registrado) {
            state.SkipWithError("the item was not registered");
            break;
        }
    }
}

// The item path with the mirror written after each item's commit: the file
// holds every item of the sale so far (1 to 100).
void BM_RegistraItemComEspelho(benchmark::State &state)
{
    Loja *l = loja(state, 50000, state.range(0) != 0);
    if (!l)
        return;
    l->novaVendaSeCheia();
    l->espelho(true);
    for (auto _ : state) {
        l->novaVendaSeCheia();
        if (l->registraItem().situacao != RegistroItem::Situacao::Registrado) {
            state.SkipWithError("the item was not registered");
            break;
        }
    }
    l->espelho(false);
}

// The mirror alone, of a sale of 100 items.
void BM_GravaEspelhoVenda(benchmark::State &state)
{
    Loja *l = loja(state, 50000, state.range(0) != 0);
    if (!l)
        return;
    l->vendaCheia();
    for (auto _ : state)
        l->gravaEspelho();
}

void BM_LeGradeDaVenda(benchmark::State &state)
{
    Loja *l = loja(state, int(state.range(0)), state.range(1) != 0);
    if (!l)
        return;
    l->vendaCheia();
    for (auto _ : state)
        l->leGrade();
    state.counters["linhas"] = l->linhasNaGrade();
}

// The steps of the item path, to see where its time goes.
void BM_LocalizaProduto(benchmark::State &state)
{
    if (Loja *l = loja(state, 50000, state.range(0) != 0))
        for (auto _ : state)
            l->localizaProduto();
}

void BM_RegraDeEstoque(benchmark::State &state)
{
    if (Loja *l = loja(state, 50000, state.range(0) != 0))
        for (auto _ : state)
            l->confereEstoque();
}

void BM_GravaItem(benchmark::State &state)
{
    Loja *l = loja(state, 50000, state.range(0) != 0);
    if (!l)
        return;
    l->novaVendaSeCheia();
    for (auto _ : state)
        l->gravaItem();
}

void porItem(benchmark::internal::Benchmark *b)
{
    b->Iterations(1)
        ->Repetitions(Repeticoes)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("p99", percentil99)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_InsereEConfirma)->ArgName("servidor")->Arg(0)->Arg(1)->Apply(porItem);
BENCHMARK(BM_RegistraItem)->ArgNames({"produtos", "servidor"})->Args({50000, 0})->Args({50000, 1})->Apply(porItem);
BENCHMARK(BM_RegistraItemComEspelho)->ArgName("servidor")->Arg(0)->Arg(1)->Apply(porItem);
BENCHMARK(BM_GravaEspelhoVenda)->ArgName("servidor")->Arg(0)->Arg(1)->Apply(porItem);
BENCHMARK(BM_LocalizaProduto)->ArgName("servidor")->Arg(0)->Arg(1)->Apply(porItem);
BENCHMARK(BM_RegraDeEstoque)->ArgName("servidor")->Arg(0)->Arg(1)->Apply(porItem);
BENCHMARK(BM_GravaItem)->ArgName("servidor")->Arg(0)->Arg(1)->Apply(porItem);
BENCHMARK(BM_LeGradeDaVenda)
    ->ArgNames({"produtos", "servidor"})
    ->Args({1000, 0})
    ->Args({50000, 0})
    ->Args({1000, 1})
    ->Args({50000, 1})
    ->Apply(porItem);

} // namespace

int main(int argc, char **argv)
{
    return dolvero::bench::executa(argc, argv, [] { lojas().clear(); });
}
