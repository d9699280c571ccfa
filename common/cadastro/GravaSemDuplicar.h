#pragma once

#include <QString>

namespace dolvero {

class Consulta;

// Posts the row being inserted or edited. When the database refuses it as
// a repeated key (its message holds "UNIQUE KEY", in any letter case) the
// edit is cancelled and `mensagem` shown; any other refusal also cancels the
// edit and reaches the caller. True when the row was saved.
bool gravaSemDuplicar(Consulta &consulta, const QString &mensagem);

} // namespace dolvero
