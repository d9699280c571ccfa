/*
 * Sends SOAP 1.1 and 1.2 requests through postaHttps. The two public functions differ only in the
 * headers they build; the shared helper passes on the CA file and the time limits and turns an
 * ErroRede into an ErroServicoFP with the same reason.
 */
#include "common/farmaciapopular/TransporteHttps.h"

#include "common/farmaciapopular/ConfiguracaoServicoFP.h"
#include "common/farmaciapopular/ErroServicoFP.h"
#include "common/rede/ErroRede.h"

namespace dolvero::farmaciapopular {

namespace {

RespostaHttp postaSoapComCabecalhos(const QString &endereco, const QByteArray &pedido, const QList<QByteArray> &cabecalhos,
                                    const ConfiguracaoServicoFP &configuracao)
{
    OpcoesHttps opcoes;
    opcoes.tls.arquivoCA = configuracao.arquivoCA;
    opcoes.tempos.conexaoMs = configuracao.tempoLimiteConexaoMs;
    opcoes.tempos.totalMs = configuracao.tempoLimiteMs;
    try {
        return postaHttps(endereco, pedido, cabecalhos, opcoes);
    } catch (const ErroRede &erro) {
        // Only Comunicacao becomes Transporte. Any other kind of network error ends up as
        // Configuracao, including a kind added to ErroRede later, unless it is mapped here.
        throw ErroServicoFP(erro.tipo() == ErroRede::Tipo::Comunicacao ? ErroServicoFP::Tipo::Transporte
                                                                       : ErroServicoFP::Tipo::Configuracao,
                            erro.motivo());
    }
}

} // namespace

RespostaHttp postaSoap(const QString &endereco, const QByteArray &pedido, const ConfiguracaoServicoFP &configuracao)
{
    // SOAP 1.1 over HTTP requires the SOAPAction header, so it is sent even with an empty quoted
    // value.
    return postaSoapComCabecalhos(endereco, pedido, {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"\""},
                                  configuracao);
}

RespostaHttp postaSoap12(const QString &endereco, const QByteArray &pedido, const QString &acao,
                         const ConfiguracaoServicoFP &configuracao)
{
    return postaSoapComCabecalhos(
        endereco, pedido,
        {"Content-Type: application/soap+xml; charset=utf-8; action=\"" + acao.toUtf8() + '"'}, configuracao);
}

} // namespace dolvero::farmaciapopular
