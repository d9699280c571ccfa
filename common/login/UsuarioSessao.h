#pragma once

#include "common/fb/Value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

namespace dolvero {

// The employee logged in to a program: taken from FUNCIONARIOS at login and
// kept as a value for the rest of the run. Its code and name are the operator
// of every operation; its Y/N columns are its rights.
struct UsuarioSessao
{
    std::int64_t codigo = 0;
    QString nome;
    std::map<QString, bool> direitos; // column name -> 'Y'

    // The Y/N columns of FUNCIONARIOS that are rights.
    static const QStringList &colunasDireitos();

    // From a row that holds CODIGO, NOME and the right columns (a right that
    // is missing or NULL counts as 'N').
    static UsuarioSessao deLinha(const fb::Row &linha);

    // True when the column is 'Y'; unknown names are false.
    bool direito(const QString &coluna) const;
};

} // namespace dolvero
