/*
 * Records a line of a sale through a stored procedure. A caller fills an ItemNaVenda, prepares a
 * Consulta with the text from ComandoCadastraItem and passes both to CadastraItemNaVenda, which
 * binds the fields by name and runs it in a transaction.
 */
#include "pos/sale/ItemNaVenda.h"

#include "common/dataset/Consulta.h"
#include "common/fb/Value.h"
#include "pos/data/TDatacliente.h"

namespace dolvero::pos {

// Builds a line that carries an amount instead of a product: the code is "0", pesagem is "X" and
// the amount travels in valorDesconto. The sequencial is not set here.
ItemNaVenda ItemNaVenda::linhaDaVenda(int caixa, Money valor, int item)
{
    ItemNaVenda linha;
    linha.codigoProduto = QStringLiteral("0");
    linha.caixa = caixa;
    linha.pesagem = QStringLiteral("X");
    linha.valorDesconto = valor;
    linha.item = item;
    return linha;
}

// Fifteen of the seventeen arguments are bound by name; the server supplies the COO number and the
// date. A generator does not roll back, so a failed attempt can leave a gap in the numbers.
QString ComandoCadastraItem()
{
    return QStringLiteral(
        "EXECUTE PROCEDURE PROC_CADASTRAITEMNAVENDA(:SEQUENCIAL, :CODIGOPRODUTO, :QUANTIDADE, :TIPOVENDA, :CAIXA,"
        " :PESAGEM, :VALORDESCONTO, :ITEM, :DESCONTOPERSONALIZADO, :DESCONTOITEM, :NUMEROSERIE,"
        " NEXT VALUE FOR GEN_NUMEROCOO, :QUANTIDADEEMBALAGEM, :QUANTIDADEDIARIA, CURRENT_DATE, :CODIGOCLIENTE,"
        " :FARMACIAPOPULAR)");
}

// The comando must already hold the text of ComandoCadastraItem, whose parameter names must match
// those bound here. The result is that of FinalizarTransacao.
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
    comando.parametro(QStringLiteral("CODIGOCLIENTE"), std::int64_t(item.codigoCliente));
    comando.parametro(QStringLiteral("FARMACIAPOPULAR"), item.farmaciaPopular);
    return dm.FinalizarTransacao(comando, true, true);
}

} // namespace dolvero::pos
