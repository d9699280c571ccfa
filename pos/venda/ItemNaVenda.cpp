/*
 * Builds the values of one write to the terminal's sale and sends them to the database procedure.
 * Three factories fill an ItemNaVenda for the sale-level row, an item discount and a repricing;
 * the last two start from the same copy of an existing row. CadastraItemNaVenda then binds every
 * field by name to the statement text given by ComandoCadastraItem, so a field added to the struct
 * has to be added to both.
 */
#include "pos/venda/ItemNaVenda.h"

#include "common/consulta/Consulta.h"
#include "common/fb/Value.h"
#include "pos/dados/TDatacliente.h"

namespace dolvero::pos {

ItemNaVenda ItemNaVenda::linhaDaVenda(int caixa, Money valor, int item)
{
    // The sequence number and the sale type keep their default of 0, so this is written as a new
    // row that belongs to no sale type.
    ItemNaVenda linha;
    linha.codigoProduto = QStringLiteral("0");
    linha.caixa = caixa;
    linha.pesagem = QStringLiteral("X");
    linha.valorDesconto = valor;
    linha.item = item;
    return linha;
}

namespace {

// The columns of a row that a rewrite passes on as they are.
ItemNaVenda linhaExistente(const fb::Row &linha, int caixa, int tipoVenda)
{
    // Fields not copied here keep the struct's defaults, so the personalised discount goes out as
    // -1 and the weighing flag as 'N', whatever the row held.
    ItemNaVenda item;
    item.sequencial = int(linha.integer(QStringLiteral("SEQUENCIAL")).value_or(0));
    item.codigoProduto = linha.string(QStringLiteral("CODIGOPRODUTO"));
    item.quantidade = linha.quantity(QStringLiteral("QUANTIDADE")).value_or(Quantity());
    item.tipoVenda = tipoVenda;
    item.caixa = caixa;
    item.quantidadeDiaria = linha.quantity(QStringLiteral("QUANTIDADEDIARIA")).value_or(Quantity());
    return item;
}

} // namespace

ItemNaVenda ItemNaVenda::descontoDoItem(const fb::Row &linha, int caixa, int tipoVenda, Money descontoItem)
{
    ItemNaVenda item = linhaExistente(linha, caixa, tipoVenda);
    item.item = int(linha.integer(QStringLiteral("ITEM")).value_or(0));
    // A typed discount of 0.00 becomes -1, the "no value" mark, while 2.50 goes through as 2.50.
    item.descontoItem = descontoItem == Money() ? Nenhum : descontoItem;
    item.codigoCliente.reset();
    return item;
}

ItemNaVenda ItemNaVenda::recomposicao(const fb::Row &linha, int caixa, int tipoVenda, Money descontoItem,
                                      int codigoCliente)
{
    ItemNaVenda item = linhaExistente(linha, caixa, tipoVenda);
    item.item = 0; // the row keeps its own
    // Unlike descontoDoItem, the amount is passed on untouched, so a caller with no discount must
    // hand over Nenhum itself.
    item.descontoItem = descontoItem;
    item.codigoCliente = codigoCliente;
    return item;
}

QString ComandoCadastraItem()
{
    // The procedure takes its arguments by position, so their order here matters; the binding
    // below goes by name and may follow any order.
    return QStringLiteral(
        "EXECUTE PROCEDURE PROC_CADASTRAITEMNAVENDA(:SEQUENCIAL, :CODIGOPRODUTO, :QUANTIDADE, :TIPOVENDA, :CAIXA,"
        " :PESAGEM, :VALORDESCONTO, :ITEM, :DESCONTOPERSONALIZADO, :DESCONTOITEM, :NUMEROSERIE,"
        " NEXT VALUE FOR GEN_NUMEROCOO, :QUANTIDADEEMBALAGEM, :QUANTIDADEDIARIA, CURRENT_DATE, :CODIGOCLIENTE,"
        " :FARMACIAPOPULAR)");
}

bool CadastraItemNaVenda(TDatacliente &dm, Consulta &comando, const ItemNaVenda &item)
{
    auto transacao = dm.IniciarTransacao(comando);
    comando.parametro(QStringLiteral("SEQUENCIAL"), std::int64_t(item.sequencial));
    comando.parametro(QStringLiteral("CODIGOPRODUTO"), item.codigoProduto);
    comando.parametro(QStringLiteral("QUANTIDADE"), fb::toValue(item.quantidade));
    comando.parametro(QStringLiteral("TIPOVENDA"), std::int64_t(item.tipoVenda));
    comando.parametro(QStringLiteral("CAIXA"), std::int64_t(item.caixa));
    comando.parametro(QStringLiteral("PESAGEM"), item.pesagem);
    comando.parametro(QStringLiteral("VALORDESCONTO"), fb::toValue(item.valorDesconto));
    comando.parametro(QStringLiteral("ITEM"), std::int64_t(item.item));
    comando.parametro(QStringLiteral("DESCONTOPERSONALIZADO"), fb::toValue(item.descontoPersonalizado));
    comando.parametro(QStringLiteral("DESCONTOITEM"), fb::toValue(item.descontoItem));
    comando.parametro(QStringLiteral("NUMEROSERIE"), item.numeroSerie);
    comando.parametro(QStringLiteral("QUANTIDADEEMBALAGEM"), fb::toValue(item.quantidadeEmbalagem));
    comando.parametro(QStringLiteral("QUANTIDADEDIARIA"), fb::toValue(item.quantidadeDiaria));
    if (item.codigoCliente)
        comando.parametro(QStringLiteral("CODIGOCLIENTE"), std::int64_t(*item.codigoCliente));
    comando.parametro(QStringLiteral("FARMACIAPOPULAR"), item.farmaciaPopular);
    return dm.FinalizarTransacao(comando, true, true);
}

} // namespace dolvero::pos
