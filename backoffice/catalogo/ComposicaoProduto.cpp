/*
 * Adds one raw material to a product's composition as a single insert through the caller's
 * dataset. A refused quantity comes back as a message, while a failed write comes back as an
 * exception.
 */
#include "backoffice/catalogo/ComposicaoProduto.h"

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

std::optional<QString> AdicionaMateriaPrima(Consulta &composicao, const QString &produto, std::int64_t materiaPrima,
                                            Quantity quantidade)
{
    if (quantidade <= Quantity())
        return MensagemQuantidadeMateriaPrima;
    composicao.insere();
    try {
        composicao.setCampo(colunas::TBMatPrimaProd::Produto, produto);
        composicao.setCampo(colunas::TBMatPrimaProd::MateriaPrima, materiaPrima);
        composicao.setCampo(colunas::TBMatPrimaProd::Quantidade, fb::toValue(quantidade));
        composicao.grava();
    } catch (...) {
        // Takes the dataset out of insert mode before the caller sees the error.
        composicao.cancela();
        throw;
    }
    return std::nullopt;
}

} // namespace dolvero::retaguarda
