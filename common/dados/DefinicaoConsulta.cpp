#include "common/dados/DefinicaoConsulta.h"

#include "common/consulta/PesquisaTexto.h"

namespace dolvero {

QStringList DefinicaoConsulta::linhasWhere() const
{
    if (pesquisa.codigo.isEmpty() || pesquisa.nome.isEmpty())
        return where;
    // The code as typed or the beginning of the name; a text longer than the
    // name finds nothing.
    QStringList linhas{QStringLiteral("WHERE (%1)").arg(codigoIgualAoTexto(pesquisa.codigo, pesquisa.parametro)),
                       QStringLiteral("OR (%1 STARTING WITH %2)").arg(pesquisa.nome, textoPesquisa(pesquisa.parametro))};
    return linhas + where;
}

} // namespace dolvero
