#pragma once

#include "common/dataset/Consulta.h"
#include "common/dataset/Transacao.h"
#include "common/money/Quantity.h"

#include <QString>

namespace dolvero::retaguarda {

class TDatacliente;

// What the stock windows share: each runs its stored procedure in a
// transaction of its own (read committed), with the logged-in user as the
// operator.
class ProcedimentoEstoque
{
public:
    // The statement is made as a child of `dono` (the window), so that
    // FechaQuery closes it with the window's other statements.
    ProcedimentoEstoque(TDatacliente &dm, const QString &nome, const QString &comando, QObject *dono);

    Transacao transacao;
    Consulta comando;

    // Prepares the statement and starts its transaction (IniciarTransacao);
    // the parameters are then set and `executa` ends it.
    TransacaoExplicita inicia();
    // Runs the statement and commits (FinalizarTransacao): a failure rolls
    // back and shows the database's message. True when it was written.
    bool executa();

    // The operator's code and name parameters: the session user's CODIGO and
    // NOME, NULL when nobody is logged in.
    void operador(const QString &parametroCodigo, const QString &parametroNome);

private:
    TDatacliente &dm_;
};

// A quantity of a currency edit of format "0.000" (whose value holds no more
// than three decimals).
Quantity quantidadeDe(Money valor);

} // namespace dolvero::retaguarda
