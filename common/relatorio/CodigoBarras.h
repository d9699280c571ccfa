#pragma once

#include <QStringView>

#include <vector>

namespace dolvero {

// The bar codes a report draws.
enum class SimbologiaBarras {
    Intercalado2de5, // the digits of a slip
    Code128,         // any text of Latin-1 (the access key of an NF-e)
};

// The bars and spaces of an Interleaved 2 of 5 symbol of the digits, in
// narrow modules (a narrow element is 1, a wide one LarguraBarraLarga), bar
// and space alternately from the first bar: the start (narrow bar, space,
// bar, space), each pair of digits (the first one's five bars interleaved
// with the second one's five spaces, two of each five wide) and the stop
// (wide bar, narrow space, narrow bar). Empty when the text is not an even,
// non-zero count of the digits 0 to 9.
inline constexpr int LarguraBarraLarga = 3;
std::vector<int> barrasIntercalado2de5(QStringView digitos);

// The bars and spaces of a Code 128 symbol of the text, made by libzint,
// in modules, bar and space alternately from the first bar: the start
// character, the text in the shortest sets (a run of digits two to a
// character in set C), the check character and the stop. A 44-digit key:
// start C, 22 pairs, check and stop, 277 modules. Empty when the text is
// empty, longer than the symbol holds, or has a character beyond Latin-1.
std::vector<int> barrasCode128(QStringView texto);

// The bars and spaces of the text in the symbology; empty when it cannot
// hold the text.
std::vector<int> barrasDoCodigo(SimbologiaBarras simbologia, QStringView texto);

} // namespace dolvero
