#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// The filter controls of the product register: the class filter with its
// class, the subclass filter (its box shown and ticked) with its subclass,
// and "Somente com Estoque".
struct FiltroProdutos
{
    std::optional<std::int64_t> classe;    // a class chosen while "Filtrar por classe" is ticked
    std::optional<std::int64_t> subclasse; // a subclass chosen while its box is shown and ticked
    bool somenteComEstoque = false;
};

// The WHERE lines of the product search: the code, the auxiliary code or the
// beginning of the name equal to :PRODUTO, in one group, so that each filter
// after it narrows every match: "AND (P.SECAO = :SECAO)", "AND (P.SUBSECAO =
// :SUBSECAO)" (only with a class), "AND (P.ESTOQUEATUAL <> 0)".
QStringList WhereProdutos(const FiltroProdutos &filtro);

// Gives the register's products (TBProdutos) the lines of the filter, its
// search mode (ConfiguraPesquisa), the search text and the codes as
// parameters, and opens them again.
void FiltraProdutos(TDatacliente &dm, Consulta &produtos, const FiltroProdutos &filtro, const QString &pesquisa);

} // namespace dolvero::retaguarda
