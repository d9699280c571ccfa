#include "backoffice/catalogo/FiltroProdutos.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/PesquisaTexto.h"

namespace dolvero::retaguarda {

QStringList WhereProdutos(const FiltroProdutos &filtro)
{
    // The columns are compared with the text (not the text with the column
    // made text), so that the codes' indexes find them; the text is as long
    // as the name it may find, not refused for being longer than a code.
    const QString produto = QStringLiteral("PRODUTO");
    QStringList linhas{QStringLiteral("WHERE ((%1)").arg(codigoTextoIgual(QStringLiteral("P.CODIGO"), produto)),
                       QStringLiteral("OR (%1)").arg(codigoTextoIgual(QStringLiteral("P.CODIGOAUXILIAR"), produto)),
                       QStringLiteral("OR (P.PRODUTO STARTING WITH :PRODUTO))")};
    if (filtro.classe) {
        linhas << QStringLiteral("AND (P.SECAO = :SECAO)");
        if (filtro.subclasse)
            linhas << QStringLiteral("AND (P.SUBSECAO = :SUBSECAO)");
    }
    if (filtro.somenteComEstoque)
        linhas << QStringLiteral("AND (P.ESTOQUEATUAL <> 0)");
    return linhas;
}

void FiltraProdutos(TDatacliente &dm, Consulta &produtos, const FiltroProdutos &filtro, const QString &pesquisa)
{
    produtos.fecha();
    produtos.setWhere(WhereProdutos(filtro));
    dm.ConfiguraPesquisa(produtos);
    produtos.parametro(QStringLiteral("PRODUTO"), pesquisa);
    if (filtro.classe) {
        produtos.parametro(QStringLiteral("SECAO"), *filtro.classe);
        if (filtro.subclasse)
            produtos.parametro(QStringLiteral("SUBSECAO"), *filtro.subclasse);
    }
    produtos.abre();
}

} // namespace dolvero::retaguarda
