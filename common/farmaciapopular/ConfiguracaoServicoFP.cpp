/*
 * Fills the service settings from one section of the ini file, giving a missing key an empty
 * string; the CA path alone is altered, and nothing is validated.
 */
#include "common/farmaciapopular/ConfiguracaoServicoFP.h"

#include "common/configuracao/ProgramPaths.h"

#include <QDir>

namespace dolvero::farmaciapopular {

const QString ConfiguracaoServicoFP::Secao = QStringLiteral("FARMACIAPOPULAR");

ConfiguracaoServicoFP ConfiguracaoServicoFP::le(const IniFile &ini, const QString &pasta)
{
    const IniFile arquivo = ini.snapshot();
    ConfiguracaoServicoFP c;
    c.namespaceServico = arquivo.readString(Secao, QStringLiteral("Namespace"), QString());
    c.servidorHomologacao = arquivo.readString(Secao, QStringLiteral("ServidorHomologacao"), QString());
    c.servidorProducao = arquivo.readString(Secao, QStringLiteral("ServidorProducao"), QString());
    c.arquivoCA = arquivo.readString(Secao, QStringLiteral("ArquivoCA"), QString());
    // An empty path must stay empty: QDir would turn it into the folder itself, and the key would
    // look filled in. An absolute path passes unchanged.
    if (!c.arquivoCA.isEmpty())
        c.arquivoCA = QDir(pasta).absoluteFilePath(c.arquivoCA);
    return c;
}

ConfiguracaoServicoFP ConfiguracaoServicoFP::daPasta(const QString &pasta)
{
    return le(IniFile(withTrailingSlash(pasta) + DolveroIniName), pasta);
}

} // namespace dolvero::farmaciapopular
