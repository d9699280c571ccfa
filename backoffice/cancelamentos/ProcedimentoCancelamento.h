#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"

#include <QString>

#include <functional>
#include <optional>

namespace dolvero::retaguarda {

class TDatacliente;

// A cancellation procedure of the back office (one that returns MENSAGEM),
// run on a transaction of its own (read committed): IniciarTransacao, the
// parameters with the session user as the operator (CODIGOOPERADOR,
// OPERADOR), FinalizarTransacao to run it and read MENSAGEM, then
// FinalizarTransacao to commit. A try lost to another computer cancelling
// the same rows is run again whole (RepeteTransacao), so the second
// computer reads what the first committed.
class ProcedimentoCancelamento
{
public:
    // The statement is made as a child of `dono` (the window), so that
    // FechaQuery closes it with the window's other statements.
    ProcedimentoCancelamento(TDatacliente &dm, const QString &nome, const QString &comando, QObject *dono);

    Transacao transacao;
    Consulta comando;

    // MENSAGEM once committed; nothing when running or committing failed
    // (the failure was shown and nothing was written).
    std::optional<QString> executa(const std::function<void()> &parametros);

private:
    TDatacliente &dm_;
};

// PROC_EXTORNAVENDA_ECF, the cancellation of a whole sale, for the windows
// that list sales.
class ExtornoVenda : public ProcedimentoCancelamento
{
public:
    ExtornoVenda(TDatacliente &dm, QObject *dono);

    // Cancels the sale of the list's row (its NUMEROSERIE and NUMEROCOO).
    std::optional<QString> executa(const fb::Row &venda);
};

} // namespace dolvero::retaguarda
