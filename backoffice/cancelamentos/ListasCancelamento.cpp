/*
 * Supplies the column layouts for sales and items, opens the item list that belongs to a sale, and
 * reopens a list near the row it was on. The windows call abreItens when the current sale changes
 * and releNaPosicao after a committed cancellation. Both work on queries passed in by the caller
 * and keep no state of their own.
 */
#include "backoffice/cancelamentos/ListasCancelamento.h"

#include "common/consulta/Consulta.h"

#include <algorithm>

namespace dolvero::retaguarda {

namespace {

const QString Moeda = QStringLiteral("R$ 0.00");
const QString Data = QStringLiteral("DD/MM/YYYY");

} // namespace

std::vector<ColunaGrade> colunasVendas(bool comOperador)
{
    std::vector<ColunaGrade> colunas{{QStringLiteral("DATA"), QStringLiteral("Data"), Data, 80},
                                     {QStringLiteral("HORA"), QStringLiteral("Hora"), {}, 70},
                                     {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}, 180},
                                     {QStringLiteral("NUMEROCOO"), QStringLiteral("Cp.Fiscal"), {}, 70},
                                     {QStringLiteral("VENDEDOR"), QStringLiteral("Vendedor"), {}, 140}};
    if (comOperador)
        colunas.push_back({QStringLiteral("OPERADOR"), QStringLiteral("Operador"), {}, 140});
    // Appended after the optional till operator, so the three money columns end the row in both
    // variants.
    colunas.insert(colunas.end(), {{QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal"), Moeda, 90},
                                   {QStringLiteral("DESCONTO_ACRESCIMO"), QStringLiteral("Desc/Acr."), Moeda, 80},
                                   {QStringLiteral("VALOR"), QStringLiteral("Valor Total"), Moeda, 90}});
    return colunas;
}

std::vector<ColunaGrade> colunasItens(bool completo)
{
    std::vector<ColunaGrade> colunas;
    // The key and sale number go in front of the shared columns: the full list has ten columns,
    // the short one eight.
    if (completo)
        colunas = {{QStringLiteral("SEQUENCIAL"), QStringLiteral("Sequencial"), {}, 70},
                   {QStringLiteral("VENDA"), QStringLiteral("Venda"), {}, 60}};
    colunas.insert(colunas.end(),
                   {{QStringLiteral("CODIGOPRODUTO"), QStringLiteral("Código"), {}, 110},
                    {QStringLiteral("PRODUTO"), QStringLiteral("Produto"), {}, 220},
                    {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral("0.000"), 90},
                    {QStringLiteral("PRECOUNITARIO"), QStringLiteral("Vl.Unit."), Moeda, 80},
                    {QStringLiteral("SUBTOTAL"), QStringLiteral("Subtotal"), Moeda, 80},
                    {QStringLiteral("DESCONTO"), QStringLiteral("Desconto"), Moeda, 80},
                    {QStringLiteral("PRECOTOTAL"), QStringLiteral("Vl.Total"), Moeda, 80},
                    {QStringLiteral("CANCELAMENTO"),
                     completo ? QStringLiteral("Cancelado em") : QStringLiteral("Cancelada em:"), Data, 90}});
    return colunas;
}

void abreItens(Consulta &itens, const Consulta &vendas)
{
    const fb::Row *venda = vendas.linhaAtual();
    // Closed before the check, so the items of the previous sale do not stay open when no sale is
    // current.
    itens.fecha();
    if (!venda)
        return;
    itens.parametro(QStringLiteral("VENDA"), (*venda)[QStringLiteral("VENDA")]);
    itens.abre();
}

void releNaPosicao(Consulta &lista)
{
    const int posicao = lista.posicao();
    lista.fecha();
    // No parameter is set here, so the list must still hold the values of its last run.
    lista.abre();
    // Row numbers count from 0. From row 4 of a list that comes back with 3 rows, min(4, 2) moves
    // to row 2; row 0 or an empty list asks for no move.
    if (posicao > 0 && lista.quantidade() > 0)
        lista.move(std::min(posicao, lista.quantidade() - 1));
}

} // namespace dolvero::retaguarda
