#pragma once

#include <QString>

namespace dolvero {

// The connection keys of dolvero.ini as read once at start-up.
struct ConnectionSettings
{
    QString protocolo;
    QString servidor;
    QString porta;
    QString caminho; // database file path on the server (or local file)
    QString servidorFTP;

    // Servidor alone on the default port, else "Servidor/Porta".
    QString serverName() const;
    // Protocolo "LOCAL" in any case selects the embedded engine.
    bool isLocal() const;
};

} // namespace dolvero
