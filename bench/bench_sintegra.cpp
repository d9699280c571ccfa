// The Sintegra file of a month as "Gerar Arquivo" writes it without the
// window (GeracaoSintegra: every record read from the database, laid out by
// the Sintegra library and written through a temporary file): a month of
// 100,000 items sold on two fiscal printers with a Z-reduction a day each
// and its totalizers, and 1,000 invoices of ten items; beside it, a bare
// read of the same rows (the items sold, the Z-reductions with their
// totalizers, the invoices with their items) by plain statements. On the
// embedded engine and (when DOLVERO_TEST_SERVER and
// DOLVERO_TEST_SYSDBA_PASSWORD are set) on the server. Counters: lines of
// the file a second, the same count over the bare read's time, their ratio,
// and how far the process's memory grew while the file was written (MiB).
// Aim: the file in no more than three times the bare read, its memory not
// growing with the rows.
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/sintegra/GeracaoSintegra.h"
#include "backoffice/sintegra/UFuncoesSintegra.h"
#include "bench/BancoDeBench.h"
#include "common/configuracao/ProgramPaths.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

constexpr int ItensVendidos = 100000;
constexpr int Notas = 1000;
constexpr int ItensPorNota = 10;
constexpr int Produtos = 2000;
constexpr int Impressoras = 2;
constexpr int Dias = 29; // February 2024

// The process's resident memory, in KiB.
long memoriaResidente()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linha : status.readAll().split('\n')) {
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').front().toLong();
    }
    return 0;
}

class Loja
{
public:
    explicit Loja(bool servidor) : banco_(servidor, QStringLiteral("bench_sintegra"))
    {
        bench::cadastraProdutos(banco_.params(), Produtos);
        {
            fb::Attachment admin = fb::Attachment::connect(banco_.params());
            fb::Transaction tra(admin);
            admin.execute(tra, QStringLiteral(
                                   "UPDATE PADRAO SET CGC = '11.222.333/0001-81', INSCRICAOESTADUAL = '0623079040081', "
                                   "RAZAOSOCIAL = 'DROGARIA MODELO LTDA', CIDADE = 'BELO HORIZONTE', ESTADO = 'MG', "
                                   "ENDERECO = 'RUA DA BAHIA', NUMERO = '1148', BAIRRO = 'CENTRO', CEP = '30160-011'"));
            // Everything made by the server in one block each: the printers,
            // a Z-reduction a day of each with five totalizers, the items sold
            // spread over them; the invoices with their items.
            admin.executeImmediate(tra, QStringLiteral(
                "EXECUTE BLOCK AS "
                "DECLARE P INTEGER = 1; DECLARE D INTEGER; DECLARE DIA DATE; DECLARE SERIE VARCHAR(20); "
                "DECLARE I INTEGER = 0; DECLARE Z INTEGER; DECLARE TRIB VARCHAR(30); DECLARE ALIQ NUMERIC(15,4); "
                "BEGIN "
                "  WHILE (P <= %1) DO BEGIN "
                "    SERIE = 'BENCH00000000000000' || P; "
                "    INSERT INTO PAFMOVIMENTACAOECFR1 (INDICE, NUMEROSERIEECF, NUMEROCAIXA) VALUES (:P, :SERIE, :P); "
                "    D = 1; "
                "    WHILE (D <= %2) DO BEGIN "
                "      DIA = DATEADD(D - 1 DAY TO DATE '2024-02-01'); "
                "      INSERT INTO PAFMOVIMENTACAOECFR2 (INDICE, DATAMOVIMENTO, NUMEROSERIEECF, DATAEMISSAO, CRZ, COO, "
                "        CRO, COOINICIAL, VENDABRUTA, TOTALIZADORGERAL) "
                "        VALUES (GEN_ID(GEN_PAFMOVIMENTACAOECFR2_INDICE, 1), :DIA, :SERIE, :DIA, :D, :D * 1000, 1, "
                "        :D * 1000 - 999, 0, :D * 10000); "
                "      INSERT INTO PAFMOVIMENTACAOECFR3 (INDICE, DATAMOVIMENTO, NUMEROSERIEECF, TOTALIZADORPARCIAL, CRZ, "
                "        TIPOTOTALIZADOR, ALIQUOTA, VALORACUMULADO) SELECT GEN_ID(GEN_PAFMOVIMENTACAOECFR3_INDICE, 1), "
                "        :DIA, :SERIE, T.NOME, :D, T.TIPO, T.ALIQUOTA, T.VALOR FROM (SELECT '01T1800' AS NOME, 'T' AS TIPO, "
                "        18.0 AS ALIQUOTA, 900.00 AS VALOR FROM RDB$DATABASE UNION ALL SELECT '02T0700', 'T', 7, 300 "
                "        FROM RDB$DATABASE UNION ALL SELECT 'F1', 'F', 0, 400 FROM RDB$DATABASE UNION ALL "
                "        SELECT 'I1', 'I', 0, 200 FROM RDB$DATABASE UNION ALL SELECT 'OPNF', NULL, 0, 50 "
                "        FROM RDB$DATABASE) T; "
                "      D = D + 1; "
                "    END "
                "    P = P + 1; "
                "  END "
                // The items in the order they were sold: day after day, each
                // printer's Z-reduction after the other's.
                "  WHILE (I < %3) DO BEGIN "
                "    Z = I * %2 * %1 / %3; "
                "    D = Z / %1 + 1; "
                "    DIA = DATEADD(D - 1 DAY TO DATE '2024-02-01'); "
                "    SERIE = 'BENCH00000000000000' || (MOD(Z, %1) + 1); "
                "    TRIB = DECODE(MOD(I, 5), 0, 'Base de Cálculo Integral', 1, 'Base de Cálculo Reduzida', "
                "      2, 'Substituição Tributária', 3, 'Isenta', 'Base de Cálculo Integral'); "
                "    ALIQ = DECODE(MOD(I, 5), 0, 18, 1, 7, 4, 0, 0); "
                "    INSERT INTO PAFMOVIMENTACAOECFR5 (INDICE, DATAMOVIMENTO, NUMEROSERIEECF, COO, NUMEROITEM, "
                "      CODIGOPRODUTO, DESCRICAO, QUANTIDADE, UNIDADE, VALORUNITARIO, VALORTOTAL, VALORAPOSRATEIO, "
                "      TOTALIZADORPARCIAL, TRIBUTACAO, ALIQUOTAICMS) "
                "      VALUES (:I + 1, :DIA, :SERIE, :D * 1000 - 999 + MOD(:I / 3, 900), MOD(:I, 3) + 1, "
                "      '789' || LPAD(MOD(:I, %4) + 1, 10, '0'), 'PRODUTO ' || (MOD(:I, %4) + 1), 1, 'UN', "
                "      MOD(:I, 50) + 1, MOD(:I, 50) + 1, MOD(:I, 50) + 1, 'T1', :TRIB, :ALIQ); "
                "    I = I + 1; "
                "  END "
                "END")
                                   .arg(Impressoras)
                                   .arg(Dias)
                                   .arg(ItensVendidos)
                                   .arg(Produtos));
            admin.executeImmediate(tra, QStringLiteral(
                "EXECUTE BLOCK AS "
                "DECLARE N INTEGER = 1; DECLARE K INTEGER; DECLARE DIA DATE; "
                "BEGIN "
                "  WHILE (N <= %1) DO BEGIN "
                "    DIA = DATEADD(MOD(N, %3) DAY TO DATE '2024-02-01'); "
                "    INSERT INTO NOTASENTRADASESAIDAS (SEQUENCIAL, DATA, DATAEMISSAO, CPFCNPJ, INSCRICAOESTADUAL, "
                "      ESTADO, NOME, NATUREZA, EMISSAO, MODELONOTAFISCAL, SERIENOTAFISCAL, NUMERONOTAFISCAL, "
                "      TOTALPRODUTOSNOTA, FRETENOTA, SEGUROSNOTA, OUTROSNOTA, VALORICMSSTNOTA, BASECALCULOICMSSTNOTA, "
                "      TOTALGERALNOTA, CANCELADO, NFE) "
                "      VALUES (:N, :DIA, :DIA, '12.345.678/0001-95', '0623079040081', 'MG', 'DISTRIBUIDORA ' || :N, "
                "      IIF(MOD(:N, 4) = 0, 'S', 'E'), IIF(MOD(:N, 4) = 0, 'P', 'T'), '55', '1', 1000 + :N, "
                "      %2 * 10, 5, 0, 1, 2, 20, %2 * 10 + 8, 'N', 'N'); "
                "    K = 1; "
                "    WHILE (K <= %2) DO BEGIN "
                "      INSERT INTO ITENSENTRADASESAIDAS (SEQUENCIAL, SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, PRODUTO, "
                "        QUANTIDADE, UNIDADE, SUBTOTAL, DESCONTO, TOTAL, TRIBUTACAO, ALIQUOTA, BASECALCULO, BC, CST, "
                "        CFOP, IPI, VALORITEMAPOSRATEIO, NATUREZA, ALTERARESTOQUE, CANCELADO) "
                "        VALUES ((:N - 1) * %2 + :K, :N, :K, '789' || LPAD(MOD(:N * 7 + :K, %4) + 1, 10, '0'), "
                "        'PRODUTO', 1, 'UN', 10, 0, 10, DECODE(MOD(:K, 3), 0, 'T', 1, 'F', 'I'), "
                "        DECODE(MOD(:K, 3), 0, 18, 0), 0, 10, '000', DECODE(MOD(:K, 3), 1, 1403, 1102), 0, 10, "
                "        'E', 'N', 'N'); "
                "      K = K + 1; "
                "    END "
                "    N = N + 1; "
                "  END "
                "END")
                                   .arg(Notas)
                                   .arg(ItensPorNota)
                                   .arg(Dias)
                                   .arg(Produtos));
            tra.commit();
        }

        // The program's folder with the Sintegra library of this build.
        const QString biblioteca = QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QStringLiteral("../backoffice/") + SintegraLibraryName);
        QFile::copy(biblioteca, QDir(pasta_.path()).filePath(SintegraLibraryName));
        carregada_ = CarregaDllSintegra(pasta_.path());
        dm_ = std::make_unique<TDatacliente>(pasta_.path());
        dm_->ParametrosIBDolvero = banco_.params();
        dm_->Conecta();
    }

    ~Loja()
    {
        dm_.reset();
        if (carregada_)
            LiberaDllSintegra();
    }

    // The file of the month; false when it was not written.
    bool gera()
    {
        if (!carregada_)
            return false;
        GeracaoSintegra geracao(*dm_);
        const long antes = memoriaResidente();
        long maior = antes;
        int chamadas = 0;
        geracao.progresso = [&](int, int) {
            if (++chamadas % 2000 == 0)
                maior = std::max(maior, memoriaResidente());
        };
        PedidoSintegra pedido;
        pedido.mes = QStringLiteral("02/2024");
        const bool gerado = geracao.gera(pedido) == GeracaoSintegra::Resultado::Gerado;
        crescimentoKb_ = std::max(crescimentoKb_, std::max(maior, memoriaResidente()) - antes);
        linhas_ = int(QFileInfo(geracao.arquivo()).size() / 128); // 126 characters and CR LF
        return gerado;
    }

    // The same rows by plain statements, each row read and let go.
    void leDireto()
    {
        fb::Transaction tra(dm_->IBDolvero, fb::TransactionOptions::reading());
        const QString consultas[] = {
            QStringLiteral("SELECT DATAMOVIMENTO, NUMEROSERIEECF, COO, NUMEROITEM, CODIGOPRODUTO, QUANTIDADE, "
                           "VALORAPOSRATEIO, TRIBUTACAO, ALIQUOTAICMS FROM PAFMOVIMENTACAOECFR5 "
                           "WHERE DATAMOVIMENTO BETWEEN '2024-02-01' AND '2024-02-29'"),
            QStringLiteral("SELECT R2.*, R3.* FROM PAFMOVIMENTACAOECFR2 R2 JOIN PAFMOVIMENTACAOECFR3 R3 "
                           "ON R3.NUMEROSERIEECF = R2.NUMEROSERIEECF AND R3.CRZ = R2.CRZ "
                           "WHERE R2.DATAMOVIMENTO BETWEEN '2024-02-01' AND '2024-02-29'"),
            QStringLiteral("SELECT N.DATA, N.CPFCNPJ, N.NUMERONOTAFISCAL, N.TOTALGERALNOTA, I.ITEM, I.CODIGOPRODUTO, "
                           "I.QUANTIDADE, I.TOTAL, I.TRIBUTACAO, I.ALIQUOTA, I.CFOP FROM NOTASENTRADASESAIDAS N "
                           "JOIN ITENSENTRADASESAIDAS I ON I.SEQNOTAFISCAL = N.SEQUENCIAL "
                           "WHERE N.DATA BETWEEN '2024-02-01' AND '2024-02-29'"),
        };
        for (const QString &sql : consultas) {
            fb::Statement consulta = dm_->IBDolvero.prepare(tra, sql);
            fb::Statement::Cursor cursor = consulta.openCursor(tra);
            while (std::optional<fb::Row> linha = cursor.fetch())
                benchmark::DoNotOptimize(linha);
        }
        tra.commit();
    }

    int linhas() const { return linhas_; }
    void esqueceMemoria() { crescimentoKb_ = 0; }
    double crescimentoMb() const { return double(crescimentoKb_) / 1024.0; }

private:
    bench::BancoDeBench banco_;
    dolvero::test::ScratchDir pasta_;
    bool carregada_ = false;
    std::unique_ptr<TDatacliente> dm_;
    int linhas_ = 0;
    long crescimentoKb_ = 0;
};

void BM_Sintegra(benchmark::State &state)
{
    const bool servidor = state.range(0) != 0;
    Loja *loja = bench::Lojas<Loja>::da(state, servidor);
    if (!loja)
        return;
    // The first run counts the lines the counters divide, and fills the
    // caches the timed runs find full (the embedded engine's pages).
    if (!loja->gera()) {
        state.SkipWithError("the Sintegra file was not written");
        return;
    }
    loja->esqueceMemoria();
    bench::comparaComDireto(
        state, loja->linhas(), "linhas_arquivo_s", "leitura_crua_s", "the Sintegra file was not written", [] {},
        [&] { return loja->gera(); }, [&] { loja->leDireto(); });
    state.counters["linhas"] = loja->linhas();
    state.counters["memoria_mb"] = loja->crescimentoMb();
}

BENCHMARK(BM_Sintegra)
    ->ArgName("servidor")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return dolvero::bench::executa(argc, argv, [] { bench::Lojas<Loja>::limpa(); });
}
