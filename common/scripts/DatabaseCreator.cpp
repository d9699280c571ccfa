/*
 * Creates a database, runs the structure scripts on it and adds the rows a new installation starts
 * with. The order is fixed: addFirstRows() fills tables that the scripts create, and an error
 * after the creation drops the database.
 */
#include "common/scripts/DatabaseCreator.h"

#include "common/scripts/ScriptRunner.h"
#include "common/fb/FbError.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "common/seguranca/Password.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace dolvero {

using namespace dolvero::fb;

QString defaultScriptsFolder()
{
    // Installed beside the programs, or the source tree's folder.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/scripts");
    // The environment variable wins over the folder beside the program, and the path set at build
    // time is the last resort.
    if (!qEnvironmentVariableIsEmpty("DOLVERO_SCRIPTS_DIR"))
        return qEnvironmentVariable("DOLVERO_SCRIPTS_DIR");
    if (QFileInfo::exists(beside))
        return beside;
    return QStringLiteral(DOLVERO_SCRIPTS_DIR);
}

namespace {

void addFirstRows(Attachment &att, const FirstAdministrator &administrator)
{
    Transaction tra(att);
    // Every Y/N column of FUNCIONARIOS is a right: the first administrator has them all.
    const auto flags = att.query(tra, QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = 'FUNCIONARIOS' AND F.RDB$FIELD_TYPE = 14 AND F.RDB$FIELD_LENGTH = 1"));
    QString columns = QStringLiteral("CODIGO, NOME, SENHA");
    QString values = QStringLiteral("GEN_ID(GEN_FUNCIONARIOS_ID, 1), ?, ?");
    for (const Row &row : flags) {
        // Names and values grow in step: a flag column X adds "X" to one list and 'Y' to the
        // other.
        columns += QStringLiteral(", \"%1\"").arg(row.string(QStringLiteral("TRIM")));
        values += QStringLiteral(", 'Y'");
    }
    att.execute(tra, QStringLiteral("INSERT INTO FUNCIONARIOS (%1) VALUES (%2)").arg(columns, values),
                {administrator.name, hashPassword(administrator.password)});
    att.execute(tra, QStringLiteral("INSERT INTO PADRAO (CODIGO) VALUES (GEN_ID(GEN_PADRAO_ID, 1))"));
    tra.commit();
}

} // namespace

void createFirstDatabase(const ConnectParams &admin, const QString &scriptsFolder, const FirstAdministrator &administrator)
{
    // Outside the try: when the creation itself fails, nothing is dropped.
    Attachment att = Attachment::create(admin);
    try {
        ScriptRunner runner(att);
        runner.applyPending(scriptsFolder);
        addFirstRows(att, administrator);
    } catch (...) {
        try {
            // An FbError raised by the drop is swallowed, so that the throw below passes on the
            // first error, the one that tells what went wrong.
            att.dropDatabase();
        } catch (const FbError &) {
        }
        throw;
    }
}

} // namespace dolvero
