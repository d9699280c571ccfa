#pragma once

#include "common/rede/TransferenciaFtp.h"

#include <QString>

namespace dolvero::pos {

// The Farmácia Popular programme's client program, kept in the program's
// folder under this name; found there whatever the case of its letters.
inline const QString NomeProgramaClienteFP = QStringLiteral("gbasmsb.exe");

// The client program's path in the folder, or empty when it is missing.
QString localizaProgramaClienteFP(const QString &pasta);

// Fetches `caminho`'s file name followed by "_" from the server into
// `caminho` + "_" (an old one there is removed first) and inflates it into
// the same folder under the name in lower case, executable. False when the
// file could not be fetched or inflated: then neither file is left.
// `progresso` is told (0, size) once the server gave the file's size, before
// the transfer starts, and then the bytes received as they come.
bool BaixarArquivoFTP(const ContaFtp &conta, const QString &caminho, const ProgressoFtp &progresso = {});

} // namespace dolvero::pos
