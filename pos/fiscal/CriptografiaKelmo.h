#pragma once

#include <QString>

namespace dolvero::pos {

// The encoding of the .CRY files: each character of the table (the digits, the
// capital letters, "/", ".", "-", blank, "=", "," and the accented capitals
// À Â Ê Ô Û Ã Õ Á É Í Ó Ú Ç Ü) has a code of two characters.
//
// Encoding (codifica true) upper-cases the text and replaces each character
// by its code; a character the table lacks is dropped. Decoding upper-cases
// the text and replaces each pair by its character: a text of odd length
// loses its last character, and a pair that is no code gives an empty result.
QString CriptografiaKelmo(const QString &texto, bool codifica);

// Whether every character of the text, upper-cased, is in the table, so that
// its encoding loses nothing.
bool CodificavelKelmo(const QString &texto);

} // namespace dolvero::pos
