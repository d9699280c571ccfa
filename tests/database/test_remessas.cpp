// Agreement remittances in the database: PROC_GERAREMESSACONVENIO (the
// preview of each terminal and the remittance made from it),
// PROC_CALCULAVALORCONVENIO and PROC_CANCELAREMESSACONVENIO.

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

namespace remessas_banco {

// The limit is inclusive: of Maria's instalments, the one due on this very day enters the
// remittance and the one due a day later stays out.
const QDate Limite(2011, 3, 31);

// The city hall (agreement 3, global discount 10%) with Maria (two
// instalments due in March, one in April), José (one of March, already in
// remittance 77) and Ana (blocked); Rui of no agreement.
void seed(Attachment &att)
{
    Transaction tra(att);
    att.execute(tra, QStringLiteral("INSERT INTO CONVENIOS (CODIGO, CODIGOINTERNO, NOME, DESCONTO) VALUES (3, 7, 'PREFEITURA', 10)"));
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (40, 'MARIA', 3)"));
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (41, 'JOSE', 3)"));
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS, BLOQUEIACLIENTE) VALUES (42, 'ANA', 3, 'Y')"));
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (43, 'RUI')"));
    // Writes one unpaid instalment: nothing is paid, so the remaining value equals the full one.
    // The amount is given in whole cents, 3333 being 33,33. Left out, the last argument is an
    // empty Value, which stores NULL and so marks the instalment as in no remittance.
    const auto parcela = [&](std::int64_t cliente, QDate vencimento, std::int64_t valor, Value remessa = {}) {
        att.execute(tra, QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, VENCIMENTO, VALOR, "
                                        "VALORPAGO, VALORRESTANTE, MULTA, REMESSACONVENIO) VALUES (?, 1, ?, ?, 0, ?, 0, ?)"),
                    {cliente, vencimento, cents(valor), cents(valor), remessa});
    };
    parcela(40, QDate(2011, 3, 10), 3333);
    parcela(40, QDate(2011, 3, 31), 3334);
    parcela(40, QDate(2011, 4, 1), 5000);
    // Only the instalment carries the number 77. No row goes into REMESSACONVENIO for it, so the
    // tests can count remittances from zero.
    parcela(41, QDate(2011, 3, 10), 2000, std::int64_t(77));
    parcela(42, QDate(2011, 3, 10), 2000);
    parcela(43, QDate(2011, 3, 10), 2000);
    tra.commit();
}

// Runs the procedure for agreement 3 inside the caller's transaction. Mode "Y" fills the
// terminal's preview, and "N" turns that preview into a remittance and returns its number. Nothing
// is committed here, so the caller decides when other connections see the result, and a refusal
// reaches it as an exception.
std::vector<Row> gera(Attachment &att, Transaction &tra, std::int64_t caixa, const char *modo)
{
    return att.query(tra, QStringLiteral("SELECT REMESSA FROM PROC_GERAREMESSACONVENIO(?, 3, ?, ?)"),
                     {caixa, Limite, QString::fromLatin1(modo)});
}

// Commits in a transaction of its own, because the previews are read back through another
// attachment, which sees committed rows only.
void geraSozinho(Attachment &att, std::int64_t caixa, const char *modo)
{
    Transaction tra(att);
    gera(att, tra, caixa, modo);
    tra.commit();
}

// "CAIXA CLIENTE VALOR" of every preview row.
QStringList previa(Attachment &adm)
{
    // The order by terminal and customer is what lets the tests compare whole lists.
    QStringList linhas;
    for (const Row &r : queryAlone(adm, QStringLiteral("SELECT CAIXA, CODIGOCLIENTE, VALOR FROM AUXCALCULAVALORCONVENIO "
                                                       "ORDER BY CAIXA, CODIGOCLIENTE")))
        linhas << QStringLiteral("%1 %2 %3").arg(displayText(r[0]), displayText(r[1]), displayText(r[2]));
    return linhas;
}

class Remessas : public ::testing::Test
{
protected:
    // Members are initialised before this body runs, so adm is already connected when the seed is
    // written. The database has to stay declared before both attachments: they are opened from it
    // and are destroyed before it.
    Remessas() { seed(adm); }

    ShopDatabase db;
    Attachment adm = db.connectAdmin();
    Attachment att = Attachment::connect(db.userParams());
};

TEST_F(Remessas, ThePreviewOfATerminalHoldsWhatEachCustomerOwesLessTheDiscount)
{
    // A row of terminal 2 is put in first to show that generating for terminal 1 leaves other
    // terminals' previews alone.
    runAlone(adm, QStringLiteral("INSERT INTO AUXCALCULAVALORCONVENIO (CAIXA, CONVENIO, CODIGOCLIENTE, CLIENTE, VALOR) "
                                 "VALUES (2, 3, 99, 'OUTRO TERMINAL', 1)"));
    geraSozinho(att, 1, "Y");
    // 66,67 less 6,67 (10%, rounded to the cent); José's instalment is in a
    // remittance, Ana is blocked, Rui of no agreement, April not yet due.
    EXPECT_EQ(previa(adm), (QStringList{QStringLiteral("1 40 60,00"), QStringLiteral("2 99 1,00")}));
    // Generating again replaces the terminal's rows. If it added to them there would be three rows
    // here, not two.
    geraSozinho(att, 1, "Y");
    EXPECT_EQ(previa(adm).size(), 2);
}

TEST_F(Remessas, TheRemittanceIsMadeFromThePreviewAndCancellingFreesIt)
{
    // An empty preview makes no remittance.
    {
        Transaction tra(att);
        const QString erro = refusal([&] { gera(att, tra, 1, "N"); });
        EXPECT_TRUE(erro.contains(utf8("Não há clientes com prestações em aberto para esta remessa!!!"))) << erro.toStdString();
    }
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM REMESSACONVENIO")), 0);

    geraSozinho(att, 1, "Y");
    Transaction tra(att);
    const std::vector<Row> feita = gera(att, tra, 1, "N");
    // The commit has to come before the checks, which read through adm and would not see the new
    // remittance otherwise.
    tra.commit();
    ASSERT_EQ(feita.size(), 1u);
    const std::int64_t remessa = *feita[0].integer(QStringLiteral("REMESSA"));
    const Row r = queryAlone(adm, QStringLiteral("SELECT CONVENIO, DATALIMITE, VALORTOTAL, STATUS FROM REMESSACONVENIO")).front();
    EXPECT_EQ(displayText(r[QStringLiteral("VALORTOTAL")]), QStringLiteral("60,00"));
    EXPECT_EQ(r.string(QStringLiteral("STATUS")), QStringLiteral("Em aberto"));
    // The two are Maria's March instalments, 33,33 and 33,34. The total of 60,00 is kept on the
    // remittance itself, already less the discount.
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE REMESSACONVENIO = ?"), {remessa}), 2);
    // Making the remittance uses up the preview, so the same preview cannot give a second one.
    EXPECT_TRUE(previa(adm).isEmpty());

    Transaction cancela(att);
    att.execute(cancela, QStringLiteral("EXECUTE PROCEDURE PROC_CANCELAREMESSACONVENIO(?)"), {remessa});
    cancela.commit();
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE REMESSACONVENIO = ?"), {remessa}), 0);
    // The first round cancels the same remittance again and the second names a number that was
    // never created. Each has a message of its own, and each try gets a new transaction.
    for (const std::int64_t outra : {remessa, std::int64_t(78)}) {
        Transaction de_novo(att);
        const QString erro = refusal([&] {
            att.execute(de_novo, QStringLiteral("EXECUTE PROCEDURE PROC_CANCELAREMESSACONVENIO(?)"), {outra});
        });
        EXPECT_TRUE(erro.contains(outra == remessa ? utf8("Esta remessa já foi baixada ou cancelada!!!")
                                                   : utf8("A remessa 78 não está cadastrada!!!")))
            << erro.toStdString();
    }
}

class RemessaConcorrente : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        // The skip comes before the database is created, so a machine without a server does no
        // work for that mode. The optional and the unconnected attachments exist because the mode
        // is known only here.
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        banco.emplace(GetParam());
        adm = banco->connectAdmin();
        att = Attachment::connect(banco->userParams());
        seed(adm);
    }

    std::optional<ShopDatabase> banco;
    Attachment adm;
    Attachment att;
    Wait::Instant pausas;
};

// Two computers generate the agreement's remittance at the same moment,
// both past the window's check: the second waits for the first, loses its
// try, and the next try is refused; one remittance is made.
TEST_P(RemessaConcorrente, TwoComputersMakeOneOpenRemittance)
{
    Attachment outro = Attachment::connect(banco->userParams());
    Attachment monitor = banco->connectAdmin();
    // Both previews are committed before either remittance is begun, so each terminal has
    // something to remit and only the agreement itself is disputed.
    geraSozinho(outro, 2, "Y");
    geraSozinho(att, 1, "Y");
    Transaction primeira(outro);
    gera(outro, primeira, 2, "N");
    // The first transaction stays open with its remittance uncommitted. This helper watches att
    // through the monitor connection and commits the first once att is waiting, which fixes the
    // order of events without timed pauses.
    std::future<bool> liberacao = commitWhenWaiting(monitor, attachmentId(att), primeira);

    int tentativas = 0;
    const QString erro = refusal([&] {
        // The transaction is created inside the repeated function, so the second try starts afresh
        // and can see the remittance committed meanwhile. Try one loses the wait, and try two
        // meets the refusal, which is not repeated: two tries in all.
        RepeteTransacao([&] {
            ++tentativas;
            Transaction tra(att);
            gera(att, tra, 1, "N");
            tra.commit();
        });
    });
    ASSERT_TRUE(liberacao.get());
    EXPECT_EQ(tentativas, 2);
    EXPECT_TRUE(erro.contains(utf8("Existe uma remessa em aberto para este convênio!!!"))) << erro.toStdString();
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM REMESSACONVENIO")), 1);
    // Items are kept by customer, not by instalment: Maria's two instalments give a single row.
    EXPECT_EQ(countOf(adm, QStringLiteral("SELECT COUNT(*) FROM ITENSREMESSACONVENIO")), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, RemessaConcorrente, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

} // namespace remessas_banco
