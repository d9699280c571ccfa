#pragma once

#include "common/rede/TransferenciaFtp.h"

namespace dolvero {

class DolveroConfig;

// The shop's FTP server, where the back office places the program updates
// and the checkouts fetch the backups of the database, from section
// "Dolvero" of dolvero.ini:
//
//   ServidorFTP=     its host (Servidor when missing, "localhost" when that
//                    is missing too)
//   PortaFTP=21      its port
//   UsuarioFTP=      its account, kelmosystem when missing
//   SenhaFTP=        the account's password, the application password when
//                    missing
//
// Always in passive mode.
ContaFtp contaFtpLoja(const DolveroConfig &config);

} // namespace dolvero
