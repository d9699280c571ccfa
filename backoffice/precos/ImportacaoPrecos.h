#pragma once

#include "backoffice/precos/ScriptPrecos.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace dolvero::retaguarda {

class TDatacliente;

// A statement of the script that was not applied: the line it starts on,
// why (the database's text, or why it was refused) and the statement.
struct ErroImportacao
{
    int linha = 0;
    QString erro;
    QString sql;
};

// Applies a catalogue transport script (ScriptPrecos) to this shop's
// database. Only the script's own statements run, each as a fixed statement
// with its values as parameters (a line the reading refused never reaches
// the database), laboratories, classes and subclasses first and then the
// products that refer to them, each kind in the order of the file.
//
// The whole script is one transaction, committed once after the last
// statement: a statement the database refuses is undone alone and reported
// while the others apply; a failed commit applies nothing. A try lost to
// another writer (a product a checkout's sale held and committed) is run
// again whole (RepeteTransacao).
class ImportacaoPrecos
{
public:
    explicit ImportacaoPrecos(TDatacliente &dm);

    // Called after every statement run, with the statements done and their
    // count.
    std::function<void(int feitos, int total)> progresso;

    // The statements not applied, in the order of their lines (the refused
    // lines of the reading among them); nothing when the commit failed, which
    // was shown with the data module's failure message.
    std::optional<std::vector<ErroImportacao>> importa(const ScriptLido &script);

    // The lines of ERRO_IMPORTACAO.LOG: "ERRO: " + the error, "SQL: " + the
    // statement and an empty line for each, then "PRESSIONE ESC PARA SAIR!!!".
    // An error or statement of several lines keeps them, each a line of the
    // log.
    static QStringList linhasDoLog(const std::vector<ErroImportacao> &erros);

private:
    std::vector<ErroImportacao> aplica(const ScriptLido &script);

    TDatacliente &dm_;
    Transacao IBTImportacao;
    std::map<FormaScript, Consulta *> comandos_;
    QObject donoDosComandos_;
};

} // namespace dolvero::retaguarda
