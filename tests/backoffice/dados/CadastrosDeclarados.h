#pragma once

#include "backoffice/dados/FormularioDoModulo.h"

#include <span>
#include <stdexcept>

namespace dolvero::test {

// The register an area's table declares under the class name.
inline const RegistroSimples &registroDeclarado(std::span<const retaguarda::CadastroDoMenu> cadastros, QStringView classe)
{
    for (const retaguarda::CadastroDoMenu &cadastro : cadastros)
        if (cadastro.registro.classe == classe)
            return cadastro.registro;
    throw std::logic_error("no register declared as " + classe.toString().toStdString());
}

} // namespace dolvero::test
