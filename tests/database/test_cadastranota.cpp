// The registration of an invoice from a terminal's work rows
// (PROC_CADASTRANOTA), and what deleting, cancelling and un-cancelling an
// invoice does to its items and the stock (the invoice's triggers).

#include "common/dados/RepeteTransacao.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <string>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace cadastranota_banco {

// Invoice types: 1 entry that moves the stock, 2 exit that moves it, 3 entry
// that does not. CFOPs: same state 1102 (ST 1403), another state 2102 (ST
// 2403); for the exit 5102/5405 and 6102/6404.
void seedShop(Attachment &att)
{
    Transaction tra(att);
    // The shop is in SP, so an invoice with estado SP takes the same-state CFOPs and one with PR,
    // the default of Nota, those of another state.
    att.execute(tra, QStringLiteral("UPDATE PADRAO SET ESTADO = 'SP'"));
    att.execute(tra, QStringLiteral(
        "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
        "PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO) VALUES "
        "(1, 'COMPRA', 'E', 'T', 'Y', 'C', 'Y', 1102, 2102, 1403, 2403)"));
    att.execute(tra, QStringLiteral(
        "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
        "PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO) VALUES "
        "(2, 'DEVOLUCAO', 'S', 'P', 'Y', 'C', 'Y', 5102, 6102, 5405, 6404)"));
    att.execute(tra, QStringLiteral(
        "INSERT INTO CONFIGURACAONOTASFISCAIS (CODIGO, DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, "
        "PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO) VALUES "
        "(3, 'BONIFICACAO', 'E', 'T', 'N', 'C', 'Y', 1910, 2910, 1910, 2910)"));
    insertSaleProduct(att, tra, QStringLiteral("A"), 500, 10000);
    insertSaleProduct(att, tra, QStringLiteral("B"), 350, 4000);
    // Cost 2 with a margin of 50 would give a price of 3.00, not the 5.00 inserted above. The gap
    // is useful: a price recalculated when it should be kept cannot come out as 5.0000 by chance.
    att.execute(tra, QStringLiteral("UPDATE PRODUTOS SET PRECOCUSTO = 2, LUCRO = 50 WHERE CODIGO = 'A'"));
    att.execute(tra, QStringLiteral("UPDATE PRODUTOS SET PRECOCUSTO = 2, LUCRO = 33.3333 WHERE CODIGO = 'B'"));
    // The helpers that follow work in other transactions, which see these rows only once they are
    // committed.
    tra.commit();
}

// One work row of the invoice form.
struct Item
{
    // The terminal that owns the row. A registration takes the rows of its own terminal only, so
    // this must equal the caixa of the Nota that is to use them.
    std::int64_t caixa = 1;
    QString codigo;
    // Packages, in thousandths; the units moved are this times fracionamento, so 2000 with a
    // fraction of 10 is 2 packages and 20 units.
    std::int64_t quantidadeMilesimos = 1000;
    std::int64_t fracionamento = 1;
    // Price of one package with four decimals: {123457, 4} is 12.3457. The defaults agree with
    // each other, one unit at 1.0000 and a total of 1.00, but nothing derives totalCentavos from
    // the price, so a test that changes one sets the other too.
    Numeric unitario{10000, 4};
    std::int64_t totalCentavos = 100;
    QString tributacao = latin("Isenta");
    // With N the product's sale price is left alone; Y lets an entry recalculate it from the new
    // cost.
    QString alterarPreco = QStringLiteral("N");
};

// The row is written outside the transaction of the registration, which is why it outlives a
// registration that is rolled back. SUBTOTAL and TOTAL get the same amount and DESCONTO is 0: the
// discount the tests look at is the invoice's, not the item's. Rows become items in the order they
// are added.
void addItem(Attachment &att, const Item &i)
{
    runAlone(att, QStringLiteral(
        "INSERT INTO AUXCADASTRANOTA (CAIXA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, FRACIONAMENTO, UNIDADE, CHECADO, "
        "VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO, TRIBUTACAO, ALIQUOTA, BASECALCULO, IPI, CST, "
        "ALTERARPRECO, BC, ICMS) VALUES (?, ?, ?, ?, ?, 'UN', 'OK', ?, ?, 0, ?, 'SIM', ?, 0, 0, 0, '060', ?, 0, 0)"),
        {i.caixa, i.codigo, QStringLiteral("PRODUTO ") + i.codigo, thousandths(i.quantidadeMilesimos),
         i.fracionamento, i.unitario, cents(i.totalCentavos), cents(i.totalCentavos), i.tributacao, i.alterarPreco});
}

// The header values of one call; the rest as the paper invoice form passes
// them.
struct Nota
{
    std::int64_t caixa = 1;
    // A CODIGO of CONFIGURACAONOTASFISCAIS as seeded by seedShop; it decides the direction,
    // whether stock moves and which CFOPs apply.
    std::int64_t tipo = 1;
    QString documento = QStringLiteral("11.222.333/0001-81");
    QString estado = QStringLiteral("PR");
    std::int64_t numero = 123;
    // The amounts are not worked out from the items: a test states them, and an invoice whose
    // header amounts are all 0 is still registered.
    std::int64_t produtosCentavos = 0;
    std::int64_t descontoCentavos = 0;
    std::int64_t ressarcimentoCentavos = 0;
    std::int64_t complementoCentavos = 0;
    std::int64_t totalCentavos = 0;
};

// Binds 43 values by position and does not commit, so the caller decides the fate of the invoice,
// its items and the stock together. cadastraNFe calls the same procedure with the same 43 places:
// a change to the procedure's parameters has to be made in both lists.
void cadastra(Attachment &att, Transaction &tra, const Nota &n)
{
    const QDate dia(2026, 12, 1);
    att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_CADASTRANOTA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {n.caixa, n.tipo, QString(), dia, dia, n.documento, QStringLiteral("1234567890"),
                 QStringLiteral("DISTRIBUIDORA"), QString(), std::int64_t(0), QString(), QString(), QString(),
                 std::int64_t(0), n.estado, QString(), QString(), QString(), QStringLiteral("55"), QStringLiteral("1"),
                 QString(), n.numero, cents(n.produtosCentavos), cents(n.descontoCentavos), cents(0), cents(0),
                 cents(0), cents(0), cents(0), cents(0), cents(0), cents(0), cents(n.ressarcimentoCentavos),
                 cents(n.complementoCentavos), cents(n.totalCentavos), std::int64_t(9), QString(), QString(),
                 QStringLiteral("N"), QString(), QString(), QString(), std::int64_t(1)});
}

void cadastraSozinha(Attachment &att, const Nota &n)
{
    // When the procedure refuses the call the exception leaves before commit, so nothing of the
    // invoice is kept; the refusal test relies on this.
    Transaction tra(att);
    cadastra(att, tra, n);
    tra.commit();
}

std::int64_t workRows(Attachment &att, std::int64_t caixa = 1)
{
    return countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXCADASTRANOTA WHERE CAIXA = ?"), {caixa});
}

// countOf is used here to read one integer, which is the invoice's key and not a count. The number
// must belong to a single invoice, so this does not suit NF-e invoices, which share number 0.
std::int64_t invoiceOf(Attachment &att, std::int64_t numero)
{
    return countOf(att, QStringLiteral("SELECT SEQUENCIAL FROM NOTASENTRADASESAIDAS WHERE NUMERONOTAFISCAL = ?"),
                   {numero});
}

class CadastraNota : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The connection is the application user's, so the procedure and the triggers are
        // exercised with that user's rights and not the administrator's.
        att = Attachment::connect(db.userParams());
        seedShop(att);
    }

    // Declared before att on purpose of order: members are destroyed in reverse, so the connection
    // closes before the database it uses goes away.
    ShopDatabase db;
    Attachment att;
};

// Two packages of 10 units at 12,3457 each: the stock takes 20 units, the
// cost is the unit's (1,23457 to four decimals, ties to even: 1,2346) and,
// with ALTERARPRECO 'Y', the price follows the margin (1,2346 + 33,3333% =
// 1,6461); A, whose item keeps its price, has its cost set alone.
TEST_F(CadastraNota, AnEntryAddsItsUnitsAndSetsTheCostAndThePriceByTheMargin)
{
    // Added first, B becomes item 1 and A item 2, the order the checks on itens rely on. The total
    // is 2 x 12.3457 = 24.6914, to the cent 24.69.
    addItem(att, {.codigo = QStringLiteral("B"), .quantidadeMilesimos = 2000, .fracionamento = 10,
                  .unitario = {123457, 4}, .totalCentavos = 2469, .alterarPreco = QStringLiteral("Y")});
    addItem(att, {.codigo = QStringLiteral("A"), .quantidadeMilesimos = 3000, .unitario = {25000, 4},
                  .totalCentavos = 750});
    // A second work table with a row of the same terminal; the last check of the test wants it
    // emptied along with the item rows.
    runAlone(att, QStringLiteral("INSERT INTO AUXDADOSNOTA (CAIXA, NUMERONOTAFISCAL) VALUES (1, 123)"));
    // Products are 24.69 + 7.50 = 32.19; with 3.00 and 4.00 more the invoice comes to 39.19.
    cadastraSozinha(att, {.produtosCentavos = 3219, .ressarcimentoCentavos = 300, .complementoCentavos = 400,
                          .totalCentavos = 3919});

    // B goes from 4 to 24 with 2 x 10 units, A from 10 to 13 with 3 x 1.
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "24.000");
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "13.000");
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT PRECOCUSTO FROM PRODUTOS WHERE CODIGO = 'B'")), "1.2346");
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE CODIGO = 'B'")), "1.6461");
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT PRECOCUSTO FROM PRODUTOS WHERE CODIGO = 'A'")), "2.5000");
    // A's margin of 50 on the new cost of 2.50 would give 3.75; the price stays 5.00 because the
    // item carries ALTERARPRECO N.
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE CODIGO = 'A'")), "5.0000");

    const auto nota = queryAlone(att, QStringLiteral(
        "SELECT NATUREZA, EMISSAO, CANCELADO, NFE, STATUSNFE, TIPOVENDA, RESSARCIMENTO, COMPLEMENTO, TOTALGERALNOTA, "
        "CPFCNPJ, NUMERONOTAFISCAL, CONFIGURACAONOTA, CODIGOOPERADOR FROM NOTASENTRADASESAIDAS"));
    ASSERT_EQ(nota.size(), 1u);
    EXPECT_EQ(nota[0].string(QStringLiteral("NATUREZA")), QStringLiteral("E"));
    EXPECT_EQ(nota[0].string(QStringLiteral("EMISSAO")), QStringLiteral("T"));
    EXPECT_EQ(nota[0].string(QStringLiteral("CANCELADO")), QStringLiteral("N"));
    EXPECT_EQ(nota[0].string(QStringLiteral("NFE")), QStringLiteral("N"));
    // These two columns stay null for a paper invoice; the NF-e test further down finds G and V in
    // them.
    EXPECT_TRUE(isNull(nota[0][QStringLiteral("STATUSNFE")]));
    EXPECT_TRUE(isNull(nota[0][QStringLiteral("TIPOVENDA")]));
    EXPECT_EQ(dec(nota[0], "RESSARCIMENTO"), "3.00");
    EXPECT_EQ(dec(nota[0], "COMPLEMENTO"), "4.00");
    EXPECT_EQ(dec(nota[0], "TOTALGERALNOTA"), "39.19");
    EXPECT_EQ(nota[0].string(QStringLiteral("CPFCNPJ")), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(nota[0].integer(QStringLiteral("NUMERONOTAFISCAL")), 123);
    EXPECT_EQ(nota[0].integer(QStringLiteral("CODIGOOPERADOR")), 1);

    const auto itens = queryAlone(att, QStringLiteral(
        "SELECT ITEM, CODIGOPRODUTO, SALDO, PRECOCUSTO, NATUREZA, ALTERARESTOQUE, ALTERARPRECO, CANCELADO, CST "
        "FROM ITENSENTRADASESAIDAS ORDER BY ITEM"));
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].integer(QStringLiteral("ITEM")), 1);
    EXPECT_EQ(itens[0].string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("B"));
    EXPECT_EQ(dec(itens[0], "SALDO"), "20.000");
    // The item keeps the package price as typed, 12.3457, while the product received the cost of
    // one unit, 1.2346.
    EXPECT_EQ(dec(itens[0], "PRECOCUSTO"), "12.3457");
    EXPECT_EQ(itens[0].string(QStringLiteral("ALTERARPRECO")), QStringLiteral("Y"));
    EXPECT_EQ(itens[1].integer(QStringLiteral("ITEM")), 2);
    EXPECT_EQ(dec(itens[1], "SALDO"), "3.000");
    for (const Row &r : itens) {
        EXPECT_EQ(r.string(QStringLiteral("NATUREZA")), QStringLiteral("E"));
        EXPECT_EQ(r.string(QStringLiteral("ALTERARESTOQUE")), QStringLiteral("Y"));
        EXPECT_EQ(r.string(QStringLiteral("CANCELADO")), QStringLiteral("N"));
        EXPECT_EQ(r.string(QStringLiteral("CST")), QStringLiteral("060"));
    }

    EXPECT_EQ(workRows(att), 0);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXDADOSNOTA")), 0);
}

// An exit takes the units and keeps cost and price; a type that does not
// move the stock records its items and moves nothing.
TEST_F(CadastraNota, AnExitTakesItsUnitsAndATypeThatDoesNotMoveTheStockMovesNothing)
{
    // Two packages of 3 take 6 units, 10 - 6 = 4. The item asks for a price change and its unit
    // cost would be 9.0000 / 3 = 3.0000, so an exit that touched cost or price would show in the
    // checks.
    addItem(att, {.codigo = QStringLiteral("A"), .quantidadeMilesimos = 2000, .fracionamento = 3,
                  .unitario = {90000, 4}, .totalCentavos = 1800, .alterarPreco = QStringLiteral("Y")});
    cadastraSozinha(att, {.tipo = 2, .numero = 7});
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "4.000");
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT PRECOCUSTO FROM PRODUTOS WHERE CODIGO = 'A'")), "2.0000");
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT PRECOVENDA FROM PRODUTOS WHERE CODIGO = 'A'")), "5.0000");

    // The same request through type 3, an entry that does not move the stock: 5 more units would
    // make 9.000, and a cost of 9.0000 would replace 2.0000. Neither may happen, though the item
    // is recorded.
    addItem(att, {.codigo = QStringLiteral("A"), .quantidadeMilesimos = 5000, .unitario = {90000, 4},
                  .totalCentavos = 4500, .alterarPreco = QStringLiteral("Y")});
    cadastraSozinha(att, {.tipo = 3, .numero = 8});
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "4.000");
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT PRECOCUSTO FROM PRODUTOS WHERE CODIGO = 'A'")), "2.0000");
    // One item from each of the two invoices: the second is stored even though it moved nothing.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM ITENSENTRADASESAIDAS")), 2);
    EXPECT_EQ(workRows(att), 0);
}

// The CFOP comes from the type by the party's state against the shop's and
// by tax substitution; TRIBUTACAO is coded by the product's class.
TEST_F(CadastraNota, EachItemTakesItsCfopByStateAndSubstitutionAndItsTaxLetter)
{
    struct Caso
    {
        const char *estado;
        const char *classe;
        // Expected code from type 1 as seeded: 1102 and 1403 within SP, 2102 and 2403 for another
        // state, the second of each pair for tax substitution.
        std::int64_t cfop;
        const char *letra;
        const char *porque;
    };
    // Only the substitution class changes the CFOP; exempt and untaxed items keep the ordinary
    // 1102 and differ in their letter alone. Full and reduced base both give T.
    const Caso casos[] = {
        {"SP", "Base de Cálculo Integral", 1102, "T", "same state, taxed"},
        {"SP", "Substituição Tributária", 1403, "F", "same state, tax substitution"},
        {"PR", "Base de Cálculo Reduzida", 2102, "T", "other state, reduced base is taxed too"},
        {"PR", "Substituição Tributária", 2403, "F", "other state, tax substitution"},
        {"SP", "Isenta", 1102, "I", "exempt"},
        {"SP", "Não Tributada", 1102, "N", "not taxed"},
    };
    // Raised before each registration, so the invoices are 101 to 106 and the query by number
    // finds only the item of the current case.
    std::int64_t numero = 100;
    for (const Caso &c : casos) {
        addItem(att, {.codigo = QStringLiteral("A"), .tributacao = utf8(c.classe)});
        cadastraSozinha(att, {.estado = QString::fromLatin1(c.estado), .numero = ++numero, .produtosCentavos = 100,
                              .totalCentavos = 100});
        const auto item = queryAlone(att, QStringLiteral("SELECT I.CFOP, I.TRIBUTACAO FROM ITENSENTRADASESAIDAS I "
                                                         "JOIN NOTASENTRADASESAIDAS N ON N.SEQUENCIAL = I.SEQNOTAFISCAL "
                                                         "WHERE N.NUMERONOTAFISCAL = ?"),
                                     {numero});
        // Stops the test before item[0] is read if the invoice is missing or has more than one
        // item.
        ASSERT_EQ(item.size(), 1u) << c.porque;
        EXPECT_EQ(item[0].integer(QStringLiteral("CFOP")), c.cfop) << c.porque;
        EXPECT_EQ(item[0].string(QStringLiteral("TRIBUTACAO")), QString::fromLatin1(c.letra)) << c.porque;
    }
}

// The invoice discount is shared out by the items' totals, each share to
// the cent, and the last item takes what the rounding left: the items after
// the share add up to the products less the discount.
TEST_F(CadastraNota, TheItemsAfterTheDiscountAddUpToTheProductsLessTheDiscount)
{
    struct Caso
    {
        // Item totals in cents, in the order of the items; depois holds the expected value of each
        // after its share of the discount, in the same order.
        std::vector<std::int64_t> totais;
        std::int64_t desconto;
        std::vector<std::string> depois;
    };
    // First case: 1.00 over three equal items is 0.33 each, giving 9.67 twice, and the last takes
    // 0.34, giving 9.66. Second: 5.00 x 24.69 / 54.69 is 2.26, leaving 22.43, and the last takes
    // 2.74, leaving 27.26. Third: a seventh of one cent rounds to 0, so the last item bears the
    // whole cent. With no discount the total is unchanged.
    const Caso casos[] = {
        {{1000, 1000, 1000}, 100, {"9.67", "9.67", "9.66"}},
        {{2469, 3000}, 500, {"22.43", "27.26"}},
        {{100, 100, 100, 100, 100, 100, 100}, 1, {"1.00", "1.00", "1.00", "1.00", "1.00", "1.00", "0.99"}},
        {{500}, 0, {"5.00"}},
    };
    std::int64_t numero = 200;
    for (const Caso &c : casos) {
        std::int64_t produtos = 0;
        for (std::int64_t total : c.totais) {
            addItem(att, {.codigo = QStringLiteral("A"), .totalCentavos = total});
            // The products amount must be the sum of the items, since the last check sets the
            // header's products less discount against the sum of the items after the share.
            produtos += total;
        }
        cadastraSozinha(att, {.numero = ++numero, .produtosCentavos = produtos, .descontoCentavos = c.desconto,
                              .totalCentavos = produtos - c.desconto});
        const auto itens = queryAlone(att, QStringLiteral("SELECT I.VALORITEMAPOSRATEIO FROM ITENSENTRADASESAIDAS I "
                                                          "JOIN NOTASENTRADASESAIDAS N ON N.SEQUENCIAL = I.SEQNOTAFISCAL "
                                                          "WHERE N.NUMERONOTAFISCAL = ? ORDER BY I.ITEM"),
                                      {numero});
        std::vector<std::string> depois;
        for (const Row &r : itens)
            depois.push_back(dec(r, "VALORITEMAPOSRATEIO"));
        // Compares the vector as a whole, so a missing or extra item fails as well as a wrong
        // share.
        EXPECT_EQ(depois, c.depois) << "invoice " << numero;
        EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT SUM(I.VALORITEMAPOSRATEIO) FROM ITENSENTRADASESAIDAS I "
                                                "JOIN NOTASENTRADASESAIDAS N ON N.SEQUENCIAL = I.SEQNOTAFISCAL "
                                                "WHERE N.NUMERONOTAFISCAL = ?"),
                            {numero}),
                  decimalOf(att, QStringLiteral("SELECT TOTALPRODUTOSNOTA - DESCONTONOTA FROM NOTASENTRADASESAIDAS "
                                                "WHERE NUMERONOTAFISCAL = ?"),
                            {numero}));
    }
}

// A refused call (an item whose product is not in the catalogue, no item,
// a type that does not exist) leaves nothing once its transaction is rolled
// back, and the terminal's work rows stay for the next try; another
// terminal's rows are never touched.
TEST_F(CadastraNota, ARefusedRegistrationWritesNothingAndKeepsTheWorkRows)
{
    // A bystander row of terminal 2. The first refused call is for terminal 3, which has no rows:
    // it must not take this one in their place.
    addItem(att, {.caixa = 2, .codigo = QStringLiteral("B"), .quantidadeMilesimos = 5000});
    const QString semProduto = refusal([&] { cadastraSozinha(att, {.caixa = 3}); });
    EXPECT_TRUE(semProduto.contains(utf8("Nenhum produto foi lançado!!!"))) << semProduto.toStdString();

    // A valid item goes in ahead of the unknown one, so anything written for A before the refusal
    // would show in the counts and in its stock below.
    addItem(att, {.codigo = QStringLiteral("A"), .quantidadeMilesimos = 2000});
    addItem(att, {.codigo = QStringLiteral("789XYZ")});
    const QString desconhecido = refusal([&] { cadastraSozinha(att, {}); });
    EXPECT_TRUE(desconhecido.contains(utf8("O produto 789XYZ não está cadastrado!!!"))) << desconhecido.toStdString();
    // The unknown product is still among the work rows, yet the error expected is the one about
    // the type: a missing type is reported ahead of a bad item.
    const QString semTipo = refusal([&] { cadastraSozinha(att, {.tipo = 99}); });
    EXPECT_TRUE(semTipo.contains(utf8("O tipo de nota fiscal 99 não está cadastrado!!!"))) << semTipo.toStdString();

    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM NOTASENTRADASESAIDAS")), 0);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM ITENSENTRADASESAIDAS")), 0);
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    // Both rows of terminal 1 are still there after two refusals, the unknown product's included,
    // because the failed calls never reached their commit.
    EXPECT_EQ(workRows(att), 2);
    EXPECT_EQ(workRows(att, 2), 1);

    // The same work rows, the unknown item removed, are registered; terminal
    // 2's item stays where it was.
    runAlone(att, QStringLiteral("DELETE FROM AUXCADASTRANOTA WHERE CODIGOPRODUTO = '789XYZ'"));
    cadastraSozinha(att, {});
    // 10 + 2: the two refused calls left nothing behind that would be counted a second time.
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "12.000");
    EXPECT_EQ(workRows(att), 0);
    EXPECT_EQ(workRows(att, 2), 1);
}

/* ------------------------------------------------------------------------ */
/* A generated NF-e                                                         */
/* ------------------------------------------------------------------------ */

// One item of an NF-e as the NF-e form writes its work row: a medicine with
// its batch, or another product without one.
struct ItemNFe
{
    QString codigo;
    QString tributacao;
    QString cst;
    QString ncm;
    // The amounts are in cents and go to the item's own columns; the invoice's amounts are passed
    // apart by cadastraNFe and are not summed from these.
    std::int64_t bcCentavos = 0;
    std::int64_t icmsCentavos = 0;
    std::int64_t seguroCentavos = 0;
    std::int64_t freteCentavos = 0;
    std::int64_t outrosCentavos = 0;
    // An empty batch or an unset date is stored as null, not as an empty text or some date.
    QString lote = {};
    QDate fabricacao = {};
    QDate validade = {};
};

void addItemNFe(Attachment &att, const ItemNFe &i)
{
    // A default Value is the SQL null. An invalid QDate has no day to bind, so it must be turned
    // into null before it reaches the statement.
    const auto data = [](const QDate &d) { return d.isValid() ? Value(d) : Value(); };
    // Terminal 1, quantity 2 and fraction 1 are fixed in the text: every NF-e item moves two
    // units, and the rows are meant for cadastraNFe, which registers terminal 1.
    runAlone(att, QStringLiteral(
        "INSERT INTO AUXCADASTRANOTA (CAIXA, CODIGOPRODUTO, PRODUTO, QUANTIDADE, FRACIONAMENTO, UNIDADE, "
        "VALORUNITARIO, SUBTOTAL, DESCONTO, TOTAL, IDENTIFICADO, TRIBUTACAO, ALIQUOTA, BASECALCULO, IPI, CST, NCM, "
        "ALTERARPRECO, BC, ICMS, SEGURO, FRETE, OUTROS, LOTE, LOTE_FAB, LOTE_VAL) "
        "VALUES (1, ?, ?, 2, 1, 'UN', 50, 100, 0, 100, 'SIM', ?, 18, 20, 0, ?, ?, 'N', ?, ?, ?, ?, ?, ?, ?, ?)"),
        {i.codigo, QStringLiteral("PRODUTO ") + i.codigo, i.tributacao, i.cst, i.ncm, cents(i.bcCentavos),
         cents(i.icmsCentavos), cents(i.seguroCentavos), cents(i.freteCentavos), cents(i.outrosCentavos),
         i.lote.isEmpty() ? Value() : Value(i.lote), data(i.fabricacao), data(i.validade)});
}

// The header of one NF-e as the NF-e form passes it: exit type 2, number 0,
// model 55, NFE 'Y', STATUSNFE 'G'.
struct NFe
{
    // Only these four values vary between NF-e invoices; the recipient, the amounts and the series
    // are fixed in cadastraNFe, which is what makes the invoices alike in party, series and
    // number.
    std::int64_t tipoFrete = 9;
    QString enquadramento = QStringLiteral("N");
    QString finalidade = QStringLiteral("N");
    QString informacoes = {};
};

// Same procedure and places as cadastra, but with the recipient's address filled in and in a
// transaction of its own. The total of 2.06 is 2.00 of products plus 0.01, 0.02 and 0.03, three
// different amounts so that swapped columns are noticed.
void cadastraNFe(Attachment &att, const NFe &n)
{
    const QDate dia(2026, 12, 1);
    Transaction tra(att);
    att.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_CADASTRANOTA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {std::int64_t(1), std::int64_t(2), QStringLiteral("V"), dia, dia, QStringLiteral("123.456.789-09"),
                 QString(), utf8("JOÃO DA SILVA"), utf8("RUA DAS ACÁCIAS"), std::int64_t(1500), QStringLiteral("FUNDOS"),
                 QStringLiteral("CENTRO"), utf8("SÃO PAULO"), std::int64_t(3550308), QStringLiteral("SP"),
                 QStringLiteral("01001-000"), QStringLiteral("(11)3333-4444"), QStringLiteral("joao@exemplo.com.br"),
                 QStringLiteral("55"), QStringLiteral("1"), QString(), std::int64_t(0), cents(200), cents(0), cents(0),
                 cents(100), cents(18), cents(0), cents(0), cents(1), cents(2), cents(3), cents(0), cents(0),
                 cents(206), n.tipoFrete, QString(), n.informacoes, QStringLiteral("Y"), QStringLiteral("G"),
                 n.enquadramento, n.finalidade, std::int64_t(1)});
    tra.commit();
}

// Runs once for each database mode. The parameter is known only through GetParam, so db is an
// optional that SetUp fills.
class CadastraNFe : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        // Comes before anything is created: when the test is skipped, db stays empty and att
        // unconnected.
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        db.emplace(GetParam());
        att = Attachment::connect(db->userParams());
        seedShop(att);
    }

    // Before att, so that the connection is destroyed first and the database after it.
    std::optional<ShopDatabase> db;
    Attachment att;
};

// A generated NF-e keeps what the NF-e form gives it: its recipient's IBGE
// code, address number and e-mail, its additional information, its regime
// and purpose in the NF-e columns, the freight codes 0, 1, 2 and 9 as they
// are; its items keep their batch, tax columns, NCM and costs. Every NF-e
// carries number 0 until it is sent, so four of one party and series, all
// number 0, are four invoices.
TEST_P(CadastraNFe, AGeneratedNFeKeepsItsColumnsAndNoneIsRefusedForItsNumberZero)
{
    // The four freight codes are paired with varied letters, so a column filled from its neighbour
    // or with a constant fails in at least one of the invoices.
    const struct
    {
        std::int64_t tipoFrete;
        const char *enquadramento;
        const char *finalidade;
    } notas[] = {{0, "N", "N"}, {1, "S", "C"}, {2, "R", "A"}, {9, "S", "N"}};
    // Accents, º, ÿ and the angle quotes lie outside ASCII but inside Latin-1; the text must come
    // back unchanged after its conversion to the database and back.
    const QString informacoes = utf8("Pedido nº 12; entrega às 14h, ÿ e «aspas»");
    for (const auto &n : notas) {
        // The medicine has a value in each batch, tax and cost column, and the three costs differ,
        // 1.01, 2.02 and 3.03. ICMS agrees with the 18 the row carries as rate: 18% of 80.00 is
        // 14.40.
        addItemNFe(att, {.codigo = QStringLiteral("A"), .tributacao = utf8("Base de Cálculo Reduzida"),
                         .cst = QStringLiteral("020"), .ncm = QStringLiteral("30049099"), .bcCentavos = 8000,
                         .icmsCentavos = 1440, .seguroCentavos = 101, .freteCentavos = 202, .outrosCentavos = 303,
                         .lote = QStringLiteral("L2026-07"), .fabricacao = QDate(2026, 1, 15),
                         .validade = QDate(2028, 1, 31)});
        // No batch and no amounts: the fields left out take their defaults, which the checks on
        // outro expect as null for the batch and as 0.00 for BC.
        addItemNFe(att, {.codigo = QStringLiteral("B"), .tributacao = utf8("Substituição Tributária"),
                         .cst = QStringLiteral("060"), .ncm = QStringLiteral("33049910")});
        cadastraNFe(att, {.tipoFrete = n.tipoFrete, .enquadramento = QString::fromLatin1(n.enquadramento),
                          .finalidade = QString::fromLatin1(n.finalidade), .informacoes = informacoes});
    }

    // With every number 0, SEQUENCIAL is what tells the invoices apart; ordering by it puts them
    // in the order they were registered, so row i belongs to notas[i].
    const auto gravadas = queryAlone(att, QStringLiteral(
        "SELECT SEQUENCIAL, TIPOFRETE, ENQUADRAMENTONFE, FINALIDADENFE, INFORMACOESADICIONAIS, CODCIDADEIBGE, "
        "ENDER_NUMERO, EMAIL, NFE, STATUSNFE, NUMERONOTAFISCAL, MODELONOTAFISCAL, SERIENOTAFISCAL, CPFCNPJ, NOME, "
        "TIPOVENDA, SEGUROSNOTA, FRETENOTA, OUTROSNOTA, TOTALGERALNOTA FROM NOTASENTRADASESAIDAS ORDER BY SEQUENCIAL"));
    // Four rows prove that none was refused or merged, and the loop needs the equal size to index
    // notas safely.
    ASSERT_EQ(gravadas.size(), std::size(notas));
    for (std::size_t i = 0; i < gravadas.size(); ++i) {
        const Row &r = gravadas[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r.integer(QStringLiteral("TIPOFRETE")), notas[i].tipoFrete);
        EXPECT_EQ(r.string(QStringLiteral("ENQUADRAMENTONFE")), QString::fromLatin1(notas[i].enquadramento));
        EXPECT_EQ(r.string(QStringLiteral("FINALIDADENFE")), QString::fromLatin1(notas[i].finalidade));
        EXPECT_EQ(r.string(QStringLiteral("INFORMACOESADICIONAIS")), informacoes);
        EXPECT_EQ(r.integer(QStringLiteral("CODCIDADEIBGE")), 3550308);
        EXPECT_EQ(r.integer(QStringLiteral("ENDER_NUMERO")), 1500);
        EXPECT_EQ(r.string(QStringLiteral("EMAIL")), QStringLiteral("joao@exemplo.com.br"));
        EXPECT_EQ(r.string(QStringLiteral("NFE")), QStringLiteral("Y"));
        EXPECT_EQ(r.string(QStringLiteral("STATUSNFE")), QStringLiteral("G"));
        EXPECT_EQ(r.integer(QStringLiteral("NUMERONOTAFISCAL")), 0);
        EXPECT_EQ(r.string(QStringLiteral("MODELONOTAFISCAL")), QStringLiteral("55"));
        EXPECT_EQ(r.string(QStringLiteral("SERIENOTAFISCAL")), QStringLiteral("1"));
        EXPECT_EQ(r.string(QStringLiteral("NOME")), utf8("JOÃO DA SILVA"));
        EXPECT_EQ(r.string(QStringLiteral("TIPOVENDA")), QStringLiteral("V"));
        // The header keeps its own 0.01, 0.02 and 0.03, although the medicine alone carries 1.01,
        // 2.02 and 3.03: neither level is recalculated from the other.
        EXPECT_EQ(dec(r, "SEGUROSNOTA"), "0.01");
        EXPECT_EQ(dec(r, "FRETENOTA"), "0.02");
        EXPECT_EQ(dec(r, "OUTROSNOTA"), "0.03");
        EXPECT_EQ(dec(r, "TOTALGERALNOTA"), "2.06");

        // The items are looked up by the invoice's key; a search by number would bring those of
        // all four invoices.
        const auto itens = queryAlone(att, QStringLiteral(
            "SELECT CODIGOPRODUTO, LOTE, LOTE_FAB, LOTE_VAL, BC, ICMS, CST, NCM, SEGURO, FRETE, OUTROS, CFOP, "
            "TRIBUTACAO FROM ITENSENTRADASESAIDAS WHERE SEQNOTAFISCAL = ? ORDER BY ITEM"),
            {*r.integer(QStringLiteral("SEQUENCIAL"))});
        ASSERT_EQ(itens.size(), 2u);
        const Row &medicamento = itens[0];
        EXPECT_EQ(medicamento.string(QStringLiteral("LOTE")), QStringLiteral("L2026-07"));
        EXPECT_EQ(toDate(medicamento[QStringLiteral("LOTE_FAB")]), QDate(2026, 1, 15));
        EXPECT_EQ(toDate(medicamento[QStringLiteral("LOTE_VAL")]), QDate(2028, 1, 31));
        EXPECT_EQ(dec(medicamento, "BC"), "80.00");
        EXPECT_EQ(dec(medicamento, "ICMS"), "14.40");
        EXPECT_EQ(medicamento.string(QStringLiteral("CST")), QStringLiteral("020"));
        EXPECT_EQ(medicamento.string(QStringLiteral("NCM")), QStringLiteral("30049099"));
        EXPECT_EQ(dec(medicamento, "SEGURO"), "1.01");
        EXPECT_EQ(dec(medicamento, "FRETE"), "2.02");
        EXPECT_EQ(dec(medicamento, "OUTROS"), "3.03");
        // The recipient is in SP like the shop and type 2 is an exit, so the code is 5102; the
        // other item, under tax substitution, gets 5405.
        EXPECT_EQ(medicamento.integer(QStringLiteral("CFOP")), 5102);
        EXPECT_EQ(medicamento.string(QStringLiteral("TRIBUTACAO")), QStringLiteral("T"));
        const Row &outro = itens[1];
        EXPECT_TRUE(isNull(outro[QStringLiteral("LOTE")]));
        EXPECT_TRUE(isNull(outro[QStringLiteral("LOTE_FAB")]));
        EXPECT_TRUE(isNull(outro[QStringLiteral("LOTE_VAL")]));
        EXPECT_EQ(dec(outro, "BC"), "0.00");
        EXPECT_EQ(outro.string(QStringLiteral("CST")), QStringLiteral("060"));
        EXPECT_EQ(outro.string(QStringLiteral("NCM")), QStringLiteral("33049910"));
        EXPECT_EQ(outro.integer(QStringLiteral("CFOP")), 5405);
        EXPECT_EQ(outro.string(QStringLiteral("TRIBUTACAO")), QStringLiteral("F"));
    }
    // Two units of each product per invoice left the stock.
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "2.000");
    // 4 - 4 x 2 = -4: an exit is not refused for lack of stock. A ends at 10 - 8 = 2.
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "-4.000");
    EXPECT_EQ(workRows(att), 0);
}

// Both modes run the same test, and modeName gives each run a readable suffix in place of an
// index.
INSTANTIATE_TEST_SUITE_P(Modes, CadastraNFe, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

/* ------------------------------------------------------------------------ */
/* Items and stock follow their invoice                                     */
/* ------------------------------------------------------------------------ */

// An entry of 2 x B (fraction 10) and 3 x A, and an exit of 1 x A.
void duasNotas(Attachment &att)
{
    // Leaves A at 10 + 3 - 1 = 12 and B at 4 + 20 = 24, the starting point of the cancelling test.
    addItem(att, {.codigo = QStringLiteral("B"), .quantidadeMilesimos = 2000, .fracionamento = 10,
                  .unitario = {20000, 4}, .totalCentavos = 400});
    addItem(att, {.codigo = QStringLiteral("A"), .quantidadeMilesimos = 3000, .totalCentavos = 300});
    cadastraSozinha(att, {.numero = 1});
    // Must come after the first registration: it uses up all rows of terminal 1, so a row added
    // earlier would have become a third item of the entry.
    addItem(att, {.codigo = QStringLiteral("A"), .quantidadeMilesimos = 1000, .totalCentavos = 100});
    cadastraSozinha(att, {.tipo = 2, .numero = 2});
}

// Stock of A, a space, then stock of B, so one comparison checks both products.
std::string estoques(Attachment &att)
{
    return stockOf(att, QStringLiteral("A")) + " " + stockOf(att, QStringLiteral("B"));
}

// One letter for each item in item order: YY for an entry whose two items are both cancelled, an
// empty text once the invoice is gone.
std::string itensCancelados(Attachment &att, std::int64_t numero)
{
    std::string s;
    for (const Row &r : queryAlone(att, QStringLiteral("SELECT I.CANCELADO FROM ITENSENTRADASESAIDAS I JOIN "
                                                       "NOTASENTRADASESAIDAS N ON N.SEQUENCIAL = I.SEQNOTAFISCAL "
                                                       "WHERE N.NUMERONOTAFISCAL = ? ORDER BY I.ITEM"),
                                   {numero}))
        s += r.string(QStringLiteral("CANCELADO")).toStdString();
    return s;
}

// Cancelling gives the stock back and cancels the items, un-cancelling
// applies it again, a second cancel changes nothing; deleting an invoice
// deletes its items and gives its stock back, deleting a cancelled one
// moves no stock. All through the application user, as the maintenance
// form writes.
TEST_F(CadastraNota, CancellingUncancellingAndDeletingAnInvoiceMoveItsItemsAndStock)
{
    duasNotas(att);
    // The movements below are all counted from these values, so the test stops here if they are
    // off.
    ASSERT_EQ(estoques(att), "12.000 24.000");
    // The keys are read while both invoices exist; the updates and deletes that follow address
    // them by key.
    const std::int64_t entrada = invoiceOf(att, 1);
    const std::int64_t saida = invoiceOf(att, 2);
    const QString cancela = QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET CANCELADO = ? WHERE SEQUENCIAL = ?");

    // The entry had brought 3 of A and 20 of B: 12 - 3 = 9 and 24 - 20 = 4.
    runAlone(att, cancela, {QStringLiteral("Y"), entrada});
    EXPECT_EQ(estoques(att), "9.000 4.000");
    EXPECT_EQ(itensCancelados(att, 1), "YY");
    // The column is set to the value it already has. Taking the units off again would leave 6.000
    // and -16.000.
    runAlone(att, cancela, {QStringLiteral("Y"), entrada});
    EXPECT_EQ(estoques(att), "9.000 4.000");

    runAlone(att, cancela, {QStringLiteral("N"), entrada});
    EXPECT_EQ(estoques(att), "12.000 24.000");
    EXPECT_EQ(itensCancelados(att, 1), "NN");

    // Cancelling an exit works the other way and returns its unit: 12 + 1 = 13.
    runAlone(att, cancela, {QStringLiteral("Y"), saida});
    EXPECT_EQ(estoques(att), "13.000 24.000");
    // Another column of a cancelled invoice changed: nothing moves.
    runAlone(att, QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET FRETENOTA = 5 WHERE SEQUENCIAL = ?"), {saida});
    EXPECT_EQ(estoques(att), "13.000 24.000");
    // The unit came back when the exit was cancelled; giving it back again on deletion would make
    // 14.000.
    runAlone(att, QStringLiteral("DELETE FROM NOTASENTRADASESAIDAS WHERE SEQUENCIAL = ?"), {saida});
    EXPECT_EQ(estoques(att), "13.000 24.000");

    // The entry is active again, so deleting it takes its units off: 13 - 3 = 10 and 24 - 20 = 4,
    // the stock before either invoice.
    runAlone(att, QStringLiteral("DELETE FROM NOTASENTRADASESAIDAS WHERE SEQUENCIAL = ?"), {entrada});
    EXPECT_EQ(estoques(att), "10.000 4.000");
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM ITENSENTRADASESAIDAS")), 0);
}

// An item belongs to an invoice that exists.
TEST_F(CadastraNota, AnItemWithoutItsInvoiceIsRefused)
{
    // The administrator's connection keeps missing rights from being the cause of the refusal.
    // Product A exists and invoice 999 does not, and the error must name the foreign key to the
    // invoice.
    Attachment admin = db.connectAdmin();
    const QString erro = refusal([&] {
        runAlone(admin, QStringLiteral("INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO) "
                                       "VALUES (999, 1, 'A')"));
    });
    EXPECT_TRUE(erro.contains(QStringLiteral("FK_ITENS_NOTAFISCAL"))) << erro.toStdString();
}

// Holds no database: the test builds its own, because each thread needs a separate connection to
// it.
class CadastraNotaConcorrente : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override { DOLVERO_SKIP_WITHOUT_SERVER(GetParam()); }
};

// Two terminals register entries of the same products at once, in opposite
// item orders, each call run again when it loses a product row to the other
// (RepeteTransacao, as the form does), while a third computer cancels,
// un-cancels and deletes the invoices already registered. Every invoice is
// registered once, and each product's stock ends at its start plus the
// units of the items of the invoices left that are not cancelled.
TEST_P(CadastraNotaConcorrente, TwoTerminalsRegisteringTheSameProductsWhileInvoicesAreCancelledAndDeleted)
{
    // Invoices for each terminal, 24 in all.
    constexpr int kNotas = 12;
    ShopDatabase db(GetParam());
    {
        // The block closes the seeding connection before the threads start; each of them opens its
        // own from params.
        Attachment att = Attachment::connect(db.userParams());
        seedShop(att);
    }
    const ConnectParams params = db.userParams();
    // Guards erros, which three threads may append to. Failures are gathered there and checked in
    // the main thread once all have ended.
    std::mutex errosMutex;
    QStringList erros;
    // Terminals still at work. The maintenance loop keeps going while this is above 0, so it must
    // be atomic.
    std::atomic<int> terminando{2};

    const auto terminal = [&](std::int64_t caixa) {
        try {
            Attachment att = Attachment::connect(params);
            for (int n = 1; n <= kNotas; ++n) {
                // Opposite orders make the two terminals reach for the rows of A and B crosswise,
                // the case where each can hold the product the other needs.
                const QString primeiro = caixa == 1 ? QStringLiteral("A") : QStringLiteral("B");
                const QString segundo = caixa == 1 ? QStringLiteral("B") : QStringLiteral("A");
                // The first item brings 20 units and the second 1, so an invoice counted twice or
                // lost changes both products by recognizable amounts.
                addItem(att, {.caixa = caixa, .codigo = primeiro, .quantidadeMilesimos = 2000, .fracionamento = 10,
                              .unitario = {20000, 4}, .totalCentavos = 400});
                addItem(att, {.caixa = caixa, .codigo = segundo, .quantidadeMilesimos = 1000,
                              .unitario = {20000, 4}, .totalCentavos = 200});
                // The transaction is opened inside the lambda, so a repeated call starts a fresh
                // one. The work rows are added outside it: they survive the rollback and are not
                // added again by the repetition.
                RepeteTransacao([&] {
                    Transaction tra(att);
                    // Numbers run from 1001 to 1012 and from 2001 to 2012, no two alike, so a
                    // repeated number later means an invoice registered twice.
                    cadastra(att, tra, {.caixa = caixa, .numero = caixa * 1000 + n});
                    tra.commit();
                });
            }
        } catch (const FbError &e) {
            std::lock_guard lock(errosMutex);
            erros << QStringLiteral("terminal %1: %2").arg(caixa).arg(e.text());
        }
        // Stands after the catch so that a terminal stopped by a database error is counted off
        // too; otherwise the maintenance loop would wait for it forever.
        --terminando;
    };
    const auto manutencao = [&] {
        try {
            Attachment att = Attachment::connect(params);
            int feitas = 0;
            // Goes on until both terminals are done and at least 6 commands have been carried out,
            // so there is some maintenance even if the terminals finish first. volta also advances
            // when no invoice exists yet, but feitas does not.
            for (int volta = 0; terminando > 0 || feitas < 6; ++volta) {
                const auto notas = queryAlone(att, QStringLiteral("SELECT SEQUENCIAL FROM NOTASENTRADASESAIDAS "
                                                                  "ORDER BY SEQUENCIAL"));
                if (notas.empty())
                    continue;
                // The turn picks both the invoice and the command. With 5 invoices, turn 6 takes
                // the second invoice and the third command, a cancel; a command may thus meet an
                // invoice already in that state, which must move nothing.
                const std::int64_t seq = notas[volta % notas.size()].integer(QStringLiteral("SEQUENCIAL")).value_or(0);
                const char *comandos[] = {
                    "UPDATE NOTASENTRADASESAIDAS SET CANCELADO = 'Y' WHERE SEQUENCIAL = ?",
                    "UPDATE NOTASENTRADASESAIDAS SET CANCELADO = 'N' WHERE SEQUENCIAL = ?",
                    "UPDATE NOTASENTRADASESAIDAS SET CANCELADO = 'Y' WHERE SEQUENCIAL = ?",
                    "DELETE FROM NOTASENTRADASESAIDAS WHERE SEQUENCIAL = ?",
                };
                // The invoice's triggers write to the same product rows as the registrations, so
                // these commands can lose a row as well and need the same repetition.
                RepeteTransacao([&] {
                    Transaction tra(att);
                    att.execute(tra, QString::fromLatin1(comandos[volta % 4]), {seq});
                    tra.commit();
                });
                ++feitas;
            }
        } catch (const FbError &e) {
            std::lock_guard lock(errosMutex);
            erros << QStringLiteral("maintenance: %1").arg(e.text());
        }
    };
    // launch::async gives each its own thread; without it the call could be put off until get and
    // nothing would overlap.
    auto t1 = std::async(std::launch::async, terminal, std::int64_t(1));
    auto t2 = std::async(std::launch::async, terminal, std::int64_t(2));
    auto m = std::async(std::launch::async, manutencao);
    // get waits for the thread and rethrows what its own catch did not take. After the third one
    // no thread is left, so erros is read without the lock.
    t1.get();
    t2.get();
    m.get();

    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    Attachment att = db.connectAdmin();
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM (SELECT NUMERONOTAFISCAL FROM NOTASENTRADASESAIDAS "
                                          "GROUP BY NUMERONOTAFISCAL HAVING COUNT(*) > 1)")),
              0);
    // Every work row of both terminals was used, so no registration was left undone.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXCADASTRANOTA")), 0);
    // Stock less the units of active items must give the seeded stock. With only invoice 1001 left
    // active, A is 10 + 20 = 30, less 20, again 10. All invoices here are entries, so SALDO is
    // added without a sign; COALESCE gives 0 when no active item of the product is left.
    const QString alemDoInicio = QStringLiteral(
        "SELECT P.ESTOQUEATUAL - (SELECT COALESCE(SUM(I.SALDO), 0) FROM ITENSENTRADASESAIDAS I "
        "WHERE I.CODIGOPRODUTO = P.CODIGO AND I.CANCELADO = 'N') FROM PRODUTOS P WHERE P.CODIGO = ?");
    EXPECT_EQ(decimalOf(att, alemDoInicio, {QStringLiteral("A")}), "10.000");
    EXPECT_EQ(decimalOf(att, alemDoInicio, {QStringLiteral("B")}), "4.000");
    // Every item's CANCELADO is its invoice's.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM ITENSENTRADASESAIDAS I JOIN NOTASENTRADASESAIDAS N "
                                          "ON N.SEQUENCIAL = I.SEQNOTAFISCAL WHERE I.CANCELADO <> N.CANCELADO")),
              0);
}

INSTANTIATE_TEST_SUITE_P(Modes, CadastraNotaConcorrente, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

} // namespace cadastranota_banco
