#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/dados/DefinicaoConsulta.h"
#include "common/dinheiro/Quantity.h"

#include <QString>

#include <functional>

namespace dolvero::retaguarda {

class TDatacliente;

// What the stock windows (and the reversal of Farmácia Popular sales) share:
// each runs its stored procedure in a transaction of its own (read
// committed), run again when it loses to another writer, with the logged-in
// user as the operator.
class ProcedimentoEstoque
{
public:
    // The statement is made from its definition as a child of `dono` (the
    // window), so that FechaQuery closes it with the window's other
    // statements; it goes before the transaction.
    ProcedimentoEstoque(TDatacliente &dm, const DefinicaoConsulta &definicao, QObject &dono);
    ~ProcedimentoEstoque();
    ProcedimentoEstoque(const ProcedimentoEstoque &) = delete;
    ProcedimentoEstoque &operator=(const ProcedimentoEstoque &) = delete;

    Transacao transacao;
    Consulta &comando;

    // Prepares the statement and starts its transaction (IniciarTransacao),
    // sets the parameters through `parametros`, runs the statement and
    // commits (FinalizarTransacao). A try lost to another writer (a stock
    // row another transaction held and committed) is run again, parameters
    // included (RepeteTransacao); any other failure rolls back and shows the
    // database's message. True when it was written.
    bool grava(const std::function<void()> &parametros);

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
