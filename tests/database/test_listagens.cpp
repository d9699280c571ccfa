// The procedures the reports read and run: PROC_GERAPRECO (the price list
// at the prices the checkout charges today) and PROC_CALCULAMULTAGERAL (the
// fines of every customer's open instalments), on both engines.

#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace listagens_banco {

// Compares the price list with the checkout in one shop, once per database mode. SetUp leaves a
// company discount of 10% and an open till session; the tests add their own products.
class GeraPreco : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        // Has to come before the database is made, since a mode that needs a server cannot be set
        // up without one.
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        db.emplace(GetParam());
        att = Attachment::connect(db->userParams());
        // Settings are written by the administrator, while the tests read and sell through the
        // ordinary user's connection. This one is local and closes when SetUp ends.
        Attachment admin = db->connectAdmin();
        Transaction tra(admin);
        admin.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 10, EXIBEDESCONTOPRODUTOPESAGEM = 'N', "
                                          "BLOQUEIAESTOQUENEGATIVO = 'N'"));
        openTillSession(admin, tra, 1, 1);
        tra.commit();
        hoje = serverToday(att);
    }

    // Optional, so that nothing is created until SetUp has passed the skip check. Members are
    // destroyed in reverse order, so the attachment goes before its database.
    std::optional<ShopDatabase> db;
    Attachment att;
    QDate hoje;
};

// A product's cash and credit prices on the list are the unit prices the
// checkout gives it today (a customer without discounts of his own): its
// promotion, the promotion's percentage, the shop's cash discount, a
// weighed product's promotion only within its period and at the scale's
// price for both sale types.
TEST_P(GeraPreco, EachPriceIsWhatTheCheckoutChargesForOneUnitToday)
{
    struct Caso
    {
        const char *codigo;
        const char *porque;
        std::int64_t venda; // PRECOVENDA in ten-thousandths
        // Prices and percentages alike are in ten-thousandths: 85000 is a price of 8.50 and 150000
        // is 15%.
        std::int64_t promVista, promPrazo, descVista, descPrazo; // 0: none
        // An empty bound is stored as null; -10 and -1 make a promotion that ended yesterday.
        std::optional<int> inicio, fim; // the promotion's period, in days from today
        const char *vista, *prazo;
    };
    // For 1000005, 10% of 3.3333 is cut to 0.33, leaving 3.0033, which is listed as 3.00. The
    // products are all inserted with the unit UN, so the weighed ones are told by their code
    // beginning with 2. Product 2000006 has only a cash promotion, yet 15.00 is expected on credit
    // too, and 2000007 gets no cash discount, which would have made it 18.00.
    const Caso casos[] = {
        {"1000001", "no promotion: the shop's 10 % off for cash", 100000, 0, 0, 0, 0, {}, {}, "9.00", "10.00"},
        {"1000002", "promotion prices", 100000, 85000, 95000, 0, 0, {}, {}, "8.50", "9.50"},
        {"1000003", "promotion percentages", 100000, 0, 0, 150000, 50000, {}, {}, "8.50", "9.50"},
        {"1000004", "an expired promotion of a product not weighed still counts", 100000, 70000, 0, 0, 0, -10, -1,
         "7.00", "10.00"},
        {"1000005", "the cash discount is cut to cents, then the price brought to two decimals", 33333, 0, 0, 0, 0,
         {}, {}, "3.00", "3.33"},
        {"2000006", "a weighed product in its promotion: the scale's price", 200000, 150000, 0, 0, 0, -1, 1, "15.00",
         "15.00"},
        {"2000007", "a weighed product after its promotion: the sale price", 200000, 150000, 0, 0, 0, -10, -1,
         "20.00", "20.00"},
    };
    {
        Attachment admin = db->connectAdmin();
        Transaction tra(admin);
        for (const Caso &c : casos) {
            // Zero in the table means no promotion and has to be stored as null, not as a price or
            // percentage of zero.
            const auto nulo = [](std::int64_t v) { return v ? Value(Numeric{v, 4}) : Value(); };
            const auto dia = [&](std::optional<int> d) { return d ? Value(hoje.addDays(*d)) : Value(); };
            admin.execute(tra,
                          QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, ESTOQUEATUAL, "
                                         "PRECOPROMVISTA, PRECOPROMPRAZO, DESCPROMVISTA, DESCPROMPRAZO, INICIOPROM, "
                                         "FINALPROM) VALUES (?, 'PRODUTO', 'UN', ?, 100, ?, ?, ?, ?, ?, ?)"),
                          {QString::fromLatin1(c.codigo), Value(Numeric{c.venda, 4}), nulo(c.promVista),
                           nulo(c.promPrazo), nulo(c.descVista), nulo(c.descPrazo), dia(c.inicio), dia(c.fim)});
        }
        // The list is read through another connection, which sees the products only after this
        // commit.
        tra.commit();
    }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        // The list's prices have four decimals and the checkout's total has two. The cast brings
        // both to the same scale, so that the texts can be compared.
        const std::vector<Row> lista = queryAlone(
            att, QStringLiteral("SELECT CAST(PRECOVISTA AS NUMERIC(15,2)) AS VISTA, "
                                "CAST(PRECOPRAZO AS NUMERIC(15,2)) AS PRAZO FROM PROC_GERAPRECO WHERE CODIGO = ?"),
            {QString::fromLatin1(c.codigo)});
        ASSERT_EQ(lista.size(), 1u);
        EXPECT_EQ(dec(lista[0], "VISTA"), c.vista);
        EXPECT_EQ(dec(lista[0], "PRAZO"), c.prazo);
        // The checkout, asked for one unit of each sale type.
        for (const auto &[tipo, esperado] : {std::pair{std::int64_t(1), c.vista}, std::pair{std::int64_t(2), c.prazo}}) {
            // Leaves the sale empty, so that the query below finds only the row of this product
            // and sale type.
            runAlone(att, QStringLiteral("DELETE FROM AUXVENDAS"));
            // Quantity and customer keep their defaults, one unit and no discounts of his own, so
            // the row's total is the unit price.
            writeItemAlone(att, {.codigo = QString::fromLatin1(c.codigo), .tipoVenda = tipo});
            EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT VALORTOTAL FROM AUXVENDAS")), esperado) << tipo;
        }
    }
}

// Each row names the product with its presentation, its class by name, its
// subclass and laboratory, and its stock (none as 0); a product without a
// sale price lists 0.
TEST_P(GeraPreco, EachProductComesWithItsClassLaboratoryAndStock)
{
    runAlone(att, QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (15001, 'LABORATORIO UM')"));
    runAlone(att, QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (3, 'MEDICAMENTOS')"));
    runAlone(att, QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (4, 'GENERICOS', 3)"));
    runAlone(att, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, UNIDADE, PRECOVENDA, "
                                 "ESTOQUEATUAL, SECAO, SUBSECAO, LABORATORIO) VALUES ('A', 'DIPIRONA', '500MG CPR', "
                                 "'UN', 5, -2.5, 3, 4, 15001)"));
    // Price, stock and class are all missing. The product must still be listed, with zeros for the
    // numbers and a null class name.
    runAlone(att, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, ESTOQUEATUAL) "
                                 "VALUES ('B', 'SEM PRECO', 'UN', NULL, NULL)"));
    // The order fixes which row is which: A first, then B.
    const std::vector<Row> lista = queryAlone(att, QStringLiteral("SELECT * FROM PROC_GERAPRECO ORDER BY CODIGO"));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].string(QStringLiteral("PRODUTO")), QStringLiteral("DIPIRONA 500MG CPR"));
    EXPECT_EQ(lista[0].string(QStringLiteral("SECAO")), QStringLiteral("MEDICAMENTOS"));
    EXPECT_EQ(lista[0].integer(QStringLiteral("CODIGOSUBSECAO")), 4);
    EXPECT_EQ(lista[0].integer(QStringLiteral("CODIGOLABORATORIO")), 15001);
    EXPECT_EQ(lista[0].string(QStringLiteral("LABORATORIO")), QStringLiteral("LABORATORIO UM"));
    // Negative stock is listed as it is, not raised to zero.
    EXPECT_EQ(dec(lista[0], "ESTOQUEATUAL"), "-2.500");
    EXPECT_EQ(lista[1].string(QStringLiteral("PRODUTO")), QStringLiteral("SEM PRECO"));
    EXPECT_TRUE(lista[1].isNull(QStringLiteral("SECAO")));
    EXPECT_EQ(dec(lista[1], "ESTOQUEATUAL"), "0.000");
    EXPECT_EQ(dec(lista[1], "PRECOVISTA"), "0.0000");
    EXPECT_EQ(dec(lista[1], "PRECOPRAZO"), "0.0000");
}

// Runs each test of the fixture on both engines and names the runs by mode instead of by number.
INSTANTIATE_TEST_SUITE_P(Modes, GeraPreco, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

// Sets up the fine rule, then lets the tests add instalments as administrator and run the
// procedure as the ordinary user. The administrator's connection is a member here because parcela
// needs it after SetUp.
class CalculaMultaGeral : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        db.emplace(GetParam());
        att = Attachment::connect(db->userParams());
        admin = db->connectAdmin();
        // At 3% a month, 150.00 earns 4.50 in thirty days, or 0.15 a day: ten days give 1.50. The
        // tolerance only decides whether a fine is due; once it is passed, the days count from the
        // due date, so six days give 0.90 and not 0.15.
        runAlone(admin, QStringLiteral("UPDATE PADRAO SET TIPOMULTA = 'Multa com Juros Mensais', JUROS = 3, MORA = 0.1, "
                                     "TOLERANCIA = 5"));
    }

    // Amounts come as text and are cast by the server to two decimals. VALOR is 150 and VALORPAGO
    // 0 throughout, so an instalment counts as paid only through a remaining amount of 0.00.
    void parcela(std::int64_t cliente, const QDate &vencimento, const char *restante, const char *multa)
    {
        runAlone(admin, QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, VENCIMENTO, VALOR, VALORPAGO, "
                                     "VALORRESTANTE, MULTA) VALUES (?, ?, 150, 0, CAST(? AS NUMERIC(15,2)), "
                                     "CAST(? AS NUMERIC(15,2)))"),
                 {cliente, vencimento, QString::fromLatin1(restante), QString::fromLatin1(multa)});
    }

    // Ordered by key, so each fine stands at the position in which its instalment was inserted.
    std::string multas()
    {
        std::string s;
        for (const Row &r : queryAlone(att, QStringLiteral("SELECT MULTA FROM PARCELADECOMPRA ORDER BY SEQUENCIAL")))
            s += (s.empty() ? "" : " ") + dec(r, "MULTA");
        return s;
    }

    std::optional<ShopDatabase> db;
    Attachment att;
    Attachment admin;
};

// Every customer's open instalments get the fine of the house rule at the
// date (3 % a month, 5 days of tolerance: 150,00 overdue 10 days 1,50, 6
// days 0,90, 5 days nothing), the date null as today; a paid instalment
// and one without a customer are left as they were.
TEST_P(CalculaMultaGeral, EveryCustomersOpenInstalmentsGetTheFineOfTheDate)
{
    // A fixed date, passed to the procedure, with due dates counted back from it: the result does
    // not depend on the day of the run.
    const QDate dia(2030, 3, 20);
    parcela(1, dia.addDays(-10), "150.00", "0.00");
    // The old fines are odd amounts on purpose. 7.77 must be replaced by 0.90 and the next row's
    // 3.00 cleared to 0.00, while 9.99 on the paid one must survive.
    parcela(1, dia.addDays(-6), "150.00", "7.77");
    parcela(2, dia.addDays(-5), "150.00", "3.00");
    parcela(2, dia.addDays(-10), "0.00", "9.99");
    parcela(3, dia.addDays(-6), "150.00", "0.00");
    // Thirty days overdue with 150 open, so it would earn a fine if it had a customer; keeping
    // 4.44 shows that it was passed over.
    runAlone(admin, QStringLiteral("INSERT INTO PARCELADECOMPRA (VENCIMENTO, VALOR, VALORRESTANTE, MULTA) "
                                 "VALUES (?, 150, 150, 4.44)"),
             {dia.addDays(-30)});
    runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_CALCULAMULTAGERAL(?)"), {dia});
    EXPECT_EQ(multas(), "1.50 0.90 0.00 9.99 0.90 4.44");

    const QDate hoje = serverToday(att);
    // Customer 3 still has the 0.90 of the first run. Ten days before the server's today should
    // give 1.50, so the new amount can come only from the second run.
    runAlone(admin, QStringLiteral("UPDATE PARCELADECOMPRA SET VENCIMENTO = ? WHERE CODIGOCLIENTE = 3"),
             {hoje.addDays(-10)});
    runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_CALCULAMULTAGERAL(NULL)"));
    // Customer 3 has a single instalment, so front() is the one just moved. 150 at scale 2 is
    // 1.50.
    EXPECT_EQ(queryAlone(att, QStringLiteral("SELECT MULTA FROM PARCELADECOMPRA WHERE CODIGOCLIENTE = 3"))
                  .front()
                  .numeric(QStringLiteral("MULTA")),
              (Numeric{150, 2}));
}

INSTANTIATE_TEST_SUITE_P(Modes, CalculaMultaGeral, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

} // namespace listagens_banco
