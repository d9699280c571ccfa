#pragma once

#include "common/rede/ClienteHttps.h"

#include <QByteArray>
#include <QString>

namespace dolvero::farmaciapopular {

struct ConfiguracaoServicoFP;

// Posts one SOAP request to the address through the network layer's HTTPS
// client (postaHttps): the server's certificate is verified against the
// configured CA file (the system's CA certificates when none is configured)
// and must name the address's host. Each call opens a connection of its own
// and sends the request once: it is never sent again, not even when the
// answer is lost. A CA file that does not exist raises
// ErroServicoFP::Tipo::Configuracao; a connection that fails, an answer cut
// short, larger than a few megabytes or later than the configured time raise
// ErroServicoFP::Tipo::Transporte with the reason.
RespostaHttp postaSoap(const QString &endereco, const QByteArray &pedido, const ConfiguracaoServicoFP &configuracao);

// The same for a SOAP 1.2 request: its content type is
// "application/soap+xml; charset=utf-8; action=" with the action quoted.
// Of the configuration only the CA file and the time limits count.
RespostaHttp postaSoap12(const QString &endereco, const QByteArray &pedido, const QString &acao,
                         const ConfiguracaoServicoFP &configuracao);

} // namespace dolvero::farmaciapopular
