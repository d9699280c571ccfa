#pragma once

#include "common/dinheiro/Money.h"

#include <QString>

#include <optional>

namespace dolvero::pos {

// ECF.CRY as the program reads it (the installation writes it,
// pos/fiscal/ArquivosInstalacao.h): four lines, each decoded with
// CriptografiaKelmo: 1 the printer's model as its driver names it, 2 its
// serial number, 3 a value that must not be empty, 4 the grand total the
// program last read from the printer ("0,00"). A grand total that does not
// read as an amount is empty.
struct ConteudoArquivoECF
{
    QString modelo;
    QString numeroSerie;
    QString linha3;
    std::optional<Money> grandeTotal;

    // Every line present and readable.
    bool completo() const;
};

// The ECF.CRY of the program's folder; none when there is no such file.
// Raises std::runtime_error when it cannot be read.
std::optional<ConteudoArquivoECF> LeArquivoECF(const QString &pastaPrograma);

// Rewrites line 4 of the folder's ECF.CRY with the total, the other lines as
// they were. The file is replaced whole (gravaArquivoInteiro): a stop at any
// moment leaves the old file or the new one, never a part. Raises
// std::runtime_error when the file is missing, has fewer than three lines,
// or cannot be written.
void GravaGrandeTotalECF(const QString &pastaPrograma, Money total);

} // namespace dolvero::pos
