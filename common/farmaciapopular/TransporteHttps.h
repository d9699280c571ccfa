#pragma once

#include <QByteArray>
#include <QString>

namespace dolvero::farmaciapopular {

struct ConfiguracaoServicoFP;

// What an HTTPS server answered: the status and the whole body.
struct RespostaHttp
{
    long status = 0;
    QByteArray corpo;
};

// Posts one SOAP request to the address over HTTPS (libcurl): the server's
// certificate is verified against the configured CA file (the system's CA
// certificates when none is configured) and must name the address's host.
// Each call opens a connection of its own and sends the request once: it is
// never sent again, not even when the answer is lost. A connection that fails,
// an answer cut short, larger than a few megabytes or later than the
// configured time raise ErroServicoFP::Tipo::Transporte with the reason.
RespostaHttp postaSoap(const QString &endereco, const QByteArray &pedido, const ConfiguracaoServicoFP &configuracao);

} // namespace dolvero::farmaciapopular
