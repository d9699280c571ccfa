#pragma once

#include "common/dinheiro/Money.h"

#include <QString>

namespace dolvero {
class Consulta;
}

namespace dolvero::pos {

class TDatacliente;

// Opens the terminal's till session for the session user: a new SESSAOCAIXA
// row through the data module's TBSessaoCaixa (IDSESSAO the next value of
// GEN_SESSAOCAIXA_ID plus 10000, ABERTURA now, TROCOINICIAL the float) and,
// for a float other than zero, its movement through PROC_REFORCO_RETIRADA.
// Both are written in one transaction, the session dataset's, on which
// `procedimento` (the movement's statement) and `novaSessao` (the drawing
// of the session number) must run: the row is posted inside it, then the
// procedure runs, then it commits, so that a failure of either leaves
// nothing behind, and the next try starts from a terminal with no session.
// False when it failed (its message shown); TBSessaoCaixa then reads the
// terminal's sessions again.
bool AbreSessaoCaixa(TDatacliente &dm, Consulta &procedimento, Consulta &novaSessao, int terminal, Money troco);

// Closes the terminal's open session (the current row of TBSessaoCaixa):
// FECHAMENTO := now, posted and committed; TBSessaoCaixa is read again
// (empty). Raises when there is no open session or the write fails.
void FechaSessaoCaixa(TDatacliente &dm);

// The text of a closing refused because the terminal has no open session.
extern const QString SemSessaoAberta;

} // namespace dolvero::pos
