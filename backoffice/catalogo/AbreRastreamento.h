#pragma once

#include <QDate>
#include <QString>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The two movements of a product over a period: exits (its sales, with the
// salesperson) and entries (its invoice items, with the supplier and the
// operator).
enum class Movimentacao { Entrada, Saida };

// The query of the movement, its parameters :DATAINICIAL, :DATAFINAL and
// :CODIGOPRODUTO.
QString SqlRastreamento(Movimentacao tipo);

// Gives the dataset the query of the movement with the period and the
// product, and opens it.
void AbreRastreamento(Consulta &consulta, Movimentacao tipo, const QDate &de, const QDate &ate, const QString &produto);

} // namespace dolvero::retaguarda
