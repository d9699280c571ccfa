#pragma once

#include <QString>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

inline const QString MensagemProdutoMovimentado =
    QStringLiteral("Este produto não pode ser excluído por ter sido movimentado nos último 90 dias!!!");

// Whether the product has moved: a sale in the last 90 days (from the
// server's date) or an invoice item of any date. Runs on the given free
// statement (the data module's QExec), the code as a parameter.
bool ProdutoMovimentado(Consulta &qexec, const QString &codigo);

// Deletes the current product of the register's products (the form has
// asked "Deseja excluir este produto ?") unless it has moved: then
// MensagemProdutoMovimentado is shown and the row stays. True when the row
// was deleted.
bool ExcluiProduto(TDatacliente &dm, Consulta &produtos);

} // namespace dolvero::retaguarda
