// The import of a price table of 30,000 lines, as "LER A TABELA" runs it
// without the window: the file read and cut into its columns, then one
// PROC_ABCFARMA call a line in one transaction (ImportacaoAbcfarma); beside
// it, the same rows written into TMP_ABCFARMA by one prepared INSERT in one
// transaction, the least any import of them costs. Half the lines are
// products of the register with other prices, half new medicines, so that
// every line writes its row. On the embedded engine and (when
// DOLVERO_TEST_SERVER and DOLVERO_TEST_SYSDBA_PASSWORD are set) on the
// server. Counters: lines a second of each, and their ratio.
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/precos/ImportacaoAbcfarma.h"
#include "backoffice/precos/TabelaAbcfarma.h"
#include "bench/BancoDeBench.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <chrono>
#include <map>
#include <memory>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

constexpr int Linhas = 30000;

QByteArray campo(const QByteArray &valor, int largura)
{
    return valor.leftJustified(largura, ' ', true);
}

QByteArray preco(std::int64_t centavos)
{
    return QByteArray::number(centavos).rightJustified(11, '0');
}

// One line of the table, every column filled.
QByteArray linha(int i)
{
    QByteArray l;
    l += campo(QByteArray::number(i).rightJustified(10, '0'), 10);
    l += campo(QByteArray::number(100 + i % 300).rightJustified(6, '0'), 6);
    l += campo("LABORATORIO " + QByteArray::number(i % 300), 30);
    l += campo("MEDICAMENTO " + QByteArray::number(i), 45);
    l += campo("500MG CX 20 COMP", 45);
    for (int t = 0; t < 3; ++t)
        l += preco(2000 + i % 1000 + t) + preco(1400 + i % 700) + preco(100 + i % 50);
    l += (i % 7 == 0) ? QByteArray("010") : QByteArray("000");
    l += campo("", 14);
    l += campo(bench::codigoDeBarras(i).toLatin1(), 13);
    l += (i % 3 == 0) ? QByteArray("GEN") : QByteArray("   ");
    l += "N";
    l += campo("PRINCIPIO ATIVO " + QByteArray::number(i), 130);
    for (int t = 0; t < 2; ++t)
        l += preco(2100 + i % 1000) + preco(1500 + i % 700) + preco(110 + i % 50);
    return l;
}

class Loja
{
public:
    explicit Loja(bool servidor) : banco_(servidor, QStringLiteral("bench_abcfarma"))
    {
        {
            fb::Attachment admin = fb::Attachment::connect(banco_.params());
            fb::Transaction tra(admin);
            fb::Statement produto = admin.prepare(
                tra, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOCUSTO, PRECOVENDA, FRACIONAMENTO) "
                                    "VALUES (?, ?, 1, 2, ?)"));
            for (int i = 1; i <= Linhas; i += 2) {
                produto.bind({bench::codigoDeBarras(i), QStringLiteral("PRODUTO %1").arg(i),
                              i % 5 == 0 ? fb::Value(std::int64_t(10)) : fb::Value()});
                produto.execute(tra);
            }
            tra.commit();
        }
        arquivo_ = pasta_.path(QStringLiteral("TABELA.TXT"));
        QFile f(arquivo_);
        f.open(QIODevice::WriteOnly);
        for (int i = 1; i <= Linhas; ++i)
            f.write(linha(i) + "\r\n");
        f.close();

        dm_ = std::make_unique<TDatacliente>(pasta_.path());
        dm_->ParametrosIBDolvero = banco_.params();
        dm_->Conecta();
        fb::Transaction prepara(dm_->IBDolvero);
        insercao_ = dm_->IBDolvero.prepare(
            prepara, QStringLiteral("INSERT INTO TMP_ABCFARMA (CODIGOPRODUTO, NOME, APRESENTACAO, UNIDADE, SECAO, "
                                    "SUBSECAO, CODIGOLABORATORIO, LABORATORIO, PRECOCUSTOANTERIOR, PRECOCUSTOATUAL, "
                                    "PRECOVENDAANTERIOR, PRECOVENDAATUAL, PRECOVENDAGLOBAL, LUCRO, PRINCIPIOATIVO, "
                                    "FRACIONAMENTO, GENERICO, LISTA, ALTERARPRECO, NOVOMEDICAMENTO, "
                                    "OUTRASMODIFICACOES) VALUES (?, ?, ?, 'UN', 1, NULL, ?, ?, 0, ?, 0, ?, ?, ?, ?, "
                                    "?, ?, ?, 'Y', 'Y', 'N')"));
        prepara.commit();
    }

    ~Loja()
    {
        insercao_ = fb::Statement();
        dm_.reset();
    }

    void esvazia()
    {
        fb::Transaction tra(dm_->IBDolvero);
        dm_->IBDolvero.execute(tra, QStringLiteral("DELETE FROM TMP_ABCFARMA"));
        tra.commit();
    }

    // The form's reading: the file, then the calls. False when it failed.
    bool importa()
    {
        const std::vector<LinhaAbcfarma> linhas = leTabelaAbcfarma(arquivo_);
        ImportacaoAbcfarma importacao(*dm_);
        int recusadas = 0;
        return importacao.importa(linhas, OpcaoPreco::Aliquota18, &recusadas) && recusadas == 0;
    }

    // The same rows by one prepared INSERT in one transaction.
    void insereDireto()
    {
        const std::vector<LinhaAbcfarma> linhas = leTabelaAbcfarma(arquivo_);
        fb::Transaction tra(dm_->IBDolvero);
        for (const LinhaAbcfarma &l : linhas) {
            const ValoresAbcfarma v = calculaValoresAbcfarma(l, OpcaoPreco::Aliquota18, {});
            insercao_.bind({l.codBarras.trimmed(), l.nomeProduto, l.apresentacao, l.codLabor, l.nomeLabor,
                            fb::toValue(v.prCusto), fb::toValue(v.prVenda), fb::toValue(v.precoVendaGlobal),
                            fb::toValue(v.lucro), l.prAtivo, std::int64_t(v.fracionamento), l.generico, l.lista});
            insercao_.execute(tra);
        }
        tra.commit();
    }

    std::int64_t linhasTmp()
    {
        fb::Transaction tra(dm_->IBDolvero);
        return *dm_->IBDolvero.query(tra, QStringLiteral("SELECT COUNT(*) AS N FROM TMP_ABCFARMA")).front().integer(
            QStringLiteral("N"));
    }

private:
    bench::BancoDeBench banco_;
    dolvero::test::ScratchDir pasta_;
    QString arquivo_;
    std::unique_ptr<TDatacliente> dm_;
    fb::Statement insercao_;
};

void BM_ImportaTabela(benchmark::State &state)
{
    const bool servidor = state.range(0) != 0;
    if (!bench::motorDisponivel(state, servidor))
        return;
    Loja loja(servidor);
    bench::comparaComDireto(
        state, Linhas, "importacao_linhas_s", "insert_linhas_s", "the import did not write every line",
        [&] { loja.esvazia(); }, [&] { return loja.importa() && loja.linhasTmp() == Linhas; },
        [&] { loja.insereDireto(); });
}

BENCHMARK(BM_ImportaTabela)
    ->ArgName("servidor")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return dolvero::bench::executa(argc, argv);
}
