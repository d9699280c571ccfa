/*
 * Builds photo file names from folder, codes and extension, picking the base name by whose photo
 * it is.
 */
#include "backoffice/dialogos/NomeFoto.h"

#include "backoffice/servicos/FotosClientes.h"
#include "common/texto/TextLayout.h"

namespace dolvero::retaguarda {

QString baseFotoFuncionario(const QString &pasta, std::int64_t funcionario)
{
    // Employee 42 in the folder /fotos gives /fotos/F000042.
    return pasta + QStringLiteral("/F") + text::Preenchezerosnumerointeiro(funcionario, 6);
}

QString nomeFoto(ModoFoto modo, const QString &pasta, std::int64_t codigo, std::int64_t numero,
                 const QString &extensao)
{
    switch (modo) {
    case ModoFoto::Cliente:
        return baseFotoCliente(pasta, codigo) + extensao;
    case ModoFoto::Autorizado:
        return baseFotoAutorizado(pasta, codigo, numero) + extensao;
    case ModoFoto::Funcionario:
        return baseFotoFuncionario(pasta, codigo) + extensao;
    }
    // Reached only by a value outside the enumeration; each of the three modes returns above.
    return {};
}

} // namespace dolvero::retaguarda
