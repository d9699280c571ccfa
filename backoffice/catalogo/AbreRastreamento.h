#pragma once

#include <QDate>
#include <QString>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// Reads the movements of a product over a period again into the dataset of
// one of its traces (QRastreamentoSaida, QRastreamentoEntrada of
// ConsultasCatalogo.h): the period and the product as its parameters.
void AbreRastreamento(Consulta &consulta, const QDate &de, const QDate &ate, const QString &produto);

} // namespace dolvero::retaguarda
