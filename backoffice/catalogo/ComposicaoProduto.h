#pragma once

#include "common/consulta/PesquisaTexto.h"
#include "common/dinheiro/Quantity.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The raw-material picker's query: code equal to :CODIGO or name starting
// with it (the search mode by ConfiguraPesquisa).
inline const QString SqlPesquisaMateriaPrima =
    QStringLiteral("SELECT CODIGO, MATERIAPRIMA, UNIDADE FROM MATERIAPRIMA");
inline const QStringList WherePesquisaMateriaPrima{
    QStringLiteral("WHERE %1 OR MATERIAPRIMA STARTING WITH %2")
        .arg(codigoIgualAoTexto(QStringLiteral("CODIGO"), QStringLiteral("CODIGO")),
             textoPesquisa(QStringLiteral("CODIGO")))};

inline const QString MensagemQuantidadeMateriaPrima = QStringLiteral("A quantidade não pode ser negativa ou nula!!!");

// Adds the raw material with its quantity to the product's composition
// through the dataset (TBMatPrimaProd): a quantity that is not above zero is
// refused with MensagemQuantidadeMateriaPrima (returned; nothing written). A
// failure of the database raises and leaves nothing pending.
std::optional<QString> AdicionaMateriaPrima(Consulta &composicao, const QString &produto, std::int64_t materiaPrima,
                                            Quantity quantidade);

} // namespace dolvero::retaguarda
