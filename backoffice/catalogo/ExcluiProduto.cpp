/*
 * Guards the deletion of a product with a query for its movements: one row found is enough to
 * refuse, and the dataset is told to delete only after the query came back empty.
 */
#include "backoffice/catalogo/ExcluiProduto.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/catalogo/ComandoLivre.h"
#include "common/janelas/DialogHost.h"

namespace dolvero::retaguarda {

bool ProdutoMovimentado(Consulta &qexec, const QString &codigo)
{
    defineComando(qexec, QStringLiteral(
        "SELECT FIRST 1 CODIGOPRODUTO FROM VENDAS WHERE CODIGOPRODUTO = :CODIGO AND DATA >= CURRENT_DATE - 90\n"
        "UNION ALL\n"
        "SELECT FIRST 1 CODIGOPRODUTO FROM ITENSENTRADASESAIDAS WHERE CODIGOPRODUTO = :CODIGO"));
    qexec.parametro(QStringLiteral("CODIGO"), codigo);
    qexec.abre();
    // Either half of the union can decide; FIRST 1 holds each to a single row, so at most two come
    // back.
    const bool movimentado = !qexec.vazia();
    qexec.fecha();
    return movimentado;
}

bool ExcluiProduto(TDatacliente &dm, Consulta &produtos)
{
    const QString codigo = fb::toText(produtos.campo(QStringLiteral("CODIGO"))).value_or(QString());
    if (ProdutoMovimentado(dm.QExec, codigo)) {
        showNotice(MensagemProdutoMovimentado);
        return false;
    }
    produtos.exclui();
    return true;
}

} // namespace dolvero::retaguarda
