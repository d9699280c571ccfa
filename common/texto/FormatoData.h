#pragma once

#include <QString>

namespace dolvero {

// A date as the shop writes it (31/12/2024), for QDate's toString and fromString.
inline const QString FormatoData = QStringLiteral("dd/MM/yyyy");

} // namespace dolvero
