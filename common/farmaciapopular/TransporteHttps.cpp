#include "common/farmaciapopular/TransporteHttps.h"

#include "common/farmaciapopular/ConfiguracaoServicoFP.h"
#include "common/farmaciapopular/ErroServicoFP.h"
#include "common/rede/ErroRede.h"

namespace dolvero::farmaciapopular {

RespostaHttp postaSoap(const QString &endereco, const QByteArray &pedido, const ConfiguracaoServicoFP &configuracao)
{
    OpcoesHttps opcoes;
    opcoes.tls.arquivoCA = configuracao.arquivoCA;
    opcoes.tempos.conexaoMs = configuracao.tempoLimiteConexaoMs;
    opcoes.tempos.totalMs = configuracao.tempoLimiteMs;
    try {
        return postaHttps(endereco, pedido, {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"\""}, opcoes);
    } catch (const ErroRede &erro) {
        throw ErroServicoFP(erro.tipo() == ErroRede::Tipo::Comunicacao ? ErroServicoFP::Tipo::Transporte
                                                                       : ErroServicoFP::Tipo::Configuracao,
                            erro.motivo());
    }
}

} // namespace dolvero::farmaciapopular
