#pragma once

#include "common/dinheiro/Money.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace dolvero::retaguarda {

// One label: the description (code, blank and name) and the price.
struct Etiqueta
{
    QString descricao;
    Money valor;
};

// The shelf labels as text for the dot-matrix printer, on continuous paper
// of five labels a row: three empty lines, then a row of four lines for
// every five labels. A label is 15 characters wide and the next starts 3
// characters after it; its description wraps in 15 characters and 3 lines
// (what does not fit is left out), and its price ("0,00", half away from
// zero) stands right-aligned in 8 characters on the third line from the
// label's eighth character, over what the description had there. A price
// wider than 8 characters keeps its digits and pushes the rest of the line
// on. Lines end without blanks.
namespace etiquetas {
inline constexpr int Largura = 15;
inline constexpr int Intervalo = 3;
inline constexpr int PorFileira = 5;
inline constexpr int LinhasDoTexto = 3;
inline constexpr int LinhasPorFileira = 4;
inline constexpr int LinhasDoCabecalho = 3;
inline constexpr int InicioDoPreco = 7; // the eighth character
inline constexpr int LarguraDoPreco = 8;
} // namespace etiquetas

QStringList paginaEtiquetas(const std::vector<Etiqueta> &etiquetas);

} // namespace dolvero::retaguarda
