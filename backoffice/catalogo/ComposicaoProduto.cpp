#include "backoffice/catalogo/ComposicaoProduto.h"

#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

std::optional<QString> AdicionaMateriaPrima(Consulta &composicao, const QString &produto, std::int64_t materiaPrima,
                                            Quantity quantidade)
{
    if (quantidade <= Quantity())
        return MensagemQuantidadeMateriaPrima;
    composicao.insere();
    try {
        composicao.setCampo(QStringLiteral("PRODUTO"), produto);
        composicao.setCampo(QStringLiteral("MATERIAPRIMA"), materiaPrima);
        composicao.setCampo(QStringLiteral("QUANTIDADE"), fb::toValue(quantidade));
        composicao.grava();
    } catch (...) {
        composicao.cancela();
        throw;
    }
    return std::nullopt;
}

} // namespace dolvero::retaguarda
