#pragma once

#include <QStringView>

#include <vector>

namespace dolvero {

// The bars and spaces of an Interleaved 2 of 5 symbol of the digits, in
// narrow modules (a narrow element is 1, a wide one LarguraBarraLarga), bar
// and space alternately from the first bar: the start (narrow bar, space,
// bar, space), each pair of digits (the first one's five bars interleaved
// with the second one's five spaces, two of each five wide) and the stop
// (wide bar, narrow space, narrow bar). Empty when the text is not an even,
// non-zero count of the digits 0 to 9.
inline constexpr int LarguraBarraLarga = 3;
std::vector<int> barrasIntercalado2de5(QStringView digitos);

} // namespace dolvero
