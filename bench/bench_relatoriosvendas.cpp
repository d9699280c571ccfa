// The sales reports over a year of a busy shop: 1,000,000 sale rows of
// 50,000 products (250,000 sales of four items, one in five on credit in two
// instalments, most of them paid with their receipts, a down payment on
// some), as the report windows print them: the time from "&Imprimir" to the
// preview showing its first page, for the sales report by product and by
// class, the synthetic commission over what was sold and received, and the
// daily takings, each over the whole year. On the embedded engine and (when
// DOLVERO_TEST_SERVER and DOLVERO_TEST_SYSDBA_PASSWORD are set) on the
// server. Aim: under a second each.
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/TComissao.h"
#include "backoffice/relatorios/TFeriaDiaria.h"
#include "backoffice/relatorios/TRelVendaProduto.h"
#include "bench/BancoDeBench.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

constexpr int Produtos = 50000;

// A year of sales, written by the database itself.
const char *const VendasDoAno = R"(EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
DECLARE VENDA INTEGER;
DECLARE DIA DATE;
DECLARE N INTEGER;
DECLARE PRAZO SMALLINT;
DECLARE PARCELA INTEGER;
DECLARE PAGO DATE;
BEGIN
  WHILE (I < 1000000) DO
  BEGIN
    VENDA = I / 4 + 1;
    DIA = DATEADD(MOD(VENDA, 365) DAY TO DATE '2025-01-01');
    N = MOD(I * 7919, 50000) + 1;
    PRAZO = IIF(MOD(VENDA, 5) = 0, 1, 0);
    INSERT INTO VENDAS (VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE, PRECOUNITARIO, SUBTOTAL,
                        DESCONTO, PRECOTOTAL, ATENDENTE, NATUREZA, FARMACIAPOPULAR, NUMEROSERIE, NUMEROCOO,
                        TERMINAL, IDSESSAO)
    VALUES (:VENDA, :DIA, '10:00:00', '789' || LPAD(:N, 10, '0'), 'PRODUTO ' || :N, 'UN', 1, 10.00, 10.00, 0,
            10.00, MOD(:VENDA, 10) + 1, IIF(:PRAZO = 1, 'Prazo', 'Vista'), IIF(MOD(:I, 50) = 1, 'Y', 'N'),
            'NAOFISCAL', :VENDA, 1, 1);
    IF (PRAZO = 1 AND MOD(I, 4) = 3) THEN
    BEGIN
      INSERT INTO RECEBIMENTOS (DATA, HORA, CLIENTE, TIPO, VALOR, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
      VALUES (:DIA, '10:00:00', 1, 'E', 5.00, 'NAOFISCAL', :VENDA, 1, 1);
      PARCELA = 1;
      WHILE (PARCELA <= 2) DO
      BEGIN
        PAGO = DATEADD(30 * PARCELA DAY TO DIA);
        IF (PAGO > DATE '2025-12-31') THEN
          PAGO = NULL;
        INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, VALOR, VALORPAGO,
                                     VALORRESTANTE, DATAULTIMOPAGAMENTO)
        VALUES (1, :VENDA, 'VENDA', DATEADD(30 * :PARCELA DAY TO :DIA), 17.50, IIF(:PAGO IS NULL, 0, 17.50),
                IIF(:PAGO IS NULL, 17.50, 0), :PAGO);
        IF (PAGO IS NOT NULL) THEN
          INSERT INTO RECEBIMENTOS (DATA, HORA, CLIENTE, TIPO, VALOR, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO)
          VALUES (:PAGO, '11:00:00', 1, 'R', 17.50, 'NAOFISCAL', :VENDA, 1, 1);
        PARCELA = PARCELA + 1;
      END
    END
    I = I + 1;
  END
END)";

class Loja
{
public:
    explicit Loja(bool servidor) : banco_(servidor, QStringLiteral("bench_relatoriosvendas"))
    {
        bench::cadastraProdutos(banco_.params(), Produtos);
        fb::Attachment att = fb::Attachment::connect(banco_.params());
        fb::Transaction tra(att);
        for (int i = 1; i <= 20; ++i)
            att.execute(tra, QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (?, ?)"),
                        {std::int64_t(i), QStringLiteral("CLASSE %1").arg(i)});
        for (int i = 1; i <= 100; ++i)
            att.execute(tra, QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO, COMISSAO) VALUES (?, ?, ?, 5)"),
                        {std::int64_t(i), QStringLiteral("SUBCLASSE %1").arg(i), std::int64_t(i % 20 + 1)});
        att.execute(tra, QStringLiteral("UPDATE PRODUTOS SET SUBSECAO = MOD(CAST(SUBSTRING(CODIGO FROM 4) AS INTEGER), 100) + 1, "
                                        "NCM = '3004' || LPAD(MOD(CAST(SUBSTRING(CODIGO FROM 4) AS INTEGER), 300), 4, '0')"));
        att.execute(tra, QStringLiteral("UPDATE PRODUTOS P SET SECAO = (SELECT S.SECAO FROM SUBSECAO S WHERE S.CODIGO = P.SUBSECAO)"));
        att.execute(tra, QStringLiteral("UPDATE FUNCIONARIOS SET COMISSAO = 2.5"));
        for (int i = 2; i <= 10; ++i)
            att.execute(tra, QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, COMISSAO) VALUES (?, ?, 2.5)"),
                        {std::int64_t(i), QStringLiteral("VENDEDOR %1").arg(i)});
        tra.commit();
        // The rows go in faster with the indexes of the sales made after them.
        const QStringList indices{QStringLiteral("IX_VENDAS_VENDA"), QStringLiteral("IX_VENDAS_DATA"),
                                  QStringLiteral("IX_VENDAS_CODIGOPRODUTO"), QStringLiteral("IX_VENDAS_CODIGOCLIENTE"),
                                  QStringLiteral("IX_VENDAS_SESSAO"), QStringLiteral("IX_VENDAS_DOCUMENTO")};
        bench::ativaIndices(att, indices, false);
        fb::Transaction carga(att);
        att.executeImmediate(carga, QString::fromLatin1(VendasDoAno));
        carga.commit();
        bench::ativaIndices(att, indices, true);
        att.disconnect();
        dm_ = std::make_unique<TDatacliente>(pasta_.path());
        dm_->ParametrosIBDolvero = banco_.params();
        dm_->Conecta();
    }

    ~Loja() { dm_.reset(); }

    TDatacliente &dm() { return *dm_; }

private:
    bench::BancoDeBench banco_;
    dolvero::test::ScratchDir pasta_;
    std::unique_ptr<TDatacliente> dm_;
};

// Each repetition: the window made and its options set (not timed), then
// "&Imprimir" until the preview is shown, its first page ready.
template <class Janela, class Opcoes>
void mede(benchmark::State &state, Opcoes opcoes)
{
    Loja *loja = bench::Lojas<Loja>::da(state, state.range(0) != 0);
    if (!loja)
        return;
    int paginas = 0;
    for (auto _ : state) {
        Janela janela(loja->dm());
        opcoes(janela);
        janela.MaskEdit1->setText(QStringLiteral("01/01/2025"));
        janela.MaskEdit2->setText(QStringLiteral("31/12/2025"));
        const bench::PreviaMedida previa = bench::imprimeAtePrevia(janela);
        if (!previa.mostrada) {
            state.SkipWithError("no preview");
            break;
        }
        paginas = previa.paginas;
        state.SetIterationTime(previa.segundos);
    }
    state.counters["paginas"] = paginas;
}

void porProduto(benchmark::State &state)
{
    mede<TRelVendaProduto>(state, [](TRelVendaProduto &j) { j.RadioButton3->setChecked(true); });
}

void porClasse(benchmark::State &state)
{
    mede<TRelVendaProduto>(state, [](TRelVendaProduto &j) { j.RadioButton7->setChecked(true); });
}

void comissaoRecebidos(benchmark::State &state)
{
    mede<TComissao>(state, [](TComissao &j) {
        j.RadioButton1->setChecked(true);
        j.RadioButton4->setChecked(true);
        j.RadioButton7->setChecked(true);
    });
}

void vendasDiarias(benchmark::State &state)
{
    mede<TFeriaDiaria>(state, [](TFeriaDiaria &j) { j.RBLaser->setChecked(true); });
}

} // namespace

BENCHMARK(porProduto)->ArgName("servidor")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(porClasse)->ArgName("servidor")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(comissaoRecebidos)->ArgName("servidor")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(vendasDiarias)->ArgName("servidor")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::executa(argc, argv, [] { bench::Lojas<Loja>::limpa(); });
}
