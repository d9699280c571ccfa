#pragma once

#include <QString>

namespace dolvero {

// The connection keys of dolvero.ini, all from one reading of the file at
// start-up.
struct ConnectionSettings
{
    QString protocolo;
    QString servidor;
    QString porta;
    QString caminho; // database file path on the server (or local file)
    QString servidorFTP;
    bool ping = true;    // test the server with an ICMP echo before connecting
    int timeoutPing = 0; // milliseconds for that echo; 0: the caller's own

    // Servidor alone on the default port, else "Servidor/Porta".
    QString serverName() const;
    // Protocolo "LOCAL" in any case selects the embedded engine.
    bool isLocal() const;
};

} // namespace dolvero
