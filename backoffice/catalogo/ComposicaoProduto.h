#pragma once

#include "common/dinheiro/Quantity.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

inline const QString MensagemQuantidadeMateriaPrima = QStringLiteral("A quantidade não pode ser negativa ou nula!!!");

// Adds the raw material with its quantity to the product's composition
// through the dataset (TBMatPrimaProd): a quantity that is not above zero is
// refused with MensagemQuantidadeMateriaPrima (returned; nothing written). A
// failure of the database raises and leaves nothing pending.
std::optional<QString> AdicionaMateriaPrima(Consulta &composicao, const QString &produto, std::int64_t materiaPrima,
                                            Quantity quantidade);

} // namespace dolvero::retaguarda
