#pragma once

#include "common/configuracao/IniFile.h"

#include <QString>

namespace dolvero::farmaciapopular {

// Where and how the Farmácia Popular web service is reached: section
// "FARMACIAPOPULAR" of dolvero.ini.
//
//     [FARMACIAPOPULAR]
//     Namespace=http://servico.exemplo.invalid/   ; the service's XML namespace URI
//     ServidorHomologacao=homologacao.exemplo.invalid
//     ServidorProducao=producao.exemplo.invalid
//     ArquivoCA=certificados/ca.pem              ; CA certificates (PEM) that the server's must chain to
//
// The servers are host names (or addresses), reached over https on port 9443.
// An empty ArquivoCA trusts the system's CA certificates; a relative path is
// taken beside dolvero.ini.
struct ConfiguracaoServicoFP
{
    static const QString Secao;

    QString namespaceServico;
    QString servidorHomologacao;
    QString servidorProducao;
    QString arquivoCA;
    // Not in the file: the time allowed to connect, and for the whole call
    // (connection, request and answer), in milliseconds.
    int tempoLimiteConexaoMs = 30000;
    int tempoLimiteMs = 120000;

    // The section of that file; `pasta` is the folder relative paths start from.
    static ConfiguracaoServicoFP le(const IniFile &ini, const QString &pasta);
    // dolvero.ini of that folder (the program folder).
    static ConfiguracaoServicoFP daPasta(const QString &pasta);
};

} // namespace dolvero::farmaciapopular
