// The heaviest reports of the back office, from "&Imprimir" to the first
// page shown in the preview (the statement run, its rows read and laid out
// into pages): the purchase suggestion by the demand of a month and the
// stock report of the products not moved in a month, over a shop of 50,000
// products and 1,000,000 sale rows spread over a year (one in a hundred
// cancelled), 500 transfers and 1,000 invoices of ten items. On the
// embedded engine and (when DOLVERO_TEST_SERVER and
// DOLVERO_TEST_SYSDBA_PASSWORD are set) on the server. Counters: the rows
// of the report and its pages. Aim: under one second.
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/TListadeCompras.h"
#include "backoffice/relatorios/TRelEstoque.h"
#include "bench/BancoDeBench.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

constexpr int Produtos = 50000;
constexpr int Vendas = 1000000;
constexpr int Dias = 365; // 2025

class Loja
{
public:
    explicit Loja(bool servidor) : banco_(servidor, QStringLiteral("bench_relatorios"))
    {
        bench::cadastraProdutos(banco_.params(), Produtos);
        fb::Attachment admin = fb::Attachment::connect(banco_.params());
        fb::Transaction tra(admin);
        admin.execute(tra, QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15001, 'LABORATORIO UM')"));
        admin.execute(tra, QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15002, 'LABORATORIO DOIS')"));
        admin.execute(tra, QStringLiteral("UPDATE PRODUTOS SET PRECOCUSTO = PRECOVENDA / 2, ESTOQUEIDEAL = 10, "
                                          "ESTOQUEMINIMO = 3, LABORATORIO = DECODE(MOD(CAST(SUBSTRING(CODIGOAUXILIAR FROM 4) AS INTEGER), 3), "
                                          "0, NULL, 1, 15001, 15002)"));
        tra.commit();
        // The sales' indexes are built once after the rows instead of row by row.
        const QStringList indices{QStringLiteral("IX_VENDAS_VENDA"), QStringLiteral("IX_VENDAS_DATA"),
                                  QStringLiteral("IX_VENDAS_CODIGOPRODUTO"), QStringLiteral("IX_VENDAS_CODIGOCLIENTE"),
                                  QStringLiteral("IX_VENDAS_SESSAO"), QStringLiteral("IX_VENDAS_DOCUMENTO"),
                                  QStringLiteral("IX_VENDAS_PRODUTO_DATA")};
        bench::ativaIndices(admin, indices, false);
        fb::Transaction dados(admin);
        // The sales in the order they were made, a day after the other; the
        // products by a stride that is prime to their count.
        admin.executeImmediate(dados, QStringLiteral(
            "EXECUTE BLOCK AS "
            "DECLARE I INTEGER = 0; DECLARE P INTEGER; DECLARE DIA DATE; "
            "BEGIN "
            "  WHILE (I < %1) DO BEGIN "
            "    P = MOD(I * 7919, %2) + 1; "
            "    DIA = DATEADD(CAST(I * %3 / %1 AS INTEGER) DAY TO DATE '2025-01-01'); "
            "    INSERT INTO VENDAS (VENDA, DATA, HORA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO, "
            "      PRECOTOTAL, CANCELAMENTO) VALUES (:I / 3 + 1, :DIA, '10:00', '789' || LPAD(:P, 10, '0'), "
            "      'PRODUTO', MOD(:I, 3) + 1, 5, 5, IIF(MOD(:I, 100) = 0, :DIA, NULL)); "
            "    I = I + 1; "
            "  END "
            "  I = 0; "
            "  WHILE (I < 500) DO BEGIN "
            "    INSERT INTO TRANSFERENCIAESTOQUE (DATA, HORA, CODIGOPRODUTO, PRODUTO, QUANTIDADE) "
            "      VALUES (DATEADD(MOD(:I, %3) DAY TO DATE '2025-01-01'), '10:00', "
            "      '789' || LPAD(MOD(:I * 97, %2) + 1, 10, '0'), 'PRODUTO', 1); "
            "    I = I + 1; "
            "  END "
            "  I = 1; "
            "  WHILE (I <= 1000) DO BEGIN "
            "    INSERT INTO NOTASENTRADASESAIDAS (SEQUENCIAL, DATA, NOME, NATUREZA, NUMERONOTAFISCAL, CANCELADO) "
            "      VALUES (:I, DATEADD(MOD(:I, %3) DAY TO DATE '2025-01-01'), 'DISTRIBUIDORA', 'E', :I, 'N'); "
            "    P = 1; "
            "    WHILE (P <= 10) DO BEGIN "
            "      INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, QUANTIDADE, NATUREZA, "
            "        ALTERARESTOQUE, CANCELADO) VALUES (:I, :P, '789' || LPAD(MOD(:I * 10 + :P, %2) + 1, 10, '0'), "
            "        1, 'E', 'Y', 'N'); "
            "      P = P + 1; "
            "    END "
            "    I = I + 1; "
            "  END "
            "END")
                                         .arg(Vendas)
                                         .arg(Produtos)
                                         .arg(Dias));
        dados.commit();
        bench::ativaIndices(admin, indices, true);
        dm_ = std::make_unique<TDatacliente>(pasta_.path());
        dm_->ParametrosIBDolvero = banco_.params();
        dm_->Conecta();
    }

    TDatacliente &dm() { return *dm_; }

private:
    bench::BancoDeBench banco_;
    dolvero::test::ScratchDir pasta_;
    std::unique_ptr<TDatacliente> dm_;
};

template <class Prepara>
void mede(benchmark::State &state, Prepara prepara)
{
    Loja *loja = bench::Lojas<Loja>::da(state, state.range(0) != 0);
    if (!loja)
        return;
    int paginas = 0;
    for (auto _ : state) {
        auto form = prepara(loja->dm());
        form->RBLaser->setChecked(true);
        bench::PreviaMedida feita;
        try {
            feita = bench::imprimeAtePrevia(*form);
        } catch (const std::exception &erro) {
            state.SkipWithError(erro.what());
            break;
        }
        if (feita.paginas == 0) {
            state.SkipWithError("no preview was shown");
            break;
        }
        paginas = feita.paginas;
        state.SetIterationTime(feita.segundos);
    }
    state.counters["paginas"] = paginas;
}

// The demand of December 2025, every product sold in it.
void BM_SugestaoPorDemanda(benchmark::State &state)
{
    mede(state, [](TDatacliente &dm) {
        auto form = std::make_unique<TListadeCompras>(dm);
        form->RadioButton1->setChecked(true);
        form->MaskEdit3->setText(QStringLiteral("01/12/2025"));
        form->MaskEdit4->setText(QStringLiteral("31/12/2025"));
        return form;
    });
}

// The products not sold, transferred or on an invoice in December 2025.
void BM_EstoqueNaoMovimentados(benchmark::State &state)
{
    mede(state, [](TDatacliente &dm) {
        auto form = std::make_unique<TRelEstoque>(dm);
        form->CheckBox6->setChecked(true);
        form->CheckBox1->setChecked(true);
        form->ComboBox1->setCurrentIndex(1);
        form->MaskEdit1->setText(QStringLiteral("01/12/2025"));
        form->MaskEdit2->setText(QStringLiteral("31/12/2025"));
        return form;
    });
}

BENCHMARK(BM_SugestaoPorDemanda)
    ->ArgName("servidor")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_EstoqueNaoMovimentados)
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
