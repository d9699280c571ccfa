/*
 * Fills the FTP account from a single snapshot of the configuration, taken before the first field
 * is read. Host and user are trimmed, while the password is used just as the configuration returns
 * it.
 */
#include "common/login/ContaFtpLoja.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/login/CredenciaisBanco.h"

namespace dolvero {

ContaFtp contaFtpLoja(const DolveroConfig &config)
{
    const DolveroConfig arquivo = config.snapshot();
    ContaFtp conta;
    conta.servidor = arquivo.servidorFTP().trimmed();
    conta.porta = arquivo.readInteger(QStringLiteral("PortaFTP"), 21);
    conta.usuario = arquivo.readString(QStringLiteral("UsuarioFTP"), QStringLiteral("kelmosystem")).trimmed();
    conta.senha = arquivo.readString(QStringLiteral("SenhaFTP"), SenhaAplicacao);
    conta.passivo = true;
    return conta;
}

} // namespace dolvero
