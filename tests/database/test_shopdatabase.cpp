/*
 * Creates complete shop databases and checks the state a new one starts in and what the
 * application user may do there. The first test looks as administrator at the starting rows, the
 * hashed password and the recorded script version. The others connect with the application user's
 * parameters to check a value kept for the connection and the limits of that user's rights. Each
 * test makes its own database, so their order does not matter.
 */
#include "common/scripts/ScriptParser.h"
#include "common/scripts/DatabaseCreator.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/seguranca/Password.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::fb;

namespace {

TEST(ShopDatabase, NewDatabaseHoldsOneAdministratorAndTheCompanyRow)
{
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();
    Transaction tra(att, TransactionOptions::reading());
    const auto employees = att.query(tra, QStringLiteral("SELECT * FROM FUNCIONARIOS"));
    ASSERT_EQ(employees.size(), 1u);
    const Row &admin = employees.front();
    EXPECT_EQ(admin.string(QStringLiteral("NOME")), QStringLiteral("ADMINISTRADOR"));
    for (const char *right : {"ADMINISTRADOR", "CADASTRO", "FINANCEIROS", "RELATORIOS", "ESTOQUE", "FISCAL",
                              "CANCELAMENTOS", "PDV"})
        EXPECT_EQ(admin.string(QString::fromLatin1(right)), QStringLiteral("Y")) << right;
    // The password is kept as a salted hash, never as typed.
    const QString stored = admin.string(QStringLiteral("SENHA"));
    EXPECT_NE(stored, QStringLiteral("admin"));
    EXPECT_TRUE(verifyPassword(QStringLiteral("admin"), stored));

    EXPECT_EQ(att.query(tra, QStringLiteral("SELECT * FROM PADRAO")).size(), 1u);
    for (const char *table : {"PRODUTOS", "CLIENTES", "VENDAS", "KSAUT", "SESSAOCAIXA"})
        EXPECT_TRUE(att.query(tra, QStringLiteral("SELECT 1 FROM %1").arg(QLatin1String(table))).empty()) << table;

    // The expected version comes from the scripts folder itself, so a new script needs no change
    // here. The last script's number must match VERSOES, and SCRIPTS must hold one row for each
    // script.
    const auto scripts = listStructureScripts(defaultScriptsFolder());
    const auto version = att.query(tra, QStringLiteral("SELECT BANCODEDADOS FROM VERSOES"));
    ASSERT_EQ(version.size(), 1u);
    EXPECT_EQ(toInteger(version[0].at(0)), scripts.back().number);
    EXPECT_EQ(toInteger(att.query(tra, QStringLiteral("SELECT COUNT(*) FROM SCRIPTS")).front().at(0)),
              std::int64_t(scripts.size()));
}

TEST(ShopDatabase, ConnectionContextHoldsTheToken)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    Transaction ctx(att);
    att.execute(ctx, QStringLiteral("EXECUTE PROCEDURE PROC_SETCONTEXTO(?)"), {QStringLiteral("QUARTZOVELINDRAPEX852")});
    // The value lives in the USER_SESSION context, which belongs to the connection and not to the
    // transaction. It is therefore written in one transaction and read in another on the same
    // attachment.
    ctx.commit();
    Transaction tra(att, TransactionOptions::reading());
    const auto rows = att.query(tra, QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC') FROM RDB$DATABASE"));
    EXPECT_EQ(rows.front().string(QStringLiteral("RDB$GET_CONTEXT")), QStringLiteral("QUARTZOVELINDRAPEX852"));
}

TEST(ShopDatabase, ApplicationUserReadsReferenceDataButCannotChangeIt)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    Transaction tra(att);
    EXPECT_FALSE(att.query(tra, QStringLiteral("SELECT * FROM CFOP")).empty());
    // The error is caught by hand because its text matters: the refusal must come from missing
    // rights and not from some other rule, such as a foreign key.
    try {
        att.execute(tra, QStringLiteral("DELETE FROM CFOP"));
        FAIL() << "the application user must not change CFOP";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("no permission"), Qt::CaseInsensitive)) << e.text().toStdString();
    }
    EXPECT_THROW(att.executeImmediate(tra, QStringLiteral("CREATE TABLE X (ID INTEGER)")), FbError);
    // A permitted insert in the same transaction shows that the user is not simply read-only and
    // that the two refusals undid only their own statements.
    EXPECT_NO_THROW(att.execute(tra, QStringLiteral("INSERT INTO KSAUT (CAIXA) VALUES (1)")));
}

} // namespace
