/*
 * Fills the FTP account from a configuration opened on the given folder at each call. Port, user
 * and password have fallbacks, but the host does not: without its key it stays empty, so callers
 * must be ready for an account with no host.
 */
#include "common/login/ServidorArquivos.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/login/CredenciaisBanco.h"

namespace dolvero {

ContaFtp contaServidorArquivos(const QString &pastaPrograma)
{
    const DolveroConfig config = DolveroConfig(pastaPrograma).snapshot();
    const IniFile &ini = config.file();
    const QString &secao = SecaoServidoresFabricante;
    ContaFtp conta;
    conta.servidor = ini.readString(secao, QStringLiteral("ServidorArquivos"), QString()).trimmed();
    conta.porta = ini.readInteger(secao, QStringLiteral("PortaArquivos"), 21);
    conta.usuario = ini.readString(secao, QStringLiteral("UsuarioArquivos"), QStringLiteral("kelmosystem")).trimmed();
    conta.senha = ini.readString(secao, QStringLiteral("SenhaArquivos"), SenhaAplicacao);
    conta.passivo = true;
    return conta;
}

} // namespace dolvero
