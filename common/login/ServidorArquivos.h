#pragma once

#include "common/rede/TransferenciaFtp.h"

#include <QString>

namespace dolvero {

// The maker's FTP server of program files, as dolvero.ini in the program's
// folder names it (both programs fetch from it):
//
//   [KELMOSYSTEM]
//   ServidorArquivos=        host
//   PortaArquivos=21
//   UsuarioArquivos=kelmosystem
//   SenhaArquivos=quirza
//
// Always passive.
inline const QString SecaoServidoresFabricante = QStringLiteral("KELMOSYSTEM");
ContaFtp contaServidorArquivos(const QString &pastaPrograma);

} // namespace dolvero
