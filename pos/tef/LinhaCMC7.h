#pragma once

#include <QString>

#include <stdexcept>

namespace dolvero::pos {

// The CMC-7 line printed at the foot of a Brazilian cheque, as a reader
// gives it: three groups of 8, 10 and 12 digits, each group opened by its
// separator ("<" "<" ">") and the line closed by ":",
//     <BBBAAAAD<CCCNNNNNNT>XKKKKKKKKKKY:
// or the 30 digits alone (a keyboard that lets only digits through). The
// first group holds the bank (3), the branch (4) and the check digit of the
// second group; the second the clearing code (3), the cheque number (6) and
// the cheque's type (1); the third the check digit of the first group's bank
// and branch, the account (10) and the account's check digit. Each check
// digit is the modulo-10 digit of its field (weights 2 and 1 from the
// right, the digits of each product added).
struct LinhaCMC7
{
    QString banco;
    QString agencia;
    QString compensacao;
    QString cheque;
    QString tipificacao;
    QString conta;

    // Reads the line (blanks around it ignored). A line that is not made of
    // the 30 digits, with or without all four separators in their places,
    // raises CMC7Invalido "CMC-7 inválido: o código deve ter 30 dígitos!!!";
    // one whose check digit does not match raises "CMC-7 inválido: dígito
    // verificador do campo N não confere!!!" (N 1 to 3, the group checked).
    static LinhaCMC7 le(const QString &linha);

    // The modulo-10 check digit of the digits.
    static int digitoModulo10(const QString &digitos);
};

class CMC7Invalido : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace dolvero::pos
