#pragma once

#include "common/dados/DefinicaoConsulta.h"

#include <QString>

// The datasets of the invoice forms.
namespace dolvero::retaguarda::consultas {

// The CFOP codes, read only, by description: the code starting with the
// search text or the description containing it (any case); :NOME.
extern const DefinicaoConsulta QCFOP;

// The columns of QCFOP.
namespace cfop {
inline const QString Codigo = QStringLiteral("CFCOD");
inline const QString Descricao = QStringLiteral("CFNOME");
inline const QString Nota = QStringLiteral("CFNOTA");
} // namespace cfop

} // namespace dolvero::retaguarda::consultas
