#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/Listagem.h"
#include "common/relatorio/Relatorio.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dolvero::retaguarda {

// The printouts of an agreement remittance for the company.

// (The rows are those of QExtratoRemessa and QClientesRemessa,
// ConsultasConvenios.h.)

// The list of customers and amounts ("Código", "Nome", "Valor a pagar" and
// "Total dos Débitos: "), of the preview or of a remittance: rows with
// CODIGOCLIENTE, CLIENTE and VALOR.
// `empresa`: the company's lines under the title (name and phone, address).
Listagem listaRemessa(const QString &convenio, std::vector<fb::Row> clientes, const QStringList &empresa = {});

// The detailed statement on laser printers: a page per customer with the
// items of its sales and the customer's footer ("Valor das Compras:",
// "Valor Pago:", "Valor da Multa:", "Valor do Desconto:", "Valor a
// Pagar:"), then the list of customers. `ocultaSubtotal` leaves out the
// columns Subtotal and Desconto.
Relatorio extratoRemessa(const QString &convenio, const std::vector<fb::Row> &itens,
                         const std::vector<fb::Row> &clientes, bool ocultaSubtotal, const QStringList &empresa = {});

// The same on the dot-matrix printer: text pages in capitals.
QStringList extratoRemessaMatricial(const QString &convenio, const std::vector<fb::Row> &itens,
                                    const std::vector<fb::Row> &clientes, bool ocultaSubtotal,
                                    const QStringList &empresa = {});

} // namespace dolvero::retaguarda
