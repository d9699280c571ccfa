/*
 * Cuts an isql-style script into statements and finds the numbered script files of a folder.
 * parseScript() runs a Splitter, which walks the text once, passing over comments and quoted text,
 * and hands each finished statement to classify(). That step may change the terminator the walk
 * looks for next, so statements must be classified in order, as they are found.
 * listStructureScripts() gives the files in the order of their numbers, and readScriptFile() reads
 * one as Latin-1. Failures are raised as ScriptError, with the line when it is known.
 */
#include "common/scripts/ScriptParser.h"

#include "common/texto/Latin1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>

namespace dolvero {

// what() carries the line in front of the message when it is above 0; m_message keeps the bare
// text.
ScriptError::ScriptError(const QString &message, int line)
    : std::runtime_error(
          (line > 0 ? QStringLiteral("Linha %1: %2").arg(QString::number(line), message) : message).toStdString()),
      m_message(message), m_line(line)
{
}

namespace {

// Line numbers of offsets in the text, from the positions of its line feeds.
class LineIndex {
public:
    explicit LineIndex(const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text.at(i) == QLatin1Char('\n'))
                m_breaks.push_back(i);
    }

    int lineAt(qsizetype offset) const
    {
        return int(std::lower_bound(m_breaks.begin(), m_breaks.end(), offset) - m_breaks.begin()) + 1;
    }

private:
    std::vector<qsizetype> m_breaks;
};

// isql commands that only change how isql shows or runs things; a script
// runner has nothing to do for them.
bool isIgnoredSetCommand(const QString &word)
{
    // The names are compared in capitals, so the word must come in already converted, as
    // classify() does.
    static const QStringList ignored = {
        QStringLiteral("AUTODDL"), QStringLiteral("AUTO"), QStringLiteral("BAIL"),
        QStringLiteral("BLOBDISPLAY"), QStringLiteral("BLOB"), QStringLiteral("COUNT"),
        QStringLiteral("ECHO"), QStringLiteral("EXPLAIN"), QStringLiteral("HEADING"),
        QStringLiteral("LIST"), QStringLiteral("PLAN"), QStringLiteral("PLANONLY"),
        QStringLiteral("ROWCOUNT"), QStringLiteral("SQLDA_DISPLAY"), QStringLiteral("STATS"),
        QStringLiteral("TIME"), QStringLiteral("WARNINGS"), QStringLiteral("WNG"),
        QStringLiteral("WIDTH"),
    };
    return ignored.contains(word);
}

QString trimmedRight(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).isSpace())
        --end;
    return s.left(end);
}

// Good for one run over one text. m_start is the offset where the open statement begins, or -1
// between statements; run() hands its list away at the end.
class Splitter {
public:
    explicit Splitter(const QString &text) : m_text(text), m_lines(text) {}

    std::vector<ScriptStatement> run()
    {
        const qsizetype n = m_text.size();
        qsizetype pos = 0;
        while (pos < n) {
            const QChar c = m_text.at(pos);
            if (m_start < 0 && c.isSpace()) {
                ++pos;
                continue;
            }
            // A comment does not open a statement, but one inside a statement stays in its text,
            // which is cut whole from the source. A terminator in "-- a; b" is passed over.
            if (c == QLatin1Char('-') && pos + 1 < n && m_text.at(pos + 1) == QLatin1Char('-')) {
                const qsizetype eol = m_text.indexOf(QLatin1Char('\n'), pos);
                pos = eol < 0 ? n : eol;
                continue;
            }
            if (c == QLatin1Char('/') && pos + 1 < n && m_text.at(pos + 1) == QLatin1Char('*')) {
                const qsizetype close = m_text.indexOf(QStringLiteral("*/"), pos + 2);
                if (close < 0)
                    throw ScriptError(QStringLiteral("Comentário iniciado com /* não foi fechado."),
                                      m_lines.lineAt(pos));
                pos = close + 2;
                continue;
            }
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                markStart(pos);
                pos = skipQuoted(pos);
                continue;
            }
            // Tested after comments and quotes, so the terminator in 'a;b' does not end the
            // statement.
            if (QStringView(m_text).mid(pos).startsWith(m_terminator)) {
                const qsizetype terminatorSize = m_terminator.size(); // SET TERM may change it
                finishStatement(pos);
                pos += terminatorSize;
                continue;
            }
            markStart(pos);
            ++pos;
        }
        // Text still open at the end lacks its terminator. Trailing spaces and comments are no
        // error, since they do not open a statement.
        if (m_start >= 0)
            throw ScriptError(QStringLiteral("O script terminou sem o terminador \"%1\" do comando iniciado nesta linha.")
                                  .arg(m_terminator),
                              m_startLine);
        return std::move(m_statements);
    }

private:
    void markStart(qsizetype pos)
    {
        if (m_start < 0) {
            m_start = pos;
            m_startLine = m_lines.lineAt(pos);
        }
    }

    // Returns the offset after the closing quote. A doubled quote inside a
    // string needs no case of its own: it closes the string and opens the
    // next one at once, so no terminator between them is taken.
    qsizetype skipQuoted(qsizetype open) const
    {
        const QChar quote = m_text.at(open);
        const qsizetype close = m_text.indexOf(quote, open + 1);
        if (close < 0)
            throw ScriptError(quote == QLatin1Char('\'')
                                  ? QStringLiteral("Texto entre apóstrofos não foi fechado.")
                                  : QStringLiteral("Nome entre aspas não foi fechado."),
                              m_lines.lineAt(open));
        return close + 1;
    }

    void finishStatement(qsizetype end)
    {
        if (m_start < 0)
            return; // an empty statement
        ScriptStatement st;
        st.text = trimmedRight(m_text.mid(m_start, end - m_start));
        st.line = m_startLine;
        m_start = -1;
        // The rest of the line is read with the terminator that ended this statement, before
        // classify() can replace it.
        classify(std::move(st), restOfLine(end + m_terminator.size()));
    }

    // What follows a statement's terminator on its line.
    QString restOfLine(qsizetype from) const
    {
        const qsizetype eol = m_text.indexOf(QLatin1Char('\n'), from);
        return m_text.mid(from, (eol < 0 ? m_text.size() : eol) - from).trimmed();
    }

    void classify(ScriptStatement st, const QString &depois)
    {
        // Runs of spaces and line breaks become one space, so a command spread over lines gives
        // the same words.
        const QStringList words = st.text.simplified().split(QLatin1Char(' '));
        const QString first = words.value(0).toUpper();
        const QString second = words.value(1).toUpper();

        if (first == QLatin1String("SET") && (second == QLatin1String("TERM") || second == QLatin1String("TERMINATOR"))) {
            if (words.size() != 3)
                throw ScriptError(QStringLiteral("SET TERM precisa de exatamente um novo terminador."), st.line);
            // Takes effect at once and yields no statement. "SET TERM ^ ;" is ended by the old ";"
            // and leaves "^" in force, so a procedure body may hold semicolons until "SET TERM ;
            // ^" brings them back.
            m_terminator = words.at(2);
            return;
        }
        if (first == QLatin1String("SET") && second == QLatin1String("NAMES")) {
            if (words.size() != 3)
                throw ScriptError(QStringLiteral("SET NAMES precisa de um conjunto de caracteres."), st.line);
            st.kind = ScriptStatementKind::SetNames;
            st.argument = words.at(2);
            m_statements.push_back(std::move(st));
            return;
        }
        if (first == QLatin1String("SET") && second == QLatin1String("SQL")
            && words.value(2).toUpper() == QLatin1String("DIALECT")) {
            if (words.size() != 4)
                throw ScriptError(QStringLiteral("SET SQL DIALECT precisa de um número."), st.line);
            st.kind = ScriptStatementKind::SetSqlDialect;
            st.argument = words.at(3);
            m_statements.push_back(std::move(st));
            return;
        }
        // Dropped from the result. A SET that is not in the list, such as SET GENERATOR, goes on
        // to the end and is kept as a statement.
        if (first == QLatin1String("SET") && words.size() >= 2 && isIgnoredSetCommand(second))
            return;
        if (first == QLatin1String("COMMIT")
            && (words.size() == 1 || (words.size() == 2 && second == QLatin1String("WORK")))) {
            // The mark is a comment after the terminator: "COMMIT; -- em separado" gives
            // CommitSeparado, a bare "COMMIT;" gives Commit. The walk in run() then skips it like
            // other comments.
            const bool separado = depois.startsWith(QLatin1String("--"))
                && depois.mid(2).trimmed().compare(QLatin1String("em separado"), Qt::CaseInsensitive) == 0;
            st.kind = separado ? ScriptStatementKind::CommitSeparado : ScriptStatementKind::Commit;
            m_statements.push_back(std::move(st));
            return;
        }
        m_statements.push_back(std::move(st));
    }

    // A reference, not a copy: the text must outlive the Splitter, as it does in parseScript().
    const QString &m_text;
    LineIndex m_lines;
    QString m_terminator = QStringLiteral(";");
    qsizetype m_start = -1;
    int m_startLine = 0;
    std::vector<ScriptStatement> m_statements;
};

} // namespace

std::vector<ScriptStatement> parseScript(const QString &script)
{
    return Splitter(script).run();
}

std::vector<ScriptFile> listStructureScripts(const QString &folder)
{
    const QDir dir(folder);
    // The empty name is tested on its own because QDir takes it as the current folder, which
    // exists.
    if (folder.isEmpty() || !dir.exists())
        throw ScriptError(QStringLiteral("Pasta de scripts não encontrada: %1").arg(folder));

    static const QRegularExpression pattern(QStringLiteral("^(\\d+)_.*\\.sql$"));
    // Sorted by number, not by name: "9_a.sql" comes before "10_b.sql", which the name order of
    // the listing would reverse.
    std::map<int, ScriptFile> byNumber;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &info : entries) {
        const QRegularExpressionMatch m = pattern.match(info.fileName());
        // Files with other names are skipped without an error.
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const int number = m.captured(1).toInt(&ok);
        // The pattern lets digits alone through, so this catches a number too large for an int.
        if (!ok)
            throw ScriptError(QStringLiteral("Número de script inválido: %1").arg(info.fileName()));
        ScriptFile file{number, info.fileName(), info.absoluteFilePath()};
        // emplace() keeps the earlier file and returns it, so the error can name both. "07_a.sql"
        // and "7_b.sql" clash, as both are number 7.
        const auto [it, inserted] = byNumber.emplace(number, file);
        if (!inserted)
            throw ScriptError(QStringLiteral("Dois scripts com o número %1: %2 e %3")
                                  .arg(number)
                                  .arg(it->second.fileName, file.fileName));
    }
    std::vector<ScriptFile> result;
    result.reserve(byNumber.size());
    for (auto &entry : byNumber)
        result.push_back(std::move(entry.second));
    return result;
}

QString readScriptFile(const QString &path)
{
    QString error;
    std::optional<QString> text = readLatin1File(path, &error);
    if (!text)
        throw ScriptError(QStringLiteral("Não foi possível ler o script %1: %2").arg(path, error));
    return std::move(*text);
}

} // namespace dolvero
