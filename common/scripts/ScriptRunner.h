#pragma once

#include "common/scripts/ScriptParser.h"
#include "common/fb/Attachment.h"

#include <functional>

namespace dolvero {

// Applies structure scripts to a database. Each script runs in one
// transaction together with its SCRIPTS row and the new VERSOES.BANCODEDADOS,
// so a script is either applied and recorded, or neither: a failure leaves
// the database at the number of the last script that succeeded.
//
// A script whose later statements need its earlier work committed (a
// foreign key checks every version of the rows that its own transaction
// corrected) marks the place with "COMMIT; -- em separado": the work before
// it is committed there and the rest runs in a new transaction. When the
// rest fails, what came before stays and the script is not recorded, so the
// next update runs it whole again: what comes before such a commit must do
// no harm when run twice.
class ScriptRunner
{
public:
    explicit ScriptRunner(fb::Attachment &att) : m_att(att) {}

    // The number of the last script applied (VERSOES.BANCODEDADOS); 0 for a
    // database without the table or without its row.
    int currentVersion();

    // Runs one script's text and records it under `number`. A statement that
    // fails raises ScriptError naming its line and the database's text.
    void apply(int number, const QString &text);
    // The same, keeping `recorded` in SCRIPTS in place of the text run, and
    // telling `eachStatement` (optional) of every statement and directive
    // before it runs.
    void apply(int number, const QString &text, const QString &recorded,
               const std::function<void(const ScriptStatement &)> &eachStatement);

    // Applies, in order, the scripts of `folder` whose number is above the
    // current version. `progress` (optional) hears each script before it runs.
    // Returns the number of scripts applied.
    int applyPending(const QString &folder, const std::function<void(const ScriptFile &)> &progress = {});

private:
    bool tableExists(const QString &name);
    fb::Attachment &m_att;
};

} // namespace dolvero
