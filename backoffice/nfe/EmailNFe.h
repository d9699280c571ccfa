#pragma once

#include <QByteArray>
#include <QString>

namespace dolvero::retaguarda {

class ClienteSmtp;
struct ConfiguracaoEmail;

// Whether the shop's mail account has a server (SERVIDOR not blank): without
// one no NF-e is mailed.
bool emailNFeConfigurado(const ConfiguracaoEmail &configuracao);

// Mails an NF-e to its recipient: to the address of the note's dest/email,
// from the account's address under the company's name (PADRAO.RAZAOSOCIAL),
// subject ASSUNTONFE, body CORPONFE, the DANFE of the stored XML attached as
// "<key>-nfe.pdf". False, nothing sent, when the note has no recipient
// address. The client's errors (ErroConexaoEmail, ErroEnvioEmail) and the
// DANFE's (PrintingError) pass on.
bool enviaEmailNFe(ClienteSmtp &cliente, const ConfiguracaoEmail &configuracao, const QString &razaoSocial,
                   const QByteArray &xml);

} // namespace dolvero::retaguarda
