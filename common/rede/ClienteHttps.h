#pragma once

#include "common/rede/OpcoesRede.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace dolvero {

// What an HTTPS server answered: the status and the whole body.
struct RespostaHttp
{
    long status = 0;
    QByteArray corpo;
};

struct OpcoesHttps
{
    OpcoesTls tls;
    // The time to connect and for the whole call; a web service may think for
    // a while before it answers, so no stall limit.
    TemposLimite tempos{30000, 0, 0, 120000};
    // An answer larger than this is refused.
    qsizetype tamanhoMaximoResposta = 16 * 1024 * 1024;
};

// Posts the body to the address over HTTPS (libcurl), with the header lines
// given ("Content-Type: text/xml; charset=utf-8"). Only an https address is
// called; redirections are not followed. The server's certificate is
// verified (OpcoesTls). Each call opens a connection of its own and sends the
// request once: it is never sent again, not even when the answer is lost.
// An answer of any status is returned whole; a call that gets no complete
// answer raises ErroRede, whose text names the address:
// - Configuracao: an address that is not https, a CA file that does not
//   exist (nothing is tried);
// - Certificado: the client certificate was refused by libcurl (nothing is
//   tried);
// - Comunicacao: no connection, a server not trusted or named otherwise, a
//   server that refused the client certificate or wanted one, an answer cut
//   short, larger than `tamanhoMaximoResposta` or later than the time
//   allowed. ErroRede::nadaEnviado tells when no byte of the request was
//   handed to the connection (it was never made).
RespostaHttp postaHttps(const QString &endereco, const QByteArray &corpo, const QList<QByteArray> &cabecalhos,
                        const OpcoesHttps &opcoes = {});

} // namespace dolvero
