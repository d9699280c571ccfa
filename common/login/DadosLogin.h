#pragma once

#include "common/fb/Value.h"
#include "common/login/UsuarioSessao.h"

#include <QStringList>

#include <vector>

namespace dolvero {

// What the login dialog needs from the data module of its program.
class DadosLogin
{
public:
    virtual ~DadosLogin() = default;

    // Reopens the program's employee query (TBFuncionarios) with the given
    // WHERE lines in place of its own, ordered by name, and returns its rows:
    // CODIGO, NOME, SENHA, EXPIRACAO and the right columns.
    virtual std::vector<fb::Row> abreFuncionariosLogin(const QStringList &where) = 0;

    // The employee has logged in: the employee query gets its program's own
    // WHERE back and the employee becomes the session user.
    virtual void iniciaSessao(const UsuarioSessao &usuario) = 0;
};

} // namespace dolvero
