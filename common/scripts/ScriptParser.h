#pragma once

// Reading of the numbered structure scripts of database/scripts.
//
// A script is isql text: statements end with the current terminator (";" at
// the start), "SET TERM <new><old>" changes it, and a few isql commands
// (SET NAMES, SET SQL DIALECT, COMMIT) are returned as directives for the
// runner instead of SQL. The splitting follows isql: terminators inside
// quoted strings, double-quoted identifiers and comments do not count.

#include <QString>

#include <stdexcept>
#include <vector>

namespace dolvero {

enum class ScriptStatementKind {
    Sql,           // a statement to execute
    SetNames,      // SET NAMES <charset>; argument holds the character set
    SetSqlDialect, // SET SQL DIALECT <n>; argument holds the number
    Commit,        // COMMIT or COMMIT WORK
    // A COMMIT whose line goes on with the comment "-- em separado": the
    // runner commits there, in the middle of the script (ScriptRunner).
    CommitSeparado,
};

struct ScriptStatement {
    ScriptStatementKind kind = ScriptStatementKind::Sql;
    // The statement as written, without its terminator and without the
    // comments and blanks in front of it.
    QString text;
    // Character set of SET NAMES, dialect of SET SQL DIALECT, empty otherwise.
    QString argument;
    // Line (from 1) where the statement's first character stands.
    int line = 0;
};

// A script that cannot be read or split. line() is 0 when the error is not
// tied to a line (a missing file or folder).
class ScriptError : public std::runtime_error {
public:
    ScriptError(const QString &message, int line = 0);
    QString message() const { return m_message; }
    int line() const { return m_line; }

private:
    QString m_message;
    int m_line;
};

// Splits a script's text into statements and directives, in order.
// SET TERM and the isql display settings (SET AUTODDL, SET ECHO, ...) are
// consumed here; empty statements are dropped. Throws ScriptError when the
// text ends inside a statement, a quoted string or a block comment, since
// isql would not run that last piece either.
std::vector<ScriptStatement> parseScript(const QString &script);

struct ScriptFile {
    int number = 0;   // the leading integer of the file name
    QString fileName; // e.g. "0003_procedimentos.sql"
    QString path;     // absolute path
};

// The structure scripts of a folder: files named NNNN_<name>.sql, ordered by
// number. Throws ScriptError when the folder does not exist or two files
// carry the same number.
std::vector<ScriptFile> listStructureScripts(const QString &folder);

// Reads a script file; scripts are ISO8859_1 (Latin-1) text.
QString readScriptFile(const QString &path);

} // namespace dolvero
