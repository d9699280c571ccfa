/*
 * Runs the statements of a structure script one by one on the attachment and writes the script's
 * number and text last. applyPending reads the version once, walks the folder's list and hands
 * each newer file to the short apply, which forwards to the long one. The open transaction is the
 * state of a run: a separate commit replaces it, and the record goes in after the last statement.
 * A ScriptError leaves applyPending at once, so later scripts never run on top of a failed one.
 */
#include "common/scripts/ScriptRunner.h"

#include "common/fb/FbError.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"

#include <algorithm>
#include <optional>

namespace dolvero {

using namespace dolvero::fb;

bool ScriptRunner::tableExists(const QString &name)
{
    Transaction tra(m_att, TransactionOptions::reading());
    // Firebird keeps unquoted names in upper case, hence toUpper(). RDB$RELATIONS lists views too,
    // so a view of that name also counts.
    const auto rows = m_att.query(tra, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                                  {name.toUpper()});
    tra.commit();
    return !rows.empty();
}

int ScriptRunner::currentVersion()
{
    // Asked first because a SELECT on a missing table is an error, not an empty result.
    if (!tableExists(QStringLiteral("VERSOES")))
        return 0;
    Transaction tra(m_att, TransactionOptions::reading());
    const auto rows = m_att.query(tra, QStringLiteral("SELECT MAX(BANCODEDADOS) FROM VERSOES"));
    tra.commit();
    // MAX without GROUP BY gives one row even for an empty table, so front() has a row to read;
    // its NULL ends as 0.
    return int(toInteger(rows.front().at(0)).value_or(0));
}

namespace {

void record(Attachment &att, Transaction &tra, int number, const QString &text)
{
    // Matching on the number lets a script that runs again replace its row instead of adding a
    // second one.
    att.execute(tra, QStringLiteral("UPDATE OR INSERT INTO SCRIPTS (NUMEROSCRIPT, SCRIPT) VALUES (?, ?) MATCHING (NUMEROSCRIPT)"),
                {std::int64_t(number), text});
    // Without a WHERE the number goes into whatever row is there; the INSERT below serves only a
    // table that is still empty.
    auto updated = att.prepare(tra, QStringLiteral("UPDATE VERSOES SET BANCODEDADOS = ?"));
    updated.bind({std::int64_t(number)});
    updated.execute(tra);
    if (updated.affectedRows() == 0)
        att.execute(tra, QStringLiteral("INSERT INTO VERSOES (BANCODEDADOS) VALUES (?)"), {std::int64_t(number)});
}

} // namespace

void ScriptRunner::apply(int number, const QString &text)
{
    apply(number, text, text, {});
}

void ScriptRunner::apply(int number, const QString &text, const QString &recorded,
                         const std::function<void(const ScriptStatement &)> &eachStatement)
{
    // Parsed before the run's transaction starts, so a text that cannot be split fails with
    // nothing executed.
    const std::vector<ScriptStatement> statements = parseScript(text);
    // A failing statement is named by its line in the script as recorded:
    // lines run before it (a caller's SET directives) are not counted.
    const int linhasAntes = text.endsWith(recorded) ? int(text.left(text.size() - recorded.size()).count(QLatin1Char('\n'))) : 0;
    const auto falha = [number, linhasAntes](const ScriptStatement &s, const FbError &e) {
        const int linha = std::max(1, s.line - linhasAntes);
        return ScriptError(QStringLiteral("Script %1, linha %2:\n%3").arg(number).arg(linha).arg(e.text()), linha);
    };
    // The first script creates the tables that record scripts; its record
    // can only be written once its tables exist.
    const bool canRecordInside = tableExists(QStringLiteral("SCRIPTS")) && tableExists(QStringLiteral("VERSOES"));

    std::optional<Transaction> emCurso(std::in_place, m_att);
    for (const ScriptStatement &s : statements) {
        // Taken anew for each statement, since a separate commit puts another transaction into
        // emCurso.
        Transaction &tra = *emCurso;
        if (eachStatement)
            eachStatement(s);
        switch (s.kind) {
        case ScriptStatementKind::SetNames:
            // Only checked: nothing is sent to the database, and another character set stops the
            // script here.
            if (s.argument.compare(QStringLiteral("ISO8859_1"), Qt::CaseInsensitive) != 0)
                throw ScriptError(QStringLiteral("Conjunto de caracteres não suportado: %1").arg(s.argument), s.line);
            break;
        case ScriptStatementKind::SetSqlDialect:
            if (s.argument.trimmed() != QStringLiteral("3"))
                throw ScriptError(QStringLiteral("Dialeto SQL não suportado: %1").arg(s.argument), s.line);
            break;
        case ScriptStatementKind::Commit:
            // The whole script commits once, with its record.
            break;
        case ScriptStatementKind::CommitSeparado:
            try {
                tra.commit();
            } catch (const FbError &e) {
                throw falha(s, e);
            }
            emCurso.emplace(m_att);
            break;
        case ScriptStatementKind::Sql:
            try {
                m_att.executeImmediate(tra, s.text);
            } catch (const FbError &e) {
                throw falha(s, e);
            }
            break;
        }
    }
    Transaction &tra = *emCurso;
    try {
        // The flag dates from before the statements ran, so a script that creates the two tables
        // itself takes the other branch: its tables are committed first and a second transaction
        // records it.
        if (canRecordInside) {
            record(m_att, tra, number, recorded);
            tra.commit();
        } else {
            tra.commit();
            Transaction rec(m_att);
            record(m_att, rec, number, recorded);
            rec.commit();
        }
    } catch (const FbError &e) {
        throw ScriptError(QStringLiteral("Script %1:\n%2").arg(number).arg(e.text()));
    }
}

int ScriptRunner::applyPending(const QString &folder, const std::function<void(const ScriptFile &)> &progress)
{
    // With version 3 and files 1 to 5, scripts 4 and 5 run and the result is 2.
    const int current = currentVersion();
    int applied = 0;
    for (const ScriptFile &file : listStructureScripts(folder)) {
        if (file.number <= current)
            continue;
        if (progress)
            progress(file);
        apply(file.number, readScriptFile(file.path));
        ++applied;
    }
    return applied;
}

} // namespace dolvero
