#pragma once

#include "common/fb/Value.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

class QWidget;

namespace dolvero::retaguarda {

class TDatacliente;

// Shows the statements of a remittance (its items per customer, then the
// list of customers) in the preview of the layout chosen, laser or
// dot-matrix (imprime), in the columns OcultaSubtotal of dolvero.ini
// chooses.
void imprimeExtratoRemessa(TDatacliente &dm, QWidget *dono, bool matricial, std::int64_t remessa,
                           const fb::Value &convenio, const QDate &dataLimite, const QString &nomeConvenio);

// Shows the list of customers and amounts (CODIGOCLIENTE, CLIENTE, VALOR)
// in the preview of the layout chosen.
void imprimeListaRemessa(TDatacliente &dm, QWidget *dono, bool matricial, const QString &nomeConvenio,
                         std::vector<fb::Row> clientes);

} // namespace dolvero::retaguarda
