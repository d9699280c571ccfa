// The product register's search as the user types, over a shop of 50,000
// products, on the embedded engine (and on the server when
// DOLVERO_TEST_SERVER and DOLVERO_TEST_SYSDBA_PASSWORD are set). Each
// repetition is the whole text typed, key by key; at each key TBProdutos gets the search text with the
// register's WHERE lines (FiltraProdutos), is opened, and the grid's model
// gives the cells of its first 25 rows, as a grid does when it shows them:
// the time until the first rows are shown. Beside it, in the same run, the
// bare statement of the same text and parameter prepared once, its cursor
// opened and the rows the dataset read (its first batch) fetched by the
// client library without the dataset; the same bare statement with every row
// it finds fetched; and a bare reading of the whole table for scale.
//  Codigo:   typing a bar code, 13 keystrokes ("7", "78", ... the whole code).
//  Inicio:   typing a name, "STARTING WITH" (PADRAO.ENTERPARAPESQUISAR 'N').
//  Contendo: typing a part of a name, "CONTAINING" ('Y').
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/catalogo/FiltroProdutos.h"
#include "backoffice/dados/TDatacliente.h"
#include "bench/BancoDeBench.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>


#include <map>
#include <memory>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

constexpr int Produtos = 50000;
constexpr int LinhasVisiveis = 25;

enum Tipo { Codigo, Inicio, Contendo };

// What the user types, one keystroke at a time.
QStringList teclas(Tipo tipo)
{
    const QString texto = tipo == Codigo   ? bench::codigoDeBarras(31415)
                          : tipo == Inicio ? QStringLiteral("PARACETAMOL 500")
                                           : QStringLiteral("CETAMOL 500");
    QStringList lista;
    for (int n = 1; n <= texto.size(); ++n)
        lista << texto.left(n);
    return lista;
}

class Loja
{
public:
    explicit Loja(bool servidor) : banco_(servidor, QStringLiteral("bench_pesquisa"))
    {
        bench::cadastraProdutos(banco_.params(), Produtos);
        dm_ = std::make_unique<TDatacliente>(pasta_.path());
        dm_->ParametrosIBDolvero = banco_.params();
        dm_->Conecta();
        produtos_ = &dm_->cria(consultas::TBProdutos, *dm_);
        modelo_ = std::make_unique<ModeloConsulta>(*produtos_,
                                                   std::vector<ColunaGrade>{{QStringLiteral("CODIGO")},
                                                                            {QStringLiteral("PRODUTO")},
                                                                            {QStringLiteral("PRECOVENDA")},
                                                                            {QStringLiteral("ESTOQUEATUAL")}});
    }

    ~Loja()
    {
        modelo_.reset();
        dm_.reset();
    }

    void modoPesquisa(Tipo tipo)
    {
        fb::Transaction tra(dm_->IBDolvero);
        dm_->IBDolvero.execute(tra, QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = ?"),
                               {QString::fromLatin1(tipo == Contendo ? "Y" : "N")});
        tra.commit();
        // The lines as the register has them for this mode, prepared once.
        FiltraProdutos(*dm_, *produtos_, {}, QStringLiteral("\x01"));
        fb::Transaction prepara(dm_->IBDolvero, fb::TransactionOptions::reading());
        crua_ = dm_->IBDolvero.prepare(prepara, produtos_->sql());
        prepara.commit();
    }

    // One keystroke in the register: the dataset opened on the text and the
    // grid's first rows drawn. Returns the rows the dataset read.
    int teclaNaGrade(const QString &texto)
    {
        produtos_->parametro(QStringLiteral("PRODUTO"), texto);
        produtos_->abre();
        const int visiveis = std::min(LinhasVisiveis, modelo_->rowCount());
        for (int linha = 0; linha < visiveis; ++linha)
            for (int coluna = 0; coluna < modelo_->columnCount(); ++coluna)
                benchmark::DoNotOptimize(modelo_->data(modelo_->index(linha, coluna)));
        return produtos_->lidas();
    }

    // The same statement and text, bare: the rows the dataset reads when it
    // opens.
    int teclaCrua(const QString &texto)
    {
        fb::Transaction tra(dm_->IBDolvero, fb::TransactionOptions::reading());
        crua_.set(QStringLiteral("PRODUTO"), texto);
        int linhas = 0;
        {
            fb::Statement::Cursor cursor = crua_.openCursor(tra);
            while (linhas < Consulta::LinhasPorLote && cursor.fetch())
                ++linhas;
        }
        tra.commit();
        return linhas;
    }

    // The same, every row the text finds.
    int teclaCruaCompleta(const QString &texto)
    {
        fb::Transaction tra(dm_->IBDolvero, fb::TransactionOptions::reading());
        crua_.set(QStringLiteral("PRODUTO"), texto);
        const int linhas = int(crua_.fetchAll(tra).size());
        tra.commit();
        return linhas;
    }

    int tabelaInteira()
    {
        fb::Transaction tra(dm_->IBDolvero, fb::TransactionOptions::reading());
        const int linhas = int(dm_->IBDolvero.query(tra, QStringLiteral("SELECT P.CODIGO, P.PRODUTO, P.PRECOVENDA,"
                                                                         " P.ESTOQUEATUAL FROM PRODUTOS P"))
                                   .size());
        tra.commit();
        return linhas;
    }

private:
    bench::BancoDeBench banco_;
    dolvero::test::ScratchDir pasta_;
    std::unique_ptr<TDatacliente> dm_;
    Consulta *produtos_ = nullptr; // the register's, owned by the module
    std::unique_ptr<ModeloConsulta> modelo_;
    fb::Statement crua_;
};

Loja *loja(benchmark::State &state, bool servidor)
{
    return bench::Lojas<Loja>::da(state, servidor);
}

template <class Tecla>
void digita(benchmark::State &state, Tecla tecla)
{
    Loja *l = loja(state, state.range(1) != 0);
    if (!l)
        return;
    const Tipo tipo = Tipo(state.range(0));
    l->modoPesquisa(tipo);
    const QStringList sequencia = teclas(tipo);
    std::int64_t linhas = 0;
    std::int64_t teclasDigitadas = 0;
    for (auto _ : state) {
        for (const QString &texto : sequencia)
            linhas += (l->*tecla)(texto);
        teclasDigitadas += sequencia.size();
    }
    // Time per keystroke and rows read per keystroke.
    state.counters["por_tecla"] = benchmark::Counter(double(teclasDigitadas), benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
    state.counters["linhas_por_tecla"] = teclasDigitadas ? double(linhas) / double(teclasDigitadas) : 0;
    state.SetLabel(tipo == Codigo ? "codigo" : tipo == Inicio ? "inicio do nome" : "nome contendo");
}

void BM_PesquisaNaGrade(benchmark::State &state) { digita(state, &Loja::teclaNaGrade); }
void BM_ConsultaCrua(benchmark::State &state) { digita(state, &Loja::teclaCrua); }
void BM_ConsultaCruaCompleta(benchmark::State &state) { digita(state, &Loja::teclaCruaCompleta); }

void BM_TabelaInteira(benchmark::State &state)
{
    Loja *l = loja(state, state.range(0) != 0);
    if (!l)
        return;
    int linhas = 0;
    for (auto _ : state)
        linhas = l->tabelaInteira();
    state.counters["linhas"] = linhas;
}

const std::vector<std::vector<std::int64_t>> Casos{{Codigo, Inicio, Contendo}, {0, 1}};

BENCHMARK(BM_PesquisaNaGrade)->ArgsProduct(Casos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ConsultaCrua)->ArgsProduct(Casos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ConsultaCruaCompleta)->ArgsProduct(Casos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TabelaInteira)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return dolvero::bench::executa(argc, argv, bench::Lojas<Loja>::limpa);
}
