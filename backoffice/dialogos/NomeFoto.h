#pragma once

#include <QString>

#include <cstdint>

namespace dolvero::retaguarda {

// Whose photo the photo capture dialog takes.
enum class ModoFoto : int {
    Cliente = 1,     // the current customer of the customer form
    Autorizado = 2,  // the current authorised person of the customer form
    Funcionario = 3, // the current employee of the employee register
};

// The photo file of an employee in the photo folder, without the extension:
// "F" followed by the code left-padded with zeros to 6 digits (a longer code
// whole).
QString baseFotoFuncionario(const QString &pasta, std::int64_t funcionario);

// The name the photo capture dialog writes: the base name of the mode
// (baseFotoCliente, baseFotoAutorizado, baseFotoFuncionario) followed by the
// extension of the chosen file, with its dot. `codigo` is the customer's or
// the employee's code; `numero` the authorised person's NUMERO (mode 2).
QString nomeFoto(ModoFoto modo, const QString &pasta, std::int64_t codigo, std::int64_t numero,
                 const QString &extensao);

} // namespace dolvero::retaguarda
