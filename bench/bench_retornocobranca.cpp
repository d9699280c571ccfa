// A CNAB 240 slip return of 10,000 lines (4,998 paid slips) applied end to
// end as the return window applies it (BaixaRetornoCnab240: the file read
// and checked, one PROC_RETORNOCOBRANCA call a slip in one transaction, the
// file moved into "Baixados"); beside it, the same 4,998 calls alone in one
// transaction. Every slip finds its open charge of two instalments. On the
// embedded engine and (when DOLVERO_TEST_SERVER and
// DOLVERO_TEST_SYSDBA_PASSWORD are set) on the server. Counters: slips a
// second of each, and their ratio. Aim: the whole file under 2 seconds.
#include "backoffice/cobranca/BaixaRetorno.h"
#include "bench/BancoDeBench.h"
#include "common/fb/Attachment.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <chrono>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

constexpr int Pares = 4998; // with the four header and trailer lines, 10,000 lines

QByteArray linha(std::initializer_list<std::pair<int, QByteArray>> campos)
{
    QByteArray l(240, ' ');
    for (const auto &[posicao, texto] : campos)
        l.replace(posicao - 1, texto.size(), texto);
    return l;
}

QByteArray retorno()
{
    QByteArray a;
    a += linha({{1, "104"}, {8, "0"}}) + "\r\n";
    a += linha({{1, "104"}, {8, "1"}}) + "\r\n";
    for (int i = 1; i <= Pares; ++i) {
        a += linha({{1, "104"}, {8, "3"}, {14, "T"}, {51, QByteArray::number(i).rightJustified(6, '0')}, {58, "1"},
                    {74, "04072008"}, {87, "0000012345"}}) + "\r\n";
        a += linha({{1, "104"}, {8, "3"}, {14, "U"}, {83, "0000012000"}, {138, "10072008"}}) + "\r\n";
    }
    a += linha({{1, "104"}, {8, "5"}}) + "\r\n";
    a += linha({{1, "104"}, {8, "9"}}) + "\r\n";
    return a;
}

QString identidade(int i)
{
    return QStringLiteral("104B%1").arg(i, 6, 10, QLatin1Char('0'));
}

class Loja
{
public:
    explicit Loja(bool servidor) : banco_(servidor, QStringLiteral("bench_retornocobranca"))
    {
        conexao_ = fb::Attachment::connect(banco_.params());
        fb::Transaction tra(conexao_);
        conexao_.execute(tra, QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO) "
                                             "VALUES (104, '1234-5', 'CAIXA', 104)"));
        fb::Statement cliente =
            conexao_.prepare(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, ?)"));
        fb::Statement cobranca = conexao_.prepare(
            tra, QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, EMISSAO, VALORTOTAL, QUITADO) "
                                "VALUES (?, ?, 104, '2008-06-20', 123.45, 'N')"));
        fb::Statement parcela = conexao_.prepare(
            tra, QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, "
                                "VALOR, VALORPAGO, VALORRESTANTE, BOLETO) VALUES (?, ?, 'VENDA', ?, ?, 0, ?, ?)"));
        for (int i = 1; i <= Pares; ++i) {
            cliente.bind({std::int64_t(i), QStringLiteral("CLIENTE %1").arg(i)});
            cliente.execute(tra);
            cobranca.bind({std::int64_t(i), identidade(i)});
            cobranca.execute(tra);
            for (int p = 0; p < 2; ++p) {
                const Money valor = *Money::parse(p == 0 ? u"100,00" : u"20,95");
                parcela.bind({std::int64_t(i), std::int64_t(i), QDate(2008, 6 + p, 4), fb::toValue(valor),
                              fb::toValue(valor), identidade(i)});
                parcela.execute(tra);
            }
        }
        tra.commit();
        conteudo_ = retorno();
    }

    // Every charge open again, no receipt.
    void reabre()
    {
        fb::Transaction tra(conexao_);
        conexao_.execute(tra, QStringLiteral("UPDATE COBRANCAS SET QUITADO = 'N'"));
        conexao_.execute(tra, QStringLiteral("UPDATE PARCELADECOMPRA SET VALORPAGO = 0, VALORRESTANTE = VALOR"));
        conexao_.execute(tra, QStringLiteral("DELETE FROM FICHA"));
        conexao_.execute(tra, QStringLiteral("DELETE FROM RECIBOS"));
        tra.commit();
    }

    // The window's applying of the file; false when a slip was not settled.
    bool aplica()
    {
        const QString arquivo = pasta_.path(QStringLiteral("RETORNO%1.RET").arg(++arquivos_));
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo_);
        f.close();
        const ResultadoBaixa r = BaixaRetornoCnab240(
            conexao_, ContaRetorno{104, QStringLiteral("1234-5"), 0, QStringLiteral("BENCH")}, arquivo);
        return r.relatorio.size() == Pares + 4 && r.relatorio[2].endsWith(QStringLiteral("Baixado")) &&
               !r.movidoPara.isEmpty();
    }

    // The same calls alone.
    void chama()
    {
        fb::Transaction tra(conexao_);
        ChamadaRetorno chamada(conexao_, tra);
        BaixaCobranca b;
        b.banco = 104;
        b.conta = QStringLiteral("1234-5");
        b.valorOriginal = *Money::parse(u"123,45");
        b.valorPago = *Money::parse(u"120,00");
        b.dataPagamento = QDate(2008, 7, 10);
        b.vencimento = QStringLiteral("04/07/2008");
        for (int i = 1; i <= Pares; ++i) {
            b.boleto = identidade(i);
            chamada(tra, b);
        }
        tra.commit();
    }

private:
    bench::BancoDeBench banco_;
    dolvero::test::ScratchDir pasta_;
    fb::Attachment conexao_;
    QByteArray conteudo_;
    int arquivos_ = 0;
};

void BM_RetornoCobranca(benchmark::State &state)
{
    const bool servidor = state.range(0) != 0;
    if (!bench::motorDisponivel(state, servidor))
        return;
    Loja loja(servidor);
    bench::comparaComDireto(
        state, Pares, "arquivo_boletos_s", "chamadas_boletos_s", "the return did not settle every slip",
        [&] { loja.reabre(); }, [&] { return loja.aplica(); }, [&] { loja.chama(); });
}

BENCHMARK(BM_RetornoCobranca)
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
