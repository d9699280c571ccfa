#include "backoffice/entregas/ProdutosEntrega.h"

#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

std::vector<ColunaGrade> colunasProdutosEntrega()
{
    const QString dinheiro = QStringLiteral("0.00");
    return {{QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 260},
            {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral("0.000")},
            {QStringLiteral("PRECOUNITARIO"), QStringLiteral("Vl.Unit."), dinheiro},
            {QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal"), dinheiro},
            {QStringLiteral("DESCONTO"), QStringLiteral("Desconto"), dinheiro},
            {QStringLiteral("PRECOTOTAL"), QStringLiteral("Vl.Total"), dinheiro}};
}

void mostraProdutosDaEntrega(Consulta &entregas, Consulta &produtos)
{
    const fb::Row *entrega = entregas.aberta() ? entregas.linhaAtual() : nullptr;
    produtos.parametro(QStringLiteral("VENDA"), entrega ? (*entrega)[QStringLiteral("CODIGOVENDA")] : fb::Value{});
    produtos.abre();
}

} // namespace dolvero::retaguarda
