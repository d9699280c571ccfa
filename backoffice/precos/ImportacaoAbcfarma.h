#pragma once

#include "backoffice/precos/TabelaAbcfarma.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"

#include <functional>
#include <optional>
#include <vector>

namespace dolvero::retaguarda {

class TDatacliente;

// Takes the lines of a price table into TMP_ABCFARMA through PROC_ABCFARMA,
// one call a line, with the class "Medicamentos" and the subclass "Genérico"
// (looked up by name and created when missing) and the values of the chosen
// price option (calculaValoresAbcfarma, with the registered fraction counts
// of the products).
//
// Every call runs in one transaction, committed after the last line: a
// call the database refuses is undone alone, shown with the data module's
// failure message and skipped; a failure of anything else (or of the
// commit) leaves nothing of the reading in TMP_ABCFARMA.
class ImportacaoAbcfarma
{
public:
    explicit ImportacaoAbcfarma(TDatacliente &dm);

    // Called after every line with the lines done and the total.
    std::function<void(int feitas, int total)> progresso;

    // Runs the lines; false when the reading could not be committed (the
    // failure was shown). `recusadas` receives the lines the database
    // refused.
    bool importa(const std::vector<LinhaAbcfarma> &linhas, OpcaoPreco opcao, int *recusadas = nullptr);

    static const QString NomeClasse;    // "Medicamentos"
    static const QString NomeSubclasse; // "Genérico"

private:
    std::int64_t codigoClasse();
    std::int64_t codigoSubclasse(std::int64_t classe);
    std::optional<std::int64_t> codigoPorNome(Consulta &consulta, const QString &parametro, const QString &nome);

    TDatacliente &dm_;
    Transacao IBTAbcfarma;
    Consulta ProcAbcfarma;
    Consulta QSecao;
    Consulta QInsereSecao;
    Consulta QSubsecao;
    Consulta QInsereSubsecao;
    Consulta QFracionamento;
};

} // namespace dolvero::retaguarda
