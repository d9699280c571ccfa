#pragma once

#include <QString>

namespace dolvero {

// The program's log: a text file beside the program named after it
// ("Ortiven.log", "KelmoPDV.log"), to which each entry is appended as one
// line with the date and time of the programs' clock:
//     25/03/2024 14:05:09 Exceção no formulário TCadProduto: ...
// What the program keeps going after, but someone should see later, is
// written here (an exception a modal form let escape).
class LogPrograma
{
public:
    // The file written: the one set, else programFolder() + the
    // application's name + ".log".
    static QString arquivo();
    // Sets the file (an empty path restores the default) and returns the
    // previous setting.
    static QString defineArquivo(const QString &caminho);

    // Appends the entry (line breaks inside it become spaces). Never raises:
    // a log that cannot be written is reported on the standard error.
    static void registra(const QString &texto) noexcept;
    // The same entry appended to another file (a log of its own beside the
    // program); false, and the entry on the standard error, when it could
    // not be written.
    static bool registraEm(const QString &caminho, const QString &texto) noexcept;
};

} // namespace dolvero
