// The cancellations of the back office: PROC_EXTORNAVENDA_ECF (a whole cash
// or credit sale), PROC_CANCVENDAVISTA (one item of a cash sale) and
// PROC_EXTORNAPAGAMENTO_ECF (a receipt), over sales and receipts recorded
// by the checkout's own procedures.

#include "common/dados/RepeteTransacao.h"
#include "common/fb/Transaction.h"
#include "common/processo/Wait.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace cancelamentos_banco {

const QString Serie = QStringLiteral("NAOFISCAL");

// Products A (5,00, 10 in stock) and B (3,50, 4 in stock), customer 12 and
// an open till session 1 at terminal 1.
void seedShop(Attachment &att)
{
    Transaction tra(att);
    att.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
    insertSaleProduct(att, tra, QStringLiteral("A"), 500, 10000);
    insertSaleProduct(att, tra, QStringLiteral("B"), 350, 4000);
    openTillSession(att, tra, 1, 1);
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
    tra.commit();
}

void addItem(Attachment &att, const char *code, std::int64_t units, std::int64_t tipoVenda, std::int64_t item)
{
    ItemWrite w;
    w.codigo = QString::fromLatin1(code);
    w.quantidade = thousandths(units * 1000);
    w.tipoVenda = tipoVenda;
    w.item = item;
    writeItemAlone(att, w);
}

// The sale-wide discount row of the sale screen.
void addDiscount(Attachment &att, std::int64_t centsOff, std::int64_t item)
{
    ItemWrite d;
    d.codigo = QStringLiteral("0");
    d.quantidade = thousandths(0);
    d.tipoVenda = 0;
    d.pesagem = QStringLiteral("X");
    d.valorDesconto = cents(-centsOff);
    d.item = item;
    writeItemAlone(att, d);
}

std::int64_t cooOf(Attachment &att, std::int64_t venda)
{
    return countOf(att, QStringLiteral("SELECT MAX(NUMEROCOO) FROM VENDAS WHERE VENDA = ?"), {venda});
}

// Cash sale 501: 2 x A + 1 x B - 0,50 = 13,00, paid 20,00 in cash. Its COO.
std::int64_t cashSale(Attachment &att, std::int64_t venda = 501)
{
    addItem(att, "A", 2, 1, 1);
    addItem(att, "B", 1, 1, 2);
    addDiscount(att, 50, 3);
    CashSale sale;
    sale.codigoVenda = venda;
    sale.valorDinheiro = cents(2000);
    Transaction tra(att);
    recordSale(att, tra, sale);
    tra.commit();
    return cooOf(att, venda);
}

// Credit sale of 4 x A = 20,00 to customer 12, with `entrada` paid in cash
// and the rest in `parcelas` instalments (the entry counted as one). Its COO.
std::int64_t creditSale(Attachment &att, std::int64_t venda, std::int64_t entrada, std::int64_t parcelas)
{
    addItem(att, "A", 4, 2, 1);
    CreditSale sale;
    sale.codigoVenda = venda;
    sale.codigoCliente = 12;
    sale.nomeCliente = QStringLiteral("MARIA DA SILVA");
    sale.entrada = cents(entrada);
    sale.valorDinheiro = cents(entrada);
    sale.numeroParcelas = parcelas;
    Transaction tra(att);
    recordCreditSale(att, tra, sale);
    tra.commit();
    return cooOf(att, venda);
}

// A receipt of customer 12 paid in cash, as the checkout records it. Its COO.
std::int64_t receipt(Attachment &att, std::int64_t valor)
{
    Transaction tra(att);
    att.execute(tra,
                QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXA(NULL, ?, 1, 12, ?, 0, ?, 'N', "
                               "NEXT VALUE FOR GEN_NUMEROCOO, 0, 1)"),
                {Serie, cents(valor), cents(valor)});
    tra.commit();
    return countOf(att, QStringLiteral("SELECT MAX(NUMEROCOO) FROM RECEBIMENTOS WHERE TIPO = 'R'"));
}

const QString CancelaVenda = QStringLiteral("SELECT MENSAGEM FROM PROC_EXTORNAVENDA_ECF(?, ?, 7, 'JOAO CAIXA')");
const QString CancelaItem = QStringLiteral("SELECT MENSAGEM FROM PROC_CANCVENDAVISTA(?, 7, 'JOAO CAIXA')");
const QString CancelaPagamento =
    QStringLiteral("SELECT MENSAGEM FROM PROC_EXTORNAPAGAMENTO_ECF(?, ?, 12, 7, 'JOAO CAIXA')");

// Runs a cancellation in a transaction of its own, committed; its MENSAGEM.
QString mensagem(Attachment &att, const QString &sql, const std::vector<Value> &params)
{
    Transaction tra(att);
    const std::vector<Row> rows = att.query(tra, sql, params);
    tra.commit();
    return rows.size() == 1 ? rows.front().string(QStringLiteral("MENSAGEM")) : QStringLiteral("rows: %1").arg(rows.size());
}

// The till's cash book of session 1 as the till closing counts it:
// "cash cheque card".
std::string caixa(Attachment &att)
{
    const auto rows = queryAlone(att, QStringLiteral(
        "SELECT COALESCE(SUM(COALESCE(DINHEIRO, 0) - COALESCE(TROCO, 0)), 0) AS D, COALESCE(SUM(CHEQUE), 0) AS C, "
        "COALESCE(SUM(CARTAO), 0) AS K FROM CAIXA WHERE TERMINAL = 1 AND IDSESSAO = 1"));
    return dec(rows.front(), "D") + " " + dec(rows.front(), "C") + " " + dec(rows.front(), "K");
}

// The customer's statement balance after its last line.
std::string saldo(Attachment &att)
{
    const auto rows = queryAlone(att, QStringLiteral("SELECT SALDO FROM PROC_FICHA(12)"));
    return rows.empty() ? "none" : dec(rows.back(), "SALDO");
}

// Every row a cancellation may write or change, counted.
std::int64_t movimento(Attachment &att)
{
    return countOf(att, QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM CAIXA) + (SELECT COUNT(*) FROM FICHA) + (SELECT COUNT(*) FROM PARCELADECOMPRA) + "
        "(SELECT COUNT(*) FROM VENDAS WHERE CANCELAMENTO IS NOT NULL) + "
        "(SELECT COUNT(*) FROM RECEBIMENTOS WHERE CANCELAMENTO IS NOT NULL) FROM RDB$DATABASE"));
}

class Cancelamentos : public ::testing::Test
{
protected:
    void SetUp() override
    {
        att = Attachment::connect(db.userParams());
        seedShop(att);
    }

    ShopDatabase db;
    Attachment att;
};

TEST_F(Cancelamentos, ACashSaleIsCancelledWholeOnceWithItsStockAndCash)
{
    const std::int64_t coo = cashSale(att);
    ASSERT_EQ(caixa(att), "13.00 0.00 0.00");
    ASSERT_EQ(stockOf(att, QStringLiteral("A")), "8.000");

    EXPECT_EQ(mensagem(att, CancelaVenda, {Serie, coo}), utf8("Venda cancelada com sucesso!!!"));
    const auto rows = queryAlone(att, QStringLiteral("SELECT CANCELAMENTO, CODIGORESPONSAVEL, RESPONSAVEL FROM VENDAS"));
    ASSERT_EQ(rows.size(), 3u); // the discount row too
    for (const Row &r : rows) {
        EXPECT_EQ(r.date(QStringLiteral("CANCELAMENTO")), serverToday(att));
        EXPECT_EQ(r.integer(QStringLiteral("CODIGORESPONSAVEL")), 7);
        EXPECT_EQ(r.string(QStringLiteral("RESPONSAVEL")), QStringLiteral("JOAO CAIXA"));
    }
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "4.000");
    EXPECT_EQ(caixa(att), "0.00 0.00 0.00");

    // A second cancellation changes nothing.
    const std::int64_t antes = movimento(att);
    EXPECT_EQ(mensagem(att, CancelaVenda, {Serie, coo}), utf8("Esta venda já foi cancelada!!!"));
    EXPECT_EQ(mensagem(att, CancelaVenda, {Serie, coo + 1000}), utf8("Venda não encontrada!!!"));
    EXPECT_EQ(movimento(att), antes);
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
}

// One item at a time; what cannot be cancelled alone is refused with
// nothing changed; the sale cancelled afterwards gives back only the rest.
TEST_F(Cancelamentos, ItemsOfACashSaleAreCancelledOneByOne)
{
    const std::int64_t coo = cashSale(att);
    auto seq = [&](const char *codigo) {
        return countOf(att, QStringLiteral("SELECT SEQUENCIAL FROM VENDAS WHERE CODIGOPRODUTO = ?"),
                       {QString::fromLatin1(codigo)});
    };

    EXPECT_EQ(mensagem(att, CancelaItem, {seq("A")}), utf8("Item cancelado com sucesso!!!"));
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    EXPECT_EQ(caixa(att), "3.00 0.00 0.00");

    const std::int64_t antes = movimento(att);
    const struct
    {
        std::int64_t sequencial;
        const char *mensagem;
    } recusas[] = {
        {seq("A"), "Este item já foi cancelado!!!"},
        {seq("XXDESCONTOXX"), "O desconto ou acréscimo da venda não pode ser cancelado sozinho!!! Cancele a venda."},
        {seq("B"), "Este é o último item da venda!!! Cancele a venda."},
        {999999, "Item não encontrado!!!"},
    };
    for (const auto &r : recusas)
        EXPECT_EQ(mensagem(att, CancelaItem, {r.sequencial}), utf8(r.mensagem));
    EXPECT_EQ(movimento(att), antes);
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "3.000");

    EXPECT_EQ(mensagem(att, CancelaVenda, {Serie, coo}), utf8("Venda cancelada com sucesso!!!"));
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "4.000");
    EXPECT_EQ(caixa(att), "0.00 0.00 0.00");
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CANCELAMENTO IS NULL")), 0);
}

// A credit sale: its open instalments go, the statement is square again,
// its entry is cancelled and given back; an item of it cannot be cancelled.
TEST_F(Cancelamentos, ACreditSaleTakesItsInstalmentsEntryAndStatementBack)
{
    const std::int64_t coo = creditSale(att, 601, 800, 3); // 8,00 down, 2 x 6,00
    ASSERT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA")), 2);
    ASSERT_EQ(saldo(att), "12.00");
    ASSERT_EQ(caixa(att), "8.00 0.00 0.00");

    const std::int64_t item = countOf(att, QStringLiteral("SELECT SEQUENCIAL FROM VENDAS WHERE VENDA = 601"));
    EXPECT_EQ(mensagem(att, CancelaItem, {item}), utf8("Somente itens de vendas à vista podem ser cancelados!!!"));

    EXPECT_EQ(mensagem(att, CancelaVenda, {Serie, coo}), utf8("Venda cancelada com sucesso!!!"));
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA")), 0);
    EXPECT_EQ(saldo(att), "0.00");
    EXPECT_EQ(caixa(att), "0.00 0.00 0.00");
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    const auto entrada = queryAlone(att, QStringLiteral("SELECT CANCELAMENTO, RESPONSAVEL FROM RECEBIMENTOS WHERE TIPO = 'E'"));
    ASSERT_EQ(entrada.size(), 1u);
    EXPECT_EQ(entrada.front().date(QStringLiteral("CANCELAMENTO")), serverToday(att));
    EXPECT_EQ(entrada.front().string(QStringLiteral("RESPONSAVEL")), QStringLiteral("JOAO CAIXA"));
}

TEST_F(Cancelamentos, ACreditSaleWithAPaidInstalmentIsRefusedUntilTheReceiptIsCancelled)
{
    const std::int64_t venda = creditSale(att, 601, 0, 2); // 2 x 10,00
    const std::int64_t pagamento = receipt(att, 1500);      // the first and half the second
    ASSERT_EQ(saldo(att), "5.00");

    const std::int64_t antes = movimento(att);
    EXPECT_EQ(mensagem(att, CancelaVenda, {Serie, venda}),
              utf8("Esta venda possui parcelas pagas ou em remessa de convênio!!! Cancele antes os recebimentos."));
    EXPECT_EQ(movimento(att), antes);
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "6.000");

    EXPECT_EQ(mensagem(att, CancelaPagamento, {Serie, pagamento}), utf8("Recebimento cancelado com sucesso!!!"));
    EXPECT_EQ(saldo(att), "20.00");
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT SUM(VALORRESTANTE) FROM PARCELADECOMPRA WHERE VALORPAGO = 0")),
              "20.00");
    EXPECT_EQ(caixa(att), "0.00 0.00 0.00");
    EXPECT_EQ(mensagem(att, CancelaVenda, {Serie, venda}), utf8("Venda cancelada com sucesso!!!"));
    EXPECT_EQ(saldo(att), "0.00");
}

// Only the newest receipt of the customer can be given back; a receipt is
// given back once; another customer's receipt is not found.
TEST_F(Cancelamentos, AReceiptIsCancelledOnceAndOnlyWhileItIsTheNewest)
{
    creditSale(att, 601, 0, 2);
    const std::int64_t primeiro = receipt(att, 500);
    const std::int64_t segundo = receipt(att, 700);
    ASSERT_EQ(saldo(att), "8.00");

    const std::int64_t antes = movimento(att);
    EXPECT_EQ(mensagem(att, CancelaPagamento, {Serie, primeiro}),
              utf8("Este recebimento não pode ser cancelado!!! Há um recebimento posterior deste cliente."));
    EXPECT_EQ(mensagem(att, QStringLiteral("SELECT MENSAGEM FROM PROC_EXTORNAPAGAMENTO_ECF(?, ?, 13, 7, 'X')"),
                       {Serie, segundo}),
              utf8("Recebimento não encontrado!!!"));
    EXPECT_EQ(movimento(att), antes);

    EXPECT_EQ(mensagem(att, CancelaPagamento, {Serie, segundo}), utf8("Recebimento cancelado com sucesso!!!"));
    EXPECT_EQ(saldo(att), "15.00");
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT SUM(VALORPAGO) FROM PARCELADECOMPRA")), "5.00");
    const std::int64_t depois = movimento(att);
    EXPECT_EQ(mensagem(att, CancelaPagamento, {Serie, segundo}), utf8("Este recebimento já foi cancelado!!!"));
    EXPECT_EQ(movimento(att), depois);
    const auto r = queryAlone(att, QStringLiteral("SELECT CANCELAMENTO, CODIGORESPONSAVEL FROM RECEBIMENTOS WHERE NUMEROCOO = ?"),
                              {segundo});
    EXPECT_EQ(r.front().date(QStringLiteral("CANCELAMENTO")), serverToday(att));
    EXPECT_EQ(r.front().integer(QStringLiteral("CODIGORESPONSAVEL")), 7);
}

/* ------------------------------------------------------------------------ */
/* Two computers                                                            */
/* ------------------------------------------------------------------------ */

class CancelamentoConcorrente : public ::testing::TestWithParam<DbMode>
{
};

// Two computers cancel one sale at the same moment: the second waits for the
// first, runs again on what it committed (RepeteTransacao, as the window
// does) and is answered that the sale is cancelled; stock and cash move once.
TEST_P(CancelamentoConcorrente, OneSaleIsCancelledOnceByTwoComputersAtOnce)
{
    DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
    ShopDatabase db(GetParam());
    Attachment primeira = Attachment::connect(db.userParams());
    seedShop(primeira);
    const std::int64_t coo = cashSale(primeira);
    Attachment segunda = Attachment::connect(db.userParams());
    Attachment monitor = db.connectAdmin();
    const std::int64_t segundaId = attachmentId(segunda);
    Wait::Instant pausas;

    const TransactionOptions gravacao{false, true, 10};
    Transaction primeiraTra(primeira, gravacao);
    const auto primeiraResposta = primeira.query(primeiraTra, CancelaVenda, {Serie, coo});

    int tentativas = 0;
    auto outra = std::async(std::launch::async, [&] {
        return RepeteTransacao(
            [&] {
                ++tentativas;
                Transaction tra(segunda, gravacao);
                const auto rows = segunda.query(tra, CancelaVenda, {Serie, coo});
                tra.commit();
                return rows.front().string(QStringLiteral("MENSAGEM"));
            },
            gravacao);
    });
    const bool esperando = awaitStatementRunning(monitor, segundaId, QStringLiteral("PROC_EXTORNAVENDA_ECF"), [&] {
        return outra.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    EXPECT_TRUE(esperando) << "the second cancellation was never seen waiting";
    primeiraTra.commit();
    ASSERT_EQ(outra.wait_for(std::chrono::seconds(30)), std::future_status::ready);

    EXPECT_EQ(primeiraResposta.front().string(QStringLiteral("MENSAGEM")), utf8("Venda cancelada com sucesso!!!"));
    EXPECT_EQ(outra.get(), utf8("Esta venda já foi cancelada!!!"));
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(stockOf(primeira, QStringLiteral("A")), "10.000");
    EXPECT_EQ(caixa(primeira), "0.00 0.00 0.00");
    EXPECT_EQ(countOf(primeira, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, CancelamentoConcorrente, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

} // namespace cancelamentos_banco
