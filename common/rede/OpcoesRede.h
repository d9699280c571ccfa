#pragma once

#include "common/rede/CertificadoCliente.h"

#include <QString>

#include <optional>

namespace dolvero {

// How long a network call may take; 0 sets no limit of that kind. The
// defaults are those of the FTP transfers and the mail: a server that does
// not answer a command for two minutes, or that moves less than a byte a
// second for a minute, is given up.
struct TemposLimite
{
    int conexaoMs = 30000; // to connect, the secure connection's handshake included
    int respostaS = 120;   // for the server's reply to one command (FTP, SMTP)
    int lentidaoS = 60;    // a transfer that moves less than a byte a second for so long
    int totalMs = 0;       // the whole call, answer included
};

// The secure connection: the server's certificate is always verified, must
// chain to a trusted CA and must name the host called.
struct OpcoesTls
{
    // A PEM file of the CA certificates to trust; empty: the system's.
    QString arquivoCA;
    // The certificate shown to a server that asks for one (RepositorioCertificados).
    std::optional<CertificadoCliente> certificado;
};

} // namespace dolvero
