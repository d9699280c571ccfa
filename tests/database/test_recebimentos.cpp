// The customer's debt and fines, and the receipts of instalments and of
// agreement remittances: PROC_CALCULAMULTA, PROC_RETORNADEBITOCLIENTE,
// PROC_ITENSDEBITOCLIENTE, PROC_EXECUTABAIXA and PROC_EXECUTABAIXACONVENIO.

#include "common/dados/RepeteTransacao.h"
#include "common/fb/Transaction.h"
#include "common/processo/Wait.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <future>
#include <string>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace recebimentos_banco {

// Amounts are compared as decimal text at the column's own scale, such as "1.50", so the
// comparison is exact and a failed check prints the amount as a reader would write it.
std::string dec(const Row &row, const char *column)
{
    return decimalText(row.numeric(QString::fromLatin1(column)));
}

// The procedures count days late from the server's date, so the tests take their days from the
// same clock; the test machine's own date could differ around midnight or in another time zone.
// RDB$DATABASE holds exactly one row, which is why front() needs no check.
QDate serverToday(Attachment &att)
{
    return *queryAlone(att, QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE")).front().date(QStringLiteral("CURRENT_DATE"));
}

// Fines of "Multa com Juros Mensais" at JUROS 3,00 (MORA 0,1000) after 5
// days; customers 12 and 13, agreement 3 with customer 40; an open till
// session 1 at terminals 1 and 2.
void seedShop(Attachment &att)
{
    Transaction tra(att);
    // The fine's settings are set explicitly so that the expected amounts don't rest on the
    // defaults of a new database. MORA agrees with JUROS here: 3 % a month over 30 days is 0,1 % a
    // day. Tests that need another rule update PADRAO again.
    att.execute(tra, QStringLiteral("UPDATE PADRAO SET TIPOMULTA = 'Multa com Juros Mensais', JUROS = 3, MORA = 0.1, "
                                    "TOLERANCIA = 5"));
    // The terminal comes before the session in these calls. Terminal 3 is left without a session,
    // and the refusal case for a closed till relies on that.
    openTillSession(att, tra, 1, 1);
    openTillSession(att, tra, 2, 1);
    att.execute(tra, QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (3, 'PREFEITURA')"));
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (13, 'JOSE PEREIRA')"));
    // Customer 40 alone is tied to agreement 3, so the remittance tests use this customer while 12
    // and 13 pay their instalments directly.
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (40, 'ANA LIMA', 3)"));
    tra.commit();
}

// An open instalment of a customer, due `dias` days before today (after,
// when negative); its key.
std::int64_t instalment(Attachment &att, std::int64_t cliente, std::int64_t venda, int dias, std::int64_t valorCents,
                        std::optional<std::int64_t> remessa = std::nullopt)
{
    // Days late are subtracted: 10 gives a due date ten days ago, -3 one three days ahead, and 0
    // today.
    const QDate vencimento = serverToday(att).addDays(-dias);
    Transaction tra(att);
    // A new instalment has paid nothing, so VALORRESTANTE starts equal to VALOR. MULTA starts at
    // zero even when the due date is long past: the fine appears when the debt is worked out, not
    // when the row is inserted. Without `remessa` the REMESSACONVENIO column is NULL, which leaves
    // the instalment free to be received directly.
    const std::optional<Row> row =
        att.execute(tra, QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, "
                                        "VENCIMENTO, VALOR, VALORPAGO, VALORRESTANTE, MULTA, REMESSACONVENIO) "
                                        "VALUES (?, ?, 'PARCELA', ?, ?, 0, ?, 0, ?) RETURNING SEQUENCIAL"),
                    {cliente, venda, vencimento, cents(valorCents), cents(valorCents), remessa ? Value(*remessa) : Value()});
    // The procedures run on another attachment, which can't see the row until this commit.
    tra.commit();
    return *row->integer(QStringLiteral("SEQUENCIAL"));
}

// A receipt as the sale screen passes it (terminal 1, session 1).
struct Baixa
{
    // Tests fill this with designated initializers, which have to follow the order of the fields,
    // so a new field's place matters to the callers.
    std::int64_t cliente = 12;
    // The amount to be recorded as received, not the cash handed over. With 10000 here and 15000
    // in `dinheiro` the receipt is 100,00 and the change 50,00.
    std::int64_t valorPago = 0; // cents
    // Signed: a negative value is a discount and a positive one a surcharge. The amount that goes
    // to the debt is valorPago minus this, so 14500 with -500 settles 150,00, and 2500 with 500
    // settles 20,00.
    std::int64_t multaManual = 0;
    std::int64_t dinheiro = 0;
    // "S" pays the amounts marked in PAGAMENTOSELETIVO; "N" spreads the payment over the
    // customer's instalments, the oldest first.
    QString seletivo = QStringLiteral("N");
    std::int64_t caixa = 1;
    // Left empty, it reaches the procedure as NULL and the debt is worked out for the server's
    // today.
    std::optional<QDate> dia = std::nullopt; // DATAMOVIMENTO: the day the window showed the debt for
};

// The arguments are positional and must keep the procedure's order. Nothing is committed here, so
// the caller decides the fate of the receipt. Each call takes a new number from GEN_NUMEROCOO;
// Firebird generators stand outside transactions, so a refused receipt still uses up its number.
void baixa(Attachment &att, Transaction &tra, const Baixa &b)
{
    att.execute(tra,
                QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXA(?, ?, ?, ?, ?, ?, ?, ?, "
                               "NEXT VALUE FOR GEN_NUMEROCOO, 0, 1)"),
                {b.dia ? Value(*b.dia) : Value(), utf8("NÃO FISCAL"), b.caixa, b.cliente, cents(b.valorPago),
                 cents(b.multaManual), cents(b.dinheiro), b.seletivo});
}

// A refusal is thrown out of baixa() before the commit is reached, so a refused receipt is never
// committed. An accepted one is committed on return and can be read through the other attachment.
void baixaSozinha(Attachment &att, const Baixa &b)
{
    Transaction tra(att);
    baixa(att, tra, b);
    tra.commit();
}

// Settles a whole remittance within the caller's transaction and leaves the commit to the caller,
// which lets a test hold the row locked while another terminal tries. `dinheiro` and `caixa` count
// for the checkout form alone; the back office form passes zeros in their place and 'Y' as its
// last argument.
void baixaConvenio(Attachment &att, Transaction &tra, std::int64_t remessa, std::int64_t dinheiro, bool retaguarda,
                   std::int64_t caixa = 1)
{
    if (retaguarda) // as the back office's remittance window passes it
        att.execute(tra,
                    QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXACONVENIO(CURRENT_DATE, '', ?, 0, 0, "
                                   "NEXT VALUE FOR GEN_NUMEROCOO, 0, 0, 'Y')"),
                    {remessa});
    else
        att.execute(tra,
                    QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXACONVENIO(NULL, ?, ?, ?, ?, "
                                   "NEXT VALUE FOR GEN_NUMEROCOO, 0, 1, NULL)"),
                    {utf8("NÃO FISCAL"), remessa, cents(dinheiro), caixa});
}

// What the customer owes, as the receipt window reads it: "SOMAVALOR SOMAMULTA"
// (for the server's day, or for `dia`).
std::string debito(Attachment &att, std::int64_t cliente, std::optional<QDate> dia = std::nullopt)
{
    // Asking for an explicit day lets a test see the debt as a window opened the evening before
    // would have shown it.
    const QDate data = dia ? *dia : serverToday(att);
    // The procedure is more than a query: it writes the fines it works out to MULTA on the
    // instalments. The commit keeps them, so calling this helper can change what a later read of
    // the instalment shows.
    Transaction tra(att);
    const auto rows = att.query(tra, QStringLiteral("SELECT SOMAVALOR, SOMAMULTA FROM PROC_RETORNADEBITOCLIENTE(?, ?)"),
                                {cliente, data});
    tra.commit();
    // One row is expected even for a customer who owes nothing. Any other count is returned as
    // text, so the comparison in the test fails with the number of rows instead of reading a row
    // that isn't there.
    return rows.size() == 1 ? dec(rows[0], "SOMAVALOR") + " " + dec(rows[0], "SOMAMULTA")
                            : "rows: " + std::to_string(rows.size());
}

// Every row a receipt writes, counted: nothing is written by a refusal.
std::int64_t linhasGravadas(Attachment &att)
{
    // Instalments exist before the receipt, so they are counted by their last payment date, which
    // instalment() leaves NULL. In a freshly seeded shop the sum is therefore 0, and after an
    // accepted receipt a test has to compare with an earlier count instead.
    return countOf(att, QStringLiteral("SELECT (SELECT COUNT(*) FROM RECEBIMENTOS) + (SELECT COUNT(*) FROM CAIXA) + "
                                       "(SELECT COUNT(*) FROM FICHA) + (SELECT COUNT(*) FROM CHEQUES) + "
                                       "(SELECT COUNT(*) FROM VENDACARTAO) + (SELECT COUNT(*) FROM PARCELADECOMPRA "
                                       "WHERE DATAULTIMOPAGAMENTO IS NOT NULL) FROM RDB$DATABASE"));
}

// The key must exist, since front() is taken without a check.
std::string restante(Attachment &att, std::int64_t sequencial)
{
    const auto rows = queryAlone(att, QStringLiteral("SELECT VALORRESTANTE FROM PARCELADECOMPRA WHERE SEQUENCIAL = ?"),
                                 {sequencial});
    return dec(rows.front(), "VALORRESTANTE");
}

// Every test gets its own instance, and so its own seeded database. Rows are prepared and
// inspected through `adm` while the procedures are called through `att`, so what one side writes
// must be committed before the other sees it.
class Recebimentos : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the database and both connections are ready
    // when the seed is written.
    Recebimentos() { seedShop(adm); }

    // Declared before the attachments so that it is destroyed after them: the connections are
    // closed while the database is still there.
    ShopDatabase db;
    Attachment adm = db.connectAdmin();              // the rows around a receipt
    Attachment att = Attachment::connect(db.userParams()); // the programs' calls
};

/* ------------------------------------------------------------------------ */
/* Fines and the debt                                                       */
/* ------------------------------------------------------------------------ */

// The house rule: 150,00 due N days ago, JUROS 3,00 (MORA 0,1000),
// TOLERANCIA 5.
TEST_F(Recebimentos, FinesFollowTheHouseRuleToTheCent)
{
    struct Caso
    {
        const char *nome;
        const char *tipoMulta;
        int dias;
        std::int64_t valor;
        const char *esperado; // SOMAVALOR SOMAMULTA
    };
    // At 0,1 % a day the tolerance decides whether there is a fine, not how many days it covers:
    // five days late cost nothing, while six cost 150,00 x 0,6 % = 0,90, the first five included.
    // The 33,33 case gives 0,23331 and so 0,23; rounding each day to 0,03 first would give 0,21.
    const Caso casos[] = {
        {"not yet due", "Multa com Juros Mensais", -3, 15000, "150.00 0.00"},
        {"within the tolerance", "Multa com Juros Mensais", 5, 15000, "150.00 0.00"},
        {"one day beyond it: six days", "Multa com Juros Mensais", 6, 15000, "150.00 0.90"},
        {"ten days", "Multa com Juros Mensais", 10, 15000, "150.00 1.50"},
        {"rounded once, to the cent", "Multa com Juros Mensais", 7, 3333, "33.33 0.23"},
        {"manual fines", "Multa Manual", 10, 15000, "150.00 0.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The debt is summed over the customer's instalments, so the previous case's instalment
        // has to go before the next one is added.
        runAlone(adm, QStringLiteral("DELETE FROM PARCELADECOMPRA"));
        runAlone(adm, QStringLiteral("UPDATE PADRAO SET TIPOMULTA = ?"), {latin(c.tipoMulta)});
        instalment(adm, 12, 100, c.dias, c.valor);
        EXPECT_EQ(debito(att, 12), c.esperado);
    }
    EXPECT_EQ(debito(att, 13), "0.00 0.00"); // no instalment: one row of zeros
}

// Selected by the receipt window, executed by the customer register: the
// same row, and the fines written on the instalments.
TEST_F(Recebimentos, TheDebtIsBothSelectedAndExecuted)
{
    const std::int64_t seq = instalment(adm, 12, 100, 10, 15000);
    // Not due for another twenty days, so it adds 50,00 to the debt and nothing to the fines:
    // 150,00 + 50,00 with a fine of 1,50.
    instalment(adm, 12, 101, -20, 5000);
    Transaction tra(att);
    const std::optional<Row> executado = att.execute(
        tra, QStringLiteral("EXECUTE PROCEDURE PROC_RETORNADEBITOCLIENTE(?, ?)"), {std::int64_t(12), serverToday(att)});
    tra.commit();
    ASSERT_TRUE(executado);
    EXPECT_EQ(dec(*executado, "SOMAVALOR") + " " + dec(*executado, "SOMAMULTA"), "200.00 1.50");
    EXPECT_EQ(debito(att, 12), "200.00 1.50");
    // Read through the other attachment, so the fine is seen as committed on the instalment and
    // not merely returned in the procedure's row.
    EXPECT_EQ(decimalText(queryAlone(adm, QStringLiteral("SELECT MULTA FROM PARCELADECOMPRA WHERE SEQUENCIAL = ?"),
                                     {seq})
                              .front()
                              .numeric(QStringLiteral("MULTA"))),
              "1.50");
}

// The statement's items: the sold rows (not cancelled) of the sales that
// still have an open instalment, by date and key.
TEST_F(Recebimentos, TheStatementItemsAreThoseOfSalesStillOwed)
{
    const QDate hoje = serverToday(att);
    // Adds one sold item. Whether `cancelada` is null is what counts, not its text: a non-null
    // value puts today's date in CANCELAMENTO, and null leaves the item as sold.
    const auto venda = [&](std::int64_t numero, const QDate &dia, const char *produto, const char *cancelada) {
        runAlone(adm,
                 QStringLiteral("INSERT INTO VENDAS (VENDA, DATA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, PRECOUNITARIO, "
                                "SUBTOTAL, DESCONTO, PRECOTOTAL, CODIGOCLIENTE, NATUREZA, CANCELAMENTO) "
                                "VALUES (?, ?, 'X', ?, 1, 10, 10, 0, 10, 12, 'Prazo', ?)"),
                 {numero, dia, latin(produto), cancelada ? Value(hoje) : Value()});
    };
    // The rows are inserted out of date order, and the two items of sale 100 are kept apart. The
    // expected list thus depends on the date first (102 before 100) and on the key within a day
    // (PRIMEIRO before SEGUNDO).
    venda(100, hoje.addDays(-2), "PRIMEIRO", nullptr);
    venda(101, hoje.addDays(-5), "PAGO", nullptr);
    venda(102, hoje.addDays(-9), "ANTIGO", nullptr);
    venda(102, hoje.addDays(-9), "CANCELADO", "Y");
    venda(100, hoje.addDays(-2), "SEGUNDO", nullptr);
    instalment(adm, 12, 100, -10, 2000);
    // This update goes by sale, so it has to run before the next instalment of sale 100 is
    // inserted, or it would settle that one too. The sale ends with one paid and one open
    // instalment: it is still owed, and its items must be listed once each, not once for each
    // instalment.
    runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET VALORRESTANTE = 0 WHERE CODIGOVENDA = 100"));
    instalment(adm, 12, 100, -40, 2000);
    instalment(adm, 12, 102, -10, 1000);
    // The single instalment of sale 101 is settled, so nothing of that sale is owed and its item
    // PAGO has to be missing from the statement.
    const std::int64_t paga = instalment(adm, 12, 101, -10, 1000);
    runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET VALORRESTANTE = 0 WHERE SEQUENCIAL = ?"), {paga});

    QStringList produtos;
    for (const Row &r : queryAlone(adm, QStringLiteral("SELECT VENDA, PRODUTO FROM PROC_ITENSDEBITOCLIENTE(?) "
                                                       "ORDER BY DATA, SEQUENCIAL"),
                                   {std::int64_t(12)}))
        produtos << QString::number(*r.integer(QStringLiteral("VENDA"))) + u' ' + r.string(QStringLiteral("PRODUTO"));
    EXPECT_EQ(produtos, (QStringList{QStringLiteral("102 ANTIGO"), QStringLiteral("100 PRIMEIRO"),
                                     QStringLiteral("100 SEGUNDO")}));
}

/* ------------------------------------------------------------------------ */
/* Receipt of instalments                                                   */
/* ------------------------------------------------------------------------ */

// 100,00 of the ten-day case (151,50 with its fine) paid with 150,00 in
// cash: the fine first, then the instalment; 51,50 left, and no new fine on
// the day of the payment.
TEST_F(Recebimentos, APaymentSettlesTheFinesFirstAndIsRecordedOnceWhole)
{
    const std::int64_t seq = instalment(adm, 12, 100, 10, 15000);
    // Confirms the starting debt, so that a wrong fine stops the test here instead of showing up
    // as wrong amounts after the payment.
    ASSERT_EQ(debito(att, 12), "150.00 1.50");

    baixaSozinha(att, {.valorPago = 10000, .dinheiro = 15000});

    // Reading the debt works the fines out again, so the MULTA of zero checked below also proves
    // that this second reading put no fine back on the 51,50 still open.
    EXPECT_EQ(debito(att, 12), "51.50 0.00");
    const Row p = queryAlone(adm, QStringLiteral("SELECT * FROM PARCELADECOMPRA WHERE SEQUENCIAL = ?"), {seq}).front();
    // Of the 100,00 paid, 1,50 goes to the fine and 98,50 to the instalment, so VALORPAGO holds
    // the instalment's share and not the whole receipt.
    EXPECT_EQ(dec(p, "VALORPAGO"), "98.50");
    EXPECT_EQ(dec(p, "VALORRESTANTE"), "51.50");
    EXPECT_EQ(dec(p, "MULTA"), "0.00");
    // The REF columns keep what was owed just before this payment, while VALORRESTANTE and MULTA
    // already show what is left after it.
    EXPECT_EQ(dec(p, "REFVALORRESTANTE"), "150.00");
    EXPECT_EQ(dec(p, "REFMULTA"), "1.50");
    EXPECT_EQ(dec(p, "MULTAULTIMOPAGAMENTO"), "1.50");
    EXPECT_EQ(p.date(QStringLiteral("DATAULTIMOPAGAMENTO")), serverToday(att));

    const auto rec = queryAlone(adm, QStringLiteral("SELECT * FROM RECEBIMENTOS"));
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].string(QStringLiteral("TIPO")), QStringLiteral("R"));
    EXPECT_EQ(dec(rec[0], "VALOR"), "100.00");
    EXPECT_EQ(rec[0].integer(QStringLiteral("CLIENTE")), 12);
    // The instalment points to its last receipt through the receipt's MOVIMENTO, so both must
    // carry the same number.
    EXPECT_EQ(p.integer(QStringLiteral("CODIGOULTIMOPAGAMENTO")), rec[0].integer(QStringLiteral("MOVIMENTO")));
    const auto caixa = queryAlone(adm, QStringLiteral("SELECT * FROM CAIXA"));
    ASSERT_EQ(caixa.size(), 1u);
    // The till row keeps the cash handed over, the change and the net amount: 150,00 - 50,00 =
    // 100,00, the same as the receipt's VALOR.
    EXPECT_EQ(dec(caixa[0], "DINHEIRO"), "150.00");
    EXPECT_EQ(dec(caixa[0], "TROCO"), "50.00");
    EXPECT_EQ(dec(caixa[0], "TOTAL"), "100.00");
    const auto ficha = queryAlone(adm, QStringLiteral("SELECT * FROM FICHA"));
    ASSERT_EQ(ficha.size(), 1u);
    // The customer's ledger splits the receipt into principal and fine: 98,50 + 1,50 = 100,00.
    EXPECT_EQ(dec(ficha[0], "CREDITO"), "98.50");
    EXPECT_EQ(dec(ficha[0], "MULTA"), "1.50");
    // One document, one time.
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(DISTINCT R.NUMEROCOO) + COUNT(DISTINCT R.HORA) FROM RECEBIMENTOS R "
                                          "JOIN CAIXA C ON C.NUMEROCOO = R.NUMEROCOO AND C.HORA = R.HORA "
                                          "JOIN FICHA F ON F.HORA = R.HORA "
                                          "JOIN PARCELADECOMPRA P ON P.NUMEROCOOULTIMOPAGTO = R.NUMEROCOO")),
              2);
}

// Two overdue instalments and one not yet due: every fine before any
// instalment, then the oldest instalments first.
TEST_F(Recebimentos, TheOldestInstalmentsArePaidAfterAllTheFines)
{
    const std::int64_t velha = instalment(adm, 12, 100, 10, 15000);  // fine 1,50
    const std::int64_t media = instalment(adm, 12, 101, 7, 10000);   // fine 0,70
    const std::int64_t nova = instalment(adm, 12, 102, -30, 5000);
    baixaSozinha(att, {.valorPago = 15300, .dinheiro = 15300});
    EXPECT_EQ(restante(adm, velha), "0.00");
    EXPECT_EQ(restante(adm, media), "99.20"); // 153,00 - 2,20 - 150,00 = 0,80 of it
    EXPECT_EQ(restante(adm, nova), "50.00");
    // What is left is 99,20 of the middle instalment and the untouched 50,00 of the one not yet
    // due; both fines are gone.
    EXPECT_EQ(debito(att, 12), "149.20 0.00");
}

// A discount (negative MULTAMANUAL) makes the amount paid settle more; a
// surcharge is paid over the debt.
TEST_F(Recebimentos, TheOperatorsAdjustmentIsPaidBesideTheDebt)
{
    instalment(adm, 12, 100, -10, 10000);
    // Three days late is within the tolerance of five, so the debt is exactly 150,00 and the
    // payment of 145,00 with a discount of 5,00 clears it.
    instalment(adm, 12, 101, 3, 5000);
    baixaSozinha(att, {.valorPago = 14500, .multaManual = -500, .dinheiro = 14500});
    EXPECT_EQ(debito(att, 12), "0.00 0.00");

    instalment(adm, 13, 102, -10, 2000);
    // The surcharge of 5,00 is taken out of the 25,00 paid, which leaves 20,00 for the instalment.
    // The cash of 30,00 merely covers the payment.
    baixaSozinha(att, {.cliente = 13, .valorPago = 2500, .multaManual = 500, .dinheiro = 3000});
    EXPECT_EQ(debito(att, 13), "0.00 0.00");
    // Receipts are recorded at the amount paid, after the discount and with the surcharge: 145,00
    // + 25,00 = 170,00, although the two debts also came to 150,00 + 20,00.
    EXPECT_EQ(decimalText(toNumeric(queryAlone(adm, QStringLiteral("SELECT SUM(VALOR) FROM RECEBIMENTOS")).front().at(0))),
              "170.00");
}

// Each refusal names its reason and writes nothing.
TEST_F(Recebimentos, ARefusedReceiptWritesNothing)
{
    instalment(adm, 12, 100, 10, 15000); // 151,50 with its fine
    // No row is added to REMESSACONVENIO here: the number on the instalment is enough for a direct
    // receipt from customer 40 to be refused.
    instalment(adm, 40, 200, 0, 3000, 9);
    // A cheque waiting at terminal 2 counts towards what is handed over there. With 89,99 in cash
    // it makes 99,99, a cent short of the 100,00 to be received. It belongs to terminal 2, and the
    // other cases use other terminals.
    runAlone(adm, QStringLiteral("INSERT INTO AUXCHEQUES (CAIXA, BANCO, VALOR) VALUES (2, '001', 10)"));
    struct Caso
    {
        const char *nome;
        Baixa baixa;
        const char *mensagem;
    };
    // The limits are tried at their edge: 151,51 against a debt of 151,50, a surcharge of 5,00 on
    // a payment of 5,00, which would leave nothing for the debt, and 99,99 in cash for 100,00.
    const Caso casos[] = {
        {"nothing paid", {.valorPago = 0}, "O valor a pagar não pode ser igual a zero!!!"},
        {"negative", {.valorPago = -100}, "O valor a pagar não pode ser negativo!!!"},
        {"a cent above the debt and fines", {.valorPago = 15151, .dinheiro = 20000},
         "O Valor a ser recebido não pode ser maior que o valor devido !!!"},
        {"a surcharge as large as the payment", {.valorPago = 500, .multaManual = 500, .dinheiro = 500},
         "O Valor a pagar deve ser maior que o valor do acréscimo!!!"},
        {"no debt", {.cliente = 13, .valorPago = 100, .dinheiro = 100}, "Não há compra para ser recebida!!!"},
        {"paid short", {.valorPago = 10000, .dinheiro = 9999}, "O valor registrado não pode ser menor que o valor a receber !!!"},
        {"a cheque short as well", {.valorPago = 10000, .dinheiro = 8999, .caixa = 2},
         "O valor registrado não pode ser menor que o valor a receber !!!"},
        {"closed till", {.valorPago = 100, .dinheiro = 100, .caixa = 3},
         "Não existe sessão de caixa aberta neste terminal!!!"},
        {"in a remittance", {.cliente = 40, .valorPago = 100, .dinheiro = 100},
         "Recebimento não permitido!!! Já foi emitida um remessa para convênio que inclui este cliente!!!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString erro = refusal([&] { baixaSozinha(att, c.baixa); });
        EXPECT_TRUE(erro.contains(utf8(c.mensagem))) << erro.toStdString();
        // Zero is the right count after each case because no receipt has yet been accepted in this
        // test. An accepted payment has to stay after the loop.
        EXPECT_EQ(linhasGravadas(adm), 0);
    }
    // The waiting cheque must outlive the refusals, so that the operator can correct the payment
    // without entering it again.
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM AUXCHEQUES")), 1);
    EXPECT_EQ(debito(att, 12), "150.00 1.50");
    // The exact total is accepted.
    baixaSozinha(att, {.valorPago = 15150, .dinheiro = 15150});
    EXPECT_EQ(debito(att, 12), "0.00 0.00");
}

/* ------------------------------------------------------------------------ */
/* Selective payment                                                        */
/* ------------------------------------------------------------------------ */

class PagamentoSeletivo : public Recebimentos
{
protected:
    // The base class has already seeded the shop when this runs. The three instalments of 30,00,
    // 40,00 and 50,00 are not yet due, so no fine mixes with the marked amounts.
    PagamentoSeletivo()
    {
        a = instalment(adm, 12, 100, -10, 3000);
        b = instalment(adm, 12, 101, -40, 4000);
        c = instalment(adm, 12, 102, -70, 5000);
    }

    // Stores the amount chosen for one instalment and makes it visible to the receipt, which reads
    // the marks from the table rather than from its arguments. It takes a Value, so NULL can be
    // passed to remove a mark.
    void marca(std::int64_t seq, const Value &valor)
    {
        runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = ? WHERE SEQUENCIAL = ?"),
                 {valor, seq});
    }

    std::int64_t a = 0, b = 0, c = 0;
};

TEST_F(PagamentoSeletivo, PaysExactlyTheMarkedAmountsAndClearsTheMarks)
{
    // The marks skip the instalment due first, which an ordinary receipt would pay before these
    // two. Its 30,00 staying open shows that the marks, not the due dates, direct the payment.
    marca(b, cents(4000));
    marca(c, cents(2000));
    baixaSozinha(att, {.valorPago = 6000, .dinheiro = 6000, .seletivo = QStringLiteral("S")});
    EXPECT_EQ(restante(adm, a), "30.00");
    EXPECT_EQ(restante(adm, b), "0.00");
    EXPECT_EQ(restante(adm, c), "30.00");
    // Used marks must go back to NULL: left in place, they would be added to the customer's next
    // selective payment.
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE PAGAMENTOSELETIVO IS NOT NULL")), 0);
}

TEST_F(PagamentoSeletivo, MarksThatNoLongerAddUpOrPassTheDebtAreRefused)
{
    instalment(adm, 12, 103, 0, 1000, 9); // in a remittance, not marked
    struct Caso
    {
        const char *nome;
        std::vector<std::pair<char, Value>> marcas; // instalment 'a', 'b' or 'c' and its mark
        std::int64_t pago;
        std::int64_t ajuste;
        const char *mensagem;
    };
    // The marks have to add up to the amount paid minus the adjustment. 40,00 marked against 60,00
    // paid fails, and so does 30,00 marked against 30,00 paid with a discount of 5,00, which calls
    // for 35,00. A mark of zero counts as no mark, and 30,01 passes the 30,00 due.
    const Caso casos[] = {
        {"changed since the confirmation", {{'b', cents(4000)}}, 6000, 0,
         "Os valores do pagamento seletivo foram alterados!!! Refaça o pagamento seletivo!!!"},
        {"above what is due", {{'a', cents(3001)}}, 3001, 0,
         "O valor a pagar não pode ser maior que o valor devido !!!"},
        {"all zero", {{'a', cents(0)}}, 1000, 0, "Não foi cadastrado nenhum pagamento seletivo!!!"},
        {"a discount beside marks that do not add up", {{'a', cents(3000)}}, 3000, -500,
         "Os valores do pagamento seletivo foram alterados!!! Refaça o pagamento seletivo!!!"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A refused receipt leaves the marks as they were, so those of the previous case have to
        // be cleared before the next ones are set.
        runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = NULL"));
        for (const auto &[parcela, valor] : caso.marcas)
            marca(parcela == 'a' ? a : parcela == 'b' ? b : c, valor);
        const QString erro = refusal([&] {
            baixaSozinha(att, {.valorPago = caso.pago, .multaManual = caso.ajuste, .dinheiro = caso.pago,
                               .seletivo = QStringLiteral("S")});
        });
        EXPECT_TRUE(erro.contains(utf8(caso.mensagem))) << erro.toStdString();
        EXPECT_EQ(linhasGravadas(adm), 0);
    }
    // A selective payment is refused only when a marked instalment is in a
    // remittance.
    runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = NULL"));
    marca(a, cents(3000));
    // 25,00 paid and a discount of 5,00 match the mark of 30,00, so this is accepted although the
    // customer has an unmarked instalment in remittance 9.
    baixaSozinha(att, {.valorPago = 2500, .multaManual = -500, .dinheiro = 2500, .seletivo = QStringLiteral("S")});
    EXPECT_EQ(restante(adm, a), "0.00");
    // The accepted payment has cleared the earlier mark, so this 10,00 is the single mark left and
    // agrees with the amount paid below. The remittance is then the reason for the refusal, not a
    // wrong sum.
    runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = 10 WHERE REMESSACONVENIO = 9"));
    const QString erro = refusal(
        [&] { baixaSozinha(att, {.valorPago = 1000, .dinheiro = 1000, .seletivo = QStringLiteral("S")}); });
    EXPECT_TRUE(erro.contains(utf8("Recebimento não permitido!!!"))) << erro.toStdString();
}

/* ------------------------------------------------------------------------ */
/* Agreement remittances                                                    */
/* ------------------------------------------------------------------------ */

class RemessaConvenio : public Recebimentos
{
protected:
    // Two instalments of customer 40, 50,00 and 30,00, make up the 80,00 of remittance 9. The
    // third carries no remittance number and shows whether a settlement reaches beyond its
    // remittance.
    RemessaConvenio()
    {
        runAlone(adm, QStringLiteral("INSERT INTO REMESSACONVENIO (REMESSA, CONVENIO, DATALIMITE, VALORTOTAL, STATUS) "
                                     "VALUES (9, 3, CURRENT_DATE, 80, 'em aberto')"));
        // Ten days late, past the tolerance, yet the tests expect the remittance to be settled at
        // 80,00 without a fine.
        um = instalment(adm, 40, 200, 10, 5000, 9);
        dois = instalment(adm, 40, 201, -5, 3000, 9);
        fora = instalment(adm, 40, 202, -35, 2000);
    }

    QString situacao()
    {
        return queryAlone(adm, QStringLiteral("SELECT STATUS FROM REMESSACONVENIO WHERE REMESSA = 9")).front().string(
            QStringLiteral("STATUS"));
    }

    std::int64_t um = 0, dois = 0, fora = 0;
};

TEST_F(RemessaConvenio, AnOpenRemittanceIsSettledAtTheCheckoutOnce)
{
    Transaction tra(att);
    // 100,00 in cash for a remittance of 80,00, so 20,00 of change is expected in the till row.
    baixaConvenio(att, tra, 9, 10000, false);
    tra.commit();

    EXPECT_EQ(situacao(), QStringLiteral("Baixada"));
    EXPECT_EQ(restante(adm, um), "0.00");
    EXPECT_EQ(restante(adm, dois), "0.00");
    // Belongs to the same customer but not to the remittance, so it must stay open.
    EXPECT_EQ(restante(adm, fora), "20.00");
    const auto rec = queryAlone(adm, QStringLiteral("SELECT TIPO, VALOR FROM RECEBIMENTOS"));
    ASSERT_EQ(rec.size(), 1u);
    // A remittance is recorded as type C, where a receipt of a customer's instalments has type R.
    EXPECT_EQ(rec[0].string(QStringLiteral("TIPO")), QStringLiteral("C"));
    EXPECT_EQ(dec(rec[0], "VALOR"), "80.00");
    const auto caixa = queryAlone(adm, QStringLiteral("SELECT DINHEIRO, TROCO FROM CAIXA"));
    ASSERT_EQ(caixa.size(), 1u);
    EXPECT_EQ(dec(caixa[0], "DINHEIRO"), "100.00");
    EXPECT_EQ(dec(caixa[0], "TROCO"), "20.00");
    EXPECT_EQ(dec(queryAlone(adm, QStringLiteral("SELECT CREDITO FROM FICHA WHERE CODIGO = 40")).front(), "CREDITO"),
              "80.00");

    // Again, from this terminal, another or the back office: refused, nothing written.
    const std::int64_t antes = linhasGravadas(adm);
    for (bool retaguarda : {false, true}) {
        SCOPED_TRACE(retaguarda ? "back office" : "checkout");
        Transaction outra(att);
        const QString erro = refusal([&] { baixaConvenio(att, outra, 9, 10000, retaguarda, 2); });
        EXPECT_TRUE(erro.contains(utf8("Esta remessa já foi baixada ou cancelada!!!"))) << erro.toStdString();
        // Ends the refused attempt before the rows are counted and before the next attempt opens
        // its own transaction on the same attachment.
        outra.rollback();
        EXPECT_EQ(linhasGravadas(adm), antes);
    }
}

TEST_F(RemessaConvenio, TheBackOfficeSettlesWithoutTillRowsAndTheCheckoutThenRefuses)
{
    Transaction tra(att);
    baixaConvenio(att, tra, 9, 0, true);
    tra.commit();
    EXPECT_EQ(situacao(), QStringLiteral("Baixada"));
    EXPECT_EQ(restante(adm, um), "0.00");
    // The instalments are settled and the status changes, but no money passes through a till, so
    // neither a receipt nor a till row is written.
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTOS")), 0);
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);

    Transaction outra(att);
    // With no receipt on record, the refusal can't come from finding an earlier receipt; the back
    // office's settlement itself has to bar the checkout.
    const QString erro = refusal([&] { baixaConvenio(att, outra, 9, 10000, false); });
    EXPECT_TRUE(erro.contains(utf8("Esta remessa já foi baixada ou cancelada!!!"))) << erro.toStdString();
}

TEST_F(RemessaConvenio, AnUnknownOrShortPaidRemittanceIsRefused)
{
    // Remittance 77 doesn't exist, and 79,99 is a cent short of the 80,00 of remittance 9. The
    // message for the first must name the number that was asked for.
    for (const auto &[remessa, dinheiro, mensagem] :
         {std::tuple{std::int64_t(77), std::int64_t(10000), "A remessa 77 não está cadastrada!!!"},
          std::tuple{std::int64_t(9), std::int64_t(7999), "O valor registrado não pode ser menor que o valor a receber !!!"}}) {
        Transaction tra(att);
        const QString erro = refusal([&] { baixaConvenio(att, tra, remessa, dinheiro, false); });
        EXPECT_TRUE(erro.contains(utf8(mensagem))) << erro.toStdString();
    }
    EXPECT_EQ(situacao(), QStringLiteral("em aberto"));
    EXPECT_EQ(linhasGravadas(adm), 0);
}

/* ------------------------------------------------------------------------ */
/* Several terminals                                                        */
/* ------------------------------------------------------------------------ */

class RecebimentoConcorrente : public ::testing::TestWithParam<DbMode>
{
protected:
    // The check for a server comes first, before a database is created for the mode. That is why
    // `banco` is an optional and the attachments start out unconnected until this has run.
    void SetUp() override
    {
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        banco.emplace(GetParam());
        adm = banco->connectAdmin();
        att = Attachment::connect(banco->userParams());
        seedShop(adm);
    }

    // Valid only after SetUp has filled `banco`; an empty optional must not be dereferenced.
    ShopDatabase &db() { return *banco; }

    // Kept ahead of the attachments, so they are closed before the database is destroyed.
    std::optional<ShopDatabase> banco;
    Attachment adm;
    Attachment att;
    Wait::Instant pausas;
};

// Two terminals settle one remittance at the same moment: the second waits
// for the first at the remittance's row, which it reads under its lock, then
// reads it settled and is refused at that try; the remittance is paid once.
TEST_P(RecebimentoConcorrente, OneRemittanceIsSettledOnceByTwoTerminalsAtOnce)
{
    // The status is written 'Em aberto' here and 'em aberto' in the other remittance tests; both
    // spellings have to count as open.
    runAlone(adm, QStringLiteral("INSERT INTO REMESSACONVENIO (REMESSA, CONVENIO, VALORTOTAL, STATUS) "
                                 "VALUES (9, 3, 50, 'Em aberto')"));
    instalment(adm, 40, 200, 0, 5000, 9);

    // Three connections take part besides `adm`: this one settles first as terminal 2, `att`
    // settles second as terminal 1, and `sonda` watches for the moment when `att` is held up.
    Attachment outro = Attachment::connect(db().userParams());
    Attachment sonda = Attachment::connect(db().userParams());
    Transaction primeira(outro);
    // Left uncommitted on purpose: the open transaction keeps the remittance's row locked, so the
    // second terminal has to wait for it.
    baixaConvenio(outro, primeira, 9, 5000, false, 2);
    // The first commits once the second is waiting for the remittance's row.
    std::future<bool> liberacao = commitWhenWaiting(sonda, attachmentId(att), primeira);

    int tentativas = 0;
    const QString erro = refusal([&] {
        RepeteTransacao([&] {
            // Counts the tries, since RepeteTransacao may run the block again after a conflict.
            // Each try opens a new transaction. A count of 1 shows that the second terminal met
            // the settled status directly and not through a conflict and a retry.
            ++tentativas;
            Transaction tra(att);
            baixaConvenio(att, tra, 9, 5000, false, 1);
            tra.commit();
        });
    });
    // Waits for the background commit and tells whether the overlap really took place. Without
    // this check the test could pass with the two settlements simply running one after the other.
    ASSERT_TRUE(liberacao.get()) << "the second terminal was never seen waiting for the remittance";
    EXPECT_EQ(tentativas, 1);
    EXPECT_TRUE(erro.contains(utf8("Esta remessa já foi baixada ou cancelada!!!"))) << erro.toStdString();
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTOS")), 1);
    // The one receipt has to be that of terminal 2, the first to hold the row.
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTOS WHERE TERMINAL = 2")), 1);
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 1);
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM FICHA")), 1);
}

// The marks of a selective payment changed by another terminal between the
// confirmation and the recording: refused, nothing written.
TEST_P(RecebimentoConcorrente, MarksChangedByAnotherTerminalRefuseTheSelectivePayment)
{
    const std::int64_t a = instalment(adm, 12, 100, -10, 3000);
    instalment(adm, 12, 101, -40, 4000);
    runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = 30 WHERE SEQUENCIAL = ?"), {a});
    // The other terminal marks the second instalment as well.
    Attachment outro = Attachment::connect(db().userParams());
    // The marks belong to the customer and not to a terminal, so they now add up to 70,00 while
    // the first terminal still pays the 30,00 it confirmed.
    runAlone(outro, QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = 40 WHERE CODIGOVENDA = 101"));

    const QString erro = refusal(
        [&] { baixaSozinha(att, {.valorPago = 3000, .dinheiro = 3000, .seletivo = QStringLiteral("S")}); });
    EXPECT_TRUE(erro.contains(utf8("Os valores do pagamento seletivo foram alterados!!!"))) << erro.toStdString();
    EXPECT_EQ(linhasGravadas(adm), 0);
    EXPECT_EQ(restante(adm, a), "30.00");
}

// Runs each test of the suite in both modes and puts the mode's name in the test's name, so a
// failure shows which engine it came from.
INSTANTIATE_TEST_SUITE_P(Modes, RecebimentoConcorrente, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

/* ------------------------------------------------------------------------ */
/* The fine's rule and the debt's day, on both engines                      */
/* ------------------------------------------------------------------------ */

class RegraDaMulta : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        banco.emplace(GetParam());
        adm = banco->connectAdmin();
        att = Attachment::connect(banco->userParams());
        seedShop(adm);
        // Read once, so that the due dates, the days passed to the receipts and the expected dates
        // of a test share one starting day.
        hoje = serverToday(att);
    }

    // "VALORRESTANTE MULTA" of an instalment.
    std::string parcela(std::int64_t sequencial)
    {
        const Row p = queryAlone(adm, QStringLiteral("SELECT VALORRESTANTE, MULTA FROM PARCELADECOMPRA "
                                                     "WHERE SEQUENCIAL = ?"),
                                 {sequencial})
                          .front();
        return dec(p, "VALORRESTANTE") + " " + dec(p, "MULTA");
    }

    void marca(std::int64_t sequencial, std::int64_t valorCents)
    {
        runAlone(adm, QStringLiteral("UPDATE PARCELADECOMPRA SET PAGAMENTOSELETIVO = ? WHERE SEQUENCIAL = ?"),
                 {cents(valorCents), sequencial});
    }

    std::optional<ShopDatabase> banco;
    Attachment adm;
    Attachment att;
    QDate hoje;
};

// The fine comes from the monthly rate (JUROS) with one rounding at the end;
// the daily rate the settings form keeps beside it (MORA, JUROS / 30 at four
// places) is not read. 1.000,00 thirty days late: 20,00 at 2 %, 25,00 at
// 2,5 % (from MORA they were 20,01 and 24,99).
TEST_P(RegraDaMulta, TheFineIsWorkedOutFromTheMonthlyRateRoundedOnce)
{
    struct Caso
    {
        const char *nome;
        // Passed through cents(), which serves here as a decimal with two places: 250 becomes 2,50
        // %.
        std::int64_t juros;   // hundredths of a percent a month
        std::int64_t mora;    // ten-thousandths, as the settings form writes it
        int tolerancia;
        int dias;
        std::int64_t valor;   // cents
        const char *esperado; // SOMAVALOR SOMAMULTA
    };
    // The fine is amount x rate x days / 30, rounded last. 1.000,00 at 2,5 % for one day gives
    // 0,8333 and so 0,83; 10,00 at 1,5 % for one day gives exactly 0,005 and goes up to 0,01. The
    // last case gives 121.544.999,878 and checks that amounts of this size neither overflow nor
    // lose their cents.
    const Caso casos[] = {
        {"2 % a month, thirty days", 200, 667, 5, 30, 100000, "1000.00 20.00"},
        {"2,5 % a month, thirty days", 250, 833, 5, 30, 100000, "1000.00 25.00"},
        {"2,5 % a month, one day, no tolerance", 250, 833, 0, 1, 100000, "1000.00 0.83"},
        {"3 % a month, within the tolerance", 300, 1000, 5, 5, 15000, "150.00 0.00"},
        {"3 % a month, six days", 300, 1000, 5, 6, 15000, "150.00 0.90"},
        {"3 % a month, ten days", 300, 1000, 5, 10, 15000, "150.00 1.50"},
        {"a half cent goes up", 150, 500, 0, 1, 1000, "10.00 0.01"},
        {"rounded once, to the cent", 300, 1000, 5, 7, 3333, "33.33 0.23"},
        {"a large debt for ten years", 999, 3330, 5, 3650, 999999999, "9999999.99 121544999.88"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        runAlone(adm, QStringLiteral("DELETE FROM PARCELADECOMPRA"));
        // MORA is stored with four places, so 667 becomes 0,0667. Both rates are set as the
        // settings form would leave them, so a fine taken from MORA would show as 20,01 instead of
        // 20,00 in the first case.
        runAlone(adm, QStringLiteral("UPDATE PADRAO SET JUROS = ?, MORA = ?, TOLERANCIA = ?"),
                 {cents(c.juros), Value(Numeric{c.mora, 4}), std::int64_t(c.tolerancia)});
        instalment(adm, 12, 100, c.dias, c.valor);
        EXPECT_EQ(debito(att, 12), c.esperado);
    }
}

// Chosen one by one, an instalment's amount to pay may reach what it owes
// with its fine, and that amount settles it, fine included; a smaller
// amount pays its fine first. 150,00 ten days late (1,50) and 80,00 eight
// days late (0,64) at 3 % a month.
TEST_P(RegraDaMulta, ASelectiveAmountUpToTheInstalmentWithItsFineSettlesIt)
{
    const std::int64_t a = instalment(adm, 12, 100, 10, 15000);
    const std::int64_t b = instalment(adm, 12, 101, 8, 8000);
    // Not yet due and never marked: it adds 50,00 to the debt without a fine and must come through
    // the selective payment unchanged.
    const std::int64_t c = instalment(adm, 12, 102, -20, 5000);
    ASSERT_EQ(debito(att, 12), "280.00 2.14");

    // A cent above what the first owes with its fine: refused, nothing written.
    marca(a, 15151);
    const QString erro =
        refusal([&] { baixaSozinha(att, {.valorPago = 15151, .dinheiro = 15151, .seletivo = QStringLiteral("S")}); });
    EXPECT_TRUE(erro.contains(utf8("O valor a pagar não pode ser maior que o valor devido !!!"))) << erro.toStdString();
    EXPECT_EQ(linhasGravadas(adm), 0);

    // Replaces the mark that was refused, which is still on the row.
    marca(a, 15150);
    marca(b, 5000);
    // The amount is the sum of the two marks, 151,50 + 50,00.
    baixaSozinha(att, {.valorPago = 20150, .dinheiro = 20150, .seletivo = QStringLiteral("S")});
    EXPECT_EQ(parcela(a), "0.00 0.00");
    EXPECT_EQ(parcela(b), "30.64 0.00"); // 0,64 of the fine, then 49,36
    EXPECT_EQ(parcela(c), "50.00 0.00");
    const Row ficha = queryAlone(adm, QStringLiteral("SELECT CREDITO, MULTA FROM FICHA")).front();
    // The ledger splits the 201,50 into 150,00 + 49,36 = 199,36 of principal and 1,50 + 0,64 =
    // 2,14 of fines.
    EXPECT_EQ(dec(ficha, "CREDITO") + " " + dec(ficha, "MULTA"), "199.36 2.14");
    EXPECT_EQ(debito(att, 12), "80.64 0.00");
}

// The debt is worked out for one day, the server's: the receipt window reads
// it for that day and hands the day over (DATAMOVIMENTO); the recording works
// the debt out for it again when it is the server's today or yesterday (a
// receipt loaded before midnight and recorded after), for the server's
// today otherwise. What it writes is dated today; the instalments keep the
// day their fines were settled up to. 150,00 due ten days ago at 3 % a
// month: 1,20 two days ago, 1,35 yesterday, 1,50 today, 1,65 tomorrow.
TEST_P(RegraDaMulta, TheDebtIsWorkedOutForTheDayTheWindowShowedIt)
{
    struct Caso
    {
        const char *nome;
        std::optional<QDate> dia; // DATAMOVIMENTO
        bool seletivo;
        std::int64_t pago;        // what a window of that day showed
        const char *recusa;       // or nullptr
        const char *depois;       // "VALORRESTANTE MULTA" of the instalment
        QDate diaDaMulta;         // DATAULTIMOPAGAMENTO
    };
    const QDate ontem = hoje.addDays(-1);
    // A day that isn't taken shows in what is left. The 151,20 of two days back meets today's fine
    // of 1,50, so 149,70 reaches the instalment and 0,30 stays open. With the zero date, 150,00
    // pays 1,50 of fine and 148,50 of principal, leaving 1,50. Tomorrow's 151,65 passes today's
    // 151,50 and is refused.
    const Caso casos[] = {
        {"loaded before midnight, recorded after", ontem, false, 15135, nullptr, "0.00 0.00", ontem},
        {"chosen before midnight, recorded after", ontem, true, 15135, nullptr, "0.00 0.00", ontem},
        {"loaded and recorded today", hoje, false, 15150, nullptr, "0.00 0.00", hoje},
        {"no day: the server's", std::nullopt, false, 15150, nullptr, "0.00 0.00", hoje},
        {"a day ahead of the server is not taken", hoje.addDays(1), false, 15165,
         "O Valor a ser recebido não pode ser maior que o valor devido !!!", "150.00 0.00", {}},
        {"two days back is not taken", hoje.addDays(-2), false, 15120, nullptr, "0.30 0.00", hoje},
        {"the zero date is not taken", QDate(1899, 12, 30), false, 15000, nullptr, "1.50 0.00", hoje},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        runAlone(adm, QStringLiteral("DELETE FROM PARCELADECOMPRA"));
        const std::int64_t seq = instalment(adm, 12, 100, 10, 15000);
        // The two cases of yesterday both give a `dia`, so it can be dereferenced here. This
        // reading stores yesterday's fine of 1,35 on the instalment before the receipt is
        // recorded, as an open window would have done.
        if (c.diaDaMulta == ontem) { // what the window showed the evening before
            ASSERT_EQ(debito(att, 12, *c.dia), "150.00 1.35");
        }
        if (c.seletivo)
            marca(seq, c.pago);
        // Receipts of earlier cases are not deleted, so a refusal is checked against the count at
        // this point.
        const std::int64_t antes = countOf(adm, QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTOS"));
        const auto recebe = [&] {
            baixaSozinha(att, {.valorPago = c.pago, .dinheiro = c.pago,
                               .seletivo = c.seletivo ? QStringLiteral("S") : QStringLiteral("N"), .dia = c.dia});
        };
        if (c.recusa) {
            const QString erro = refusal(recebe);
            EXPECT_TRUE(erro.contains(utf8(c.recusa))) << erro.toStdString();
            // The stored fine is still 0,00 although the instalment is ten days late: what the
            // refused receipt worked out was not kept with it.
            EXPECT_EQ(parcela(seq), c.depois);
            EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM RECEBIMENTOS")), antes);
            continue;
        }
        recebe();
        EXPECT_EQ(parcela(seq), c.depois);
        // This day follows the one the fines were worked out for, so a receipt loaded yesterday
        // leaves yesterday's date on the instalment even though it is recorded today.
        EXPECT_EQ(queryAlone(adm, QStringLiteral("SELECT DATAULTIMOPAGAMENTO FROM PARCELADECOMPRA "
                                                 "WHERE SEQUENCIAL = ?"),
                             {seq})
                      .front()
                      .date(QStringLiteral("DATAULTIMOPAGAMENTO")),
                  c.diaDaMulta);
        // The highest MOVIMENTO picks this case's receipt from those the earlier cases left. It
        // carries today's date even when the debt was worked out for yesterday.
        EXPECT_EQ(queryAlone(adm, QStringLiteral("SELECT FIRST 1 DATA FROM RECEBIMENTOS ORDER BY MOVIMENTO DESC"))
                      .front()
                      .date(QStringLiteral("DATA")),
                  hoje);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RegraDaMulta, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

} // namespace recebimentos_banco
