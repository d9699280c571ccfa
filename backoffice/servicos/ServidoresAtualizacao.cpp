/*
 * Gathers the three update endpoints into one value. The version database and the shop's FTP
 * account come from the same configuration snapshot, while the file server's account is read by
 * its own function from the program's folder.
 */
#include "backoffice/servicos/ServidoresAtualizacao.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/login/ContaFtpLoja.h"
#include "common/login/CredenciaisBanco.h"
#include "common/login/ServidorArquivos.h"

namespace dolvero::retaguarda {

const QString ServidoresAtualizacao::Secao = QStringLiteral("KELMOSYSTEM");

ServidoresAtualizacao ServidoresAtualizacao::le(const QString &pastaPrograma)
{
    const DolveroConfig config = DolveroConfig(pastaPrograma).snapshot();
    const IniFile &ini = config.file();
    const auto texto = [&](const char *chave, const QString &padrao) {
        return ini.readString(Secao, QLatin1String(chave), padrao).trimmed();
    };

    ServidoresAtualizacao servidores;
    const QString servidorVersoes = texto("ServidorVersoes", QString());
    const QString portaVersoes = texto("PortaVersoes", QStringLiteral("3050"));
    // The default port stays out of the server name: "srv" with 3051 becomes "srv/3051", with 3050
    // it stays "srv". An empty host stays empty whatever the port.
    servidores.versoes.server = servidorVersoes.isEmpty() || portaVersoes == QLatin1String("3050")
                                    ? servidorVersoes
                                    : servidorVersoes + QLatin1Char('/') + portaVersoes;
    servidores.versoes.path = texto("BancoVersoes", QString());
    servidores.versoes.user = texto("UsuarioVersoes", UsuarioAplicacao);
    // Not trimmed, unlike the other keys: spaces can belong to a password.
    servidores.versoes.password = ini.readString(Secao, QStringLiteral("SenhaVersoes"), SenhaAplicacao);

    servidores.arquivos = contaServidorArquivos(pastaPrograma);

    servidores.loja = contaFtpLoja(config);
    return servidores;
}

} // namespace dolvero::retaguarda
