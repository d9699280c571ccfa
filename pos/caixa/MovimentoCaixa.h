#pragma once

#include "common/fb/Value.h"
#include "common/dinheiro/Money.h"

#include <QDate>
#include <QString>

namespace dolvero {
class Consulta;
}

namespace dolvero::pos {

// The kinds of cash movement of a till session, as PROC_REFORCO_RETIRADA
// takes them in TIPO.
enum class TipoMovimento : int {
    Retirada = 0,     // withdrawal ("sangria")
    Reforco = 1,      // supply
    TrocoInicial = 2, // the opening float
};

// One call of PROC_REFORCO_RETIRADA.
struct MovimentoCaixa
{
    TipoMovimento tipo = TipoMovimento::Retirada;
    QDate data;          // DATA and DATAMOVIMENTO
    QString descricao;   // up to 60 characters
    Money valor;
    // Of the terminal's open session.
    fb::Value terminal;
    fb::Value idSessao;
};

// The statement of the cash movements: NUMEROCOO is a new value of
// GEN_NUMEROCOO, drawn by the statement itself.
QString ComandoReforcoRetirada();

// Fills the statement's parameters (after IniciarTransacao has cleared
// them): the movement's values, NUMEROSERIE "NAOFISCAL" and CONTADOR 0.
void PreencheMovimento(Consulta &procedimento, const MovimentoCaixa &movimento);

} // namespace dolvero::pos
