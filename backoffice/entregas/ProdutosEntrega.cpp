/*
 * Provides the product grid shared by the delivery control and the delivery list: its columns, and
 * the step that loads it from the current delivery's sale.
 */
#include "backoffice/entregas/ProdutosEntrega.h"

#include "backoffice/entregas/ConsultasEntregas.h"
#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

std::vector<ColunaGrade> colunasProdutosEntrega()
{
    const QString dinheiro = QStringLiteral("0.00");
    return {{colunas::QProdutosEntrega::Produto, QStringLiteral("Produto"), {}, 260},
            {colunas::QProdutosEntrega::Quantidade, QStringLiteral("Quantidade"), QStringLiteral("0.000")},
            {colunas::QProdutosEntrega::PrecoUnitario, QStringLiteral("Vl.Unit."), dinheiro},
            {colunas::QProdutosEntrega::Subtotal, QStringLiteral("Subtotal"), dinheiro},
            {colunas::QProdutosEntrega::Desconto, QStringLiteral("Desconto"), dinheiro},
            {colunas::QProdutosEntrega::PrecoTotal, QStringLiteral("Vl.Total"), dinheiro}};
}

void mostraProdutosDaEntrega(Consulta &entregas, Consulta &produtos)
{
    const fb::Row *entrega = entregas.aberta() ? entregas.linhaAtual() : nullptr;
    // With the deliveries closed or no current row, VENDA goes in as null and the query is opened
    // all the same, so the products of the delivery shown before do not stay in the grid.
    produtos.parametro(QStringLiteral("VENDA"), entrega ? (*entrega)[colunas::TBEntregas::CodigoVenda] : fb::Value{});
    produtos.abre();
}

} // namespace dolvero::retaguarda
