#pragma once

#include "common/rede/TransferenciaFtp.h"

#include <QString>

namespace dolvero {

// Fetches a support file by its name from the FTP server into the local
// path, replacing it, then unpacks it:
// - a file whose extension is not ".PC" is inflated into the same path with
//   every "_" taken out of its extension ("X.EXE_" gives "X.EXE");
// - a package goes into the folder named after it beside it when `subpasta`
//   is set ("Schemas.PC" into "Schemas"), else into `pastaPacotes`.
// The server is asked the file's size first; `progresso` is then told
// (0, size) before the transfer starts, and the bytes received as they come,
// so that a caller can show its progress only once the server answered.
// Raises ErroFtp when the file cannot be fetched and ErroCompactacao when it
// cannot be unpacked. Every transfer opens a connection of its own and closes
// it.
void baixarArquivoFTP(const ContaFtp &conta, const QString &arquivo, bool subpasta, const QString &pastaPacotes,
                      const ProgressoFtp &progresso = {});

} // namespace dolvero
