// Undoing a slip run on the shop database: the open charges the range, the
// account, the due dates and the class select go with their detail rows and
// free their instalments; settled charges, and what another customer's
// charge of the same identity holds, stay.

#include "backoffice/cobranca/GeracaoCobranca.h"
#include "backoffice/cobranca/MontaBoleto.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::retaguarda;
using namespace dolvero::test;

namespace desfaz_cobranca {

// The due date that every run in the fixture puts on its charges. The date ranges below are set
// around it: 1 to 28 February holds it, 1 to 9 February ends a day short, and 10 to 10 February is
// that day alone.
const QDate Vencimento(2030, 2, 10);
// Bound as SQL NULL. As the class it means no narrowing by class; in the customer range, the
// account or the due dates it makes the procedure raise its error.
const Value Nulo = std::monostate{};

class DesfazCobranca : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so each one starts from these rows. The order
    // matters: the seed rows are committed, then the charges are made, and only then is customer
    // 13 settled, since a paid instalment would not be charged at all.
    DesfazCobranca()
    {
        Transaction tra(adm);
        adm.execute(tra, QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, VALORBOLETO, "
                                        "LAYOUTBANCO, CODIGOCEDENTE) VALUES (104, '1234-5', 'CAIXA', 104, 2.50, ?, "
                                        "'0987654321')"),
                    {LayoutCaixaSemRegistro});
        adm.execute(tra, QStringLiteral("INSERT INTO CLASSESDECOBRANCA (CODIGO, NOME, DEBITOAUTOMATICO) VALUES (5, 'LOJA', 'N')"));
        adm.execute(tra, QStringLiteral("INSERT INTO CLASSESDECOBRANCA (CODIGO, NOME, DEBITOAUTOMATICO) VALUES (6, 'OBRA', 'N')"));
        for (int cliente : {12, 13, 14, 30})
            adm.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (?, 'CLIENTE')"),
                        {std::int64_t(cliente)});
        // Customer 12 has two instalments, so one charge covers several: 100.00 + 20.95 = 120.95,
        // with two detail rows under one slip number.
        parcela(tra, 1, 12, "100.00", 5);
        parcela(tra, 2, 12, "20.95", 5);
        parcela(tra, 3, 13, "80.00", 5);
        parcela(tra, 4, 14, "40.00", 6);
        parcela(tra, 5, 30, "60.00", 5);
        // After this restart the first slip drawn is 012345. The identities written out in the
        // tests depend on it.
        adm.execute(tra, QStringLiteral("ALTER SEQUENCE GEN_COBRANCAS_BOLETO RESTART WITH 12344"));
        // The account is read and the charges are made through `att`, another connection, which
        // sees these rows only once they are committed.
        tra.commit();
        conta = LeContaCobranca(att, 104, QStringLiteral("1234-5"));
        FiltroCobranca f;
        f.inicial = QDate(2030, 1, 1);
        f.final = QDate(2030, 1, 31);
        f.vencimento = Vencimento;
        // The order of the customers fixes the numbers: 12 gets 104B012345, 13 gets 104B012346, 14
        // gets 104B012347 and 30 gets 104B012348.
        for (int cliente : {12, 13, 14, 30}) {
            // Class 0 does not narrow the run: the instalments of customers 12, 13 and 30 are of
            // class 5 and are charged all the same.
            f.classe = cliente == 14 ? 6 : 0; // a run of class 6 for customer 14
            CobraCliente(att, conta, f, cliente); // 104B012345 to 104B012348
        }
        Transaction quita(adm);
        // Customer 13 paid his slip.
        adm.execute(quita, QStringLiteral("UPDATE COBRANCAS SET QUITADO = 'Y' WHERE CODIGO = 13"));
        // The instalment is settled along with the charge, so that nothing remains to be charged
        // when a later run covers customer 13 again.
        adm.execute(quita, QStringLiteral("UPDATE PARCELADECOMPRA SET VALORPAGO = VALOR, VALORRESTANTE = 0 "
                                          "WHERE CODIGOCLIENTE = 13"));
        quita.commit();
    }

    // `seq` serves as both the instalment's key and its sale code, so a detail row such as
    // 104B012345:2 leads straight to instalment 2. The amount travels as text and is cast by the
    // server, which keeps 20.95 exact. The fixed due date, 15 January, lies inside the January
    // period of the runs.
    void parcela(Transaction &tra, int seq, int cliente, const char *valor, int classe)
    {
        adm.execute(tra,
                    QStringLiteral("INSERT INTO PARCELADECOMPRA (SEQUENCIAL, CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, "
                                   "VENCIMENTO, VALOR, VALORPAGO, VALORRESTANTE, CLASSECOBRANCA) "
                                   "VALUES (?, ?, ?, 'VENDA', '2030-01-15', CAST(? AS NUMERIC(15,2)), 0, "
                                   "CAST(? AS NUMERIC(15,2)), ?)"),
                    {std::int64_t(seq), std::int64_t(cliente), std::int64_t(seq), QString::fromLatin1(valor),
                     QString::fromLatin1(valor), std::int64_t(classe)});
    }

    // The parameters are Values so that a test can pass NULL in any position. The call works in
    // the caller's transaction and does not commit, which lets a test look at the result and then
    // roll it back.
    static void desfaz(Attachment &a, Transaction &tra, Value inicial, Value final, Value banco, Value vencInicial,
                       Value vencFinal, Value classe)
    {
        a.execute(tra, QStringLiteral("EXECUTE PROCEDURE PROC_DESFAZCOBRANCA(?, ?, ?, ?, ?, ?)"),
                  {inicial, final, banco, vencInicial, vencFinal, classe});
    }

    // What the transaction sees: the charges left, the instalments still on
    // a charge and the detail rows left, each as one list.
    struct Estado
    {
        QString cobrancas, parcelas, detalhes;
        bool operator==(const Estado &) const = default;
        // GoogleTest finds this by argument-dependent lookup and prints the three lists when a
        // comparison fails, instead of raw bytes.
        friend void PrintTo(const Estado &e, std::ostream *os)
        {
            *os << e.cobrancas.toStdString() << " | " << e.parcelas.toStdString() << " | " << e.detalhes.toStdString();
        }
    };
    Estado estado(Attachment &a, Transaction &tra)
    {
        // Joins the first column of the rows with commas. In SQL, joining text with NULL gives
        // NULL, so a charge without a slip number shows as "-" rather than vanishing from the
        // list.
        auto lista = [&](const char *sql) {
            const auto linhas = a.query(tra, QString::fromLatin1(sql));
            QStringList r;
            for (const Row &l : linhas)
                r << (l[0].index() == 0 ? QStringLiteral("-") : *toText(l[0]));
            return r.join(QLatin1Char(','));
        };
        // The values follow the order of Estado's fields. Each query sorts its rows, so equal
        // contents give equal text. A freed instalment has a NULL BOLETO and so drops out of the
        // second list.
        return {lista("SELECT CODIGO || ':' || BOLETO FROM COBRANCAS ORDER BY CODIGO, BOLETO"),
                lista("SELECT SEQUENCIAL || ':' || BOLETO FROM PARCELADECOMPRA WHERE BOLETO IS NOT NULL "
                      "ORDER BY SEQUENCIAL"),
                lista("SELECT BOLETO || ':' || CODIGOVENDA FROM BOLETODETALHADO ORDER BY BOLETO, CODIGOVENDA")};
    }

    // Members are built in this order and destroyed in reverse: the database exists before both
    // connections and outlives them.
    ShopDatabase db;
    Attachment adm = db.connectAdmin();
    Attachment att = Attachment::connect(db.userParams());
    ContaCobranca conta;
};

// Each selection removes exactly its open charges, with their detail rows
// and the instalments' identity; the settled charge of customer 13 stays
// whatever the selection.
TEST_F(DesfazCobranca, TheSelectionRemovesOnlyItsOpenCharges)
{
    const std::int64_t Banco = 104;
    const QDate De(2030, 2, 1), Ate(2030, 2, 28);
    struct Caso
    {
        const char *nome;
        std::vector<Value> parametros;
        Estado esperado;
    };
    // Four charges over five instalments, as the fixture leaves them; also the expected result of
    // a selection that matches nothing.
    const Estado Tudo{"12:104B012345,13:104B012346,14:104B012347,30:104B012348",
                      "1:104B012345,2:104B012345,3:104B012346,4:104B012347,5:104B012348",
                      "104B012345:1,104B012345:2,104B012346:3,104B012347:4,104B012348:5"};
    const Estado SoQuitada{"13:104B012346", "3:104B012346", "104B012346:3"};
    // The last two cases pin the date limits: a range ending on 9 February misses the charges due
    // on the 10th, while one from the 10th to the 10th finds them, so both ends are inclusive.
    const std::vector<Caso> casos{
        {"every customer", {std::int64_t(0), std::int64_t(999999), Banco, De, Ate, Nulo}, SoQuitada},
        {"customers 12 to 13",
         {std::int64_t(12), std::int64_t(13), Banco, De, Ate, Nulo},
         {"13:104B012346,14:104B012347,30:104B012348", "3:104B012346,4:104B012347,5:104B012348",
          "104B012346:3,104B012347:4,104B012348:5"}},
        {"class 6",
         {std::int64_t(0), std::int64_t(999999), Banco, De, Ate, std::int64_t(6)},
         {"12:104B012345,13:104B012346,30:104B012348", "1:104B012345,2:104B012345,3:104B012346,5:104B012348",
          "104B012345:1,104B012345:2,104B012346:3,104B012348:5"}},
        {"another account", {std::int64_t(0), std::int64_t(999999), std::int64_t(1), De, Ate, Nulo}, Tudo},
        {"due dates before", {std::int64_t(0), std::int64_t(999999), Banco, De, QDate(2030, 2, 9), Nulo}, Tudo},
        {"the due day alone", {std::int64_t(0), std::int64_t(999999), Banco, Vencimento, Vencimento, Nulo}, SoQuitada},
    };
    for (const Caso &c : casos) {
        Transaction tra(att);
        // Confirms that the previous case's rollback restored everything; otherwise a later case
        // could pass or fail on leftovers.
        ASSERT_EQ(estado(att, tra), Tudo) << c.nome;
        const auto &p = c.parametros;
        desfaz(att, tra, p[0], p[1], p[2], p[3], p[4], p[5]);
        EXPECT_EQ(estado(att, tra), c.esperado) << c.nome;
        tra.rollback();
    }
}

// Without the range, the account or a due date the undo is refused and
// nothing is removed.
TEST_F(DesfazCobranca, AMissingValueRefusesTheUndo)
{
    // Each case has exactly one required value missing: the first customer, the account, then the
    // last due date. The class is NULL in all three, which is allowed, so it cannot be the cause
    // of the refusal.
    const std::vector<std::vector<Value>> casos{
        {Nulo, std::int64_t(999999), std::int64_t(104), QDate(2030, 2, 1), QDate(2030, 2, 28), Nulo},
        {std::int64_t(0), std::int64_t(999999), Nulo, QDate(2030, 2, 1), QDate(2030, 2, 28), Nulo},
        {std::int64_t(0), std::int64_t(999999), std::int64_t(104), QDate(2030, 2, 1), Nulo, Nulo},
    };
    for (std::size_t i = 0; i < casos.size(); ++i) {
        Transaction tra(att);
        const auto &p = casos[i];
        try {
            desfaz(att, tra, p[0], p[1], p[2], p[3], p[4], p[5]);
            // Records the failure without throwing, so the rollback and the remaining cases still
            // run.
            ADD_FAILURE() << "case " << i << " was not refused";
        } catch (const FbError &e) {
            // The exception's name in the message tells the procedure's own refusal from any other
            // database error.
            EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("E_DESFAZCOBRANCA"))) << e.what();
        }
        tra.rollback();
    }
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM COBRANCAS")), 4);
}

// Another customer's settled charge that carries the same identity (the
// slip numbers go round) keeps its row, its detail rows and its instalment.
TEST_F(DesfazCobranca, AnotherCustomersChargeOfTheSameIdentityStays)
{
    {
        Transaction tra(adm);
        // Customer 30's charge takes over the identity of customer 12's. The charge, its detail
        // row and its instalment change together, so only the customer and the sale still tell the
        // two apart.
        adm.execute(tra, QStringLiteral("UPDATE COBRANCAS SET BOLETO = '104B012345', QUITADO = 'Y' WHERE CODIGO = 30"));
        adm.execute(tra, QStringLiteral("UPDATE BOLETODETALHADO SET BOLETO = '104B012345' WHERE CODIGOVENDA = 5"));
        adm.execute(tra, QStringLiteral("UPDATE PARCELADECOMPRA SET BOLETO = '104B012345' WHERE SEQUENCIAL = 5"));
        tra.commit();
    }
    Transaction tra(att);
    desfaz(att, tra, std::int64_t(0), std::int64_t(999999), std::int64_t(104), QDate(2030, 2, 1),
           QDate(2030, 2, 28), Nulo);
    // Under 104B012345 the rows of sales 1 and 2 go and that of sale 5 stays. The parentheses
    // around Estado keep the macro from splitting its braces at the commas.
    EXPECT_EQ(estado(att, tra), (Estado{"13:104B012346,30:104B012345", "3:104B012346,5:104B012345",
                                        "104B012345:5,104B012346:3"}));
}

// Once undone, the instalments are charged again by the next run, on a new
// slip number.
TEST_F(DesfazCobranca, TheFreedInstalmentsAreChargedAgain)
{
    {
        Transaction tra(att);
        desfaz(att, tra, std::int64_t(12), std::int64_t(12), std::int64_t(104), Vencimento, Vencimento, Nulo);
        // The next run is not handed this transaction, so the undo must be committed before the
        // instalments count as free.
        tra.commit();
    }
    FiltroCobranca f;
    f.inicial = QDate(2030, 1, 1);
    f.final = QDate(2030, 1, 31);
    f.vencimento = Vencimento;
    CobraCliente(att, conta, f, 12);
    CobraCliente(att, conta, f, 13); // paid: nothing to charge
    const auto linhas = queryAlone(adm, QStringLiteral("SELECT CODIGO, BOLETO, VALORPRODUTOS FROM COBRANCAS "
                                                       "WHERE CODIGO IN (12, 13) ORDER BY CODIGO"));
    ASSERT_EQ(linhas.size(), 2u);
    // The numbers up to 012348 are taken, and undoing 012345 does not give it back, so the new
    // slip is 012349.
    EXPECT_EQ(*linhas[0].text(QStringLiteral("BOLETO")), QStringLiteral("104B012349"));
    // Both freed instalments are on the new charge, 100.00 + 20.95; the account's slip fee of 2.50
    // is not part of this amount.
    EXPECT_EQ(decimalText(linhas[0].numeric(QStringLiteral("VALORPRODUTOS"))), "120.95");
    EXPECT_EQ(*linhas[1].text(QStringLiteral("BOLETO")), QStringLiteral("104B012346"));
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM BOLETODETALHADO WHERE BOLETO = '104B012349'")), 2);
}

} // namespace desfaz_cobranca
