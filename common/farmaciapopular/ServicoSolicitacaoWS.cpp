/*
 * Builds a client for the Farmácia Popular service and runs its five operations.
 * GetServicoSolicitacaoWS settles and checks the address before any call, so a wrong configuration
 * shows up without network traffic; the operations then only read the client it returns. Each
 * operation passes its name and answer type to chama, which writes the SOAP request, posts it and
 * reads the answer. An HTTP status that brings no answer and no fault becomes an ErroServicoFP of
 * type Transporte.
 */
#include "common/farmaciapopular/ServicoSolicitacaoWS.h"

#include "common/farmaciapopular/MensagemSoap.h"
#include "common/farmaciapopular/TransporteHttps.h"

#include <QUrl>

namespace dolvero::farmaciapopular {

namespace {

constexpr int Porta = 9443;
const QString CaminhoHomologacao = QStringLiteral("/farmaciahomologa/services/ServicoSolicitacaoWS");
const QString CaminhoProducao = QStringLiteral("/farmaciapopular/services/ServicoSolicitacaoWS");
const QString SufixoWsdl = QStringLiteral("?wsdl");

[[noreturn]] void naoConfigurado(const QString &motivo)
{
    throw ErroServicoFP(ErroServicoFP::Tipo::Configuracao, motivo);
}

QString chave(const char *nome)
{
    return QStringLiteral("chave %1 da seção [%2] de dolvero.ini").arg(QLatin1String(nome), ConfiguracaoServicoFP::Secao);
}

} // namespace

ServicoSolicitacaoWS GetServicoSolicitacaoWS(bool teste, bool useWSDL, const QString &endereco,
                                             const ConfiguracaoServicoFP &configuracao)
{
    if (configuracao.namespaceServico.trimmed().isEmpty())
        naoConfigurado(QStringLiteral("falta o namespace do serviço (%1)").arg(chave("Namespace")));
    QString escolhido = endereco;
    // A given address wins over the configured servers: teste then has no effect and the server
    // key may be missing, though the namespace is still required.
    if (escolhido.isEmpty()) {
        const QString servidor = (teste ? configuracao.servidorHomologacao : configuracao.servidorProducao).trimmed();
        const char *nomeChave = teste ? "ServidorHomologacao" : "ServidorProducao";
        if (servidor.isEmpty())
            naoConfigurado(QStringLiteral("falta o servidor de %1 (%2)")
                               .arg(teste ? QStringLiteral("homologação") : QStringLiteral("produção"), chave(nomeChave)));
        QUrl url;
        url.setScheme(QStringLiteral("https"));
        // Only a bare name is a host: a value such as "servidor/caminho" is not accepted in strict
        // mode and ends in the refusal below, which names the key.
        url.setHost(servidor, QUrl::StrictMode);
        url.setPort(Porta);
        url.setPath(teste ? CaminhoHomologacao : CaminhoProducao);
        if (!url.isValid() || url.host().isEmpty())
            naoConfigurado(QStringLiteral("o servidor \"%1\" não é um nome de servidor (%2)").arg(servidor, chave(nomeChave)));
        escolhido = url.toString(QUrl::FullyEncoded) + (useWSDL ? SufixoWsdl : QString());
    }
    // The composed address and a given one both pass this test, so a given plain http address is
    // refused here and not at the first call.
    const QUrl url(escolhido, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        naoConfigurado(QStringLiteral("o endereço \"%1\" não é um endereço https").arg(escolhido));

    ServicoSolicitacaoWS servico;
    servico.configuracao_ = configuracao;
    if (useWSDL) {
        servico.wsdlLocation_ = escolhido;
        servico.service_ = QStringLiteral("ServicoSolicitacaoWSService");
        servico.port_ = QStringLiteral("ServicoSolicitacaoWS");
        // Calls go to the service itself, so ".../ServicoSolicitacaoWS?wsdl" is posted to
        // ".../ServicoSolicitacaoWS". Ignoring case also covers a given "?WSDL"; an address
        // without the suffix is kept whole.
        servico.endereco_ = escolhido.endsWith(SufixoWsdl, Qt::CaseInsensitive) ? escolhido.chopped(SufixoWsdl.size())
                                                                                : escolhido;
    } else {
        servico.url_ = escolhido;
        servico.endereco_ = escolhido;
    }
    return servico;
}

// The template can stay out of the header because its callers are the operations below, which
// instantiate it. The operation's name serves twice: as the request's element and as the answer
// expected back.
template <class Resposta, class Entrada>
Resposta ServicoSolicitacaoWS::chama(const QString &operacao, const Entrada &in0, const UsuarioFarmaciaDTO &in1) const
{
    const QByteArray pedido = soap::escrevePedido(configuracao_.namespaceServico, operacao, in0, in1);
    const RespostaHttp resposta = postaSoap(endereco_, pedido, configuracao_);
    if (resposta.status == 200)
        return soap::leResposta<Resposta>(resposta.corpo, configuracao_.namespaceServico, operacao);
    if (resposta.status == 500) {
        // A fault comes with 500; anything else with it is the server's own failure.
        try {
            // The result is dropped, as the call is made for its exception: a fault goes on to the
            // caller with its fault string, while an unreadable body, or one that reads as an
            // answer, falls through to the HTTP error below.
            soap::leResposta<Resposta>(resposta.corpo, configuracao_.namespaceServico, operacao);
        } catch (const ErroServicoFP &erro) {
            if (erro.tipo() == ErroServicoFP::Tipo::FalhaSoap)
                throw;
        }
    }
    throw ErroServicoFP(ErroServicoFP::Tipo::Transporte,
                        QStringLiteral("o servidor respondeu com o código HTTP %1 (%2)").arg(resposta.status).arg(endereco_));
}

AutorizacaoDTO ServicoSolicitacaoWS::executarSolicitacao(const SolicitacaoDTO &in0, const UsuarioFarmaciaDTO &in1) const
{
    return chama<AutorizacaoDTO>(QStringLiteral("executarSolicitacao"), in0, in1);
}

ConfirmacaoAutorizacaoDTO ServicoSolicitacaoWS::confirmarAutorizacao(const ConfirmacaoDTO &in0,
                                                                     const UsuarioFarmaciaDTO &in1) const
{
    return chama<ConfirmacaoAutorizacaoDTO>(QStringLiteral("confirmarAutorizacao"), in0, in1);
}

ConfirmacaoRecebimentoDTO ServicoSolicitacaoWS::confirmarRecebimento(const RecebimentoDTO &in0,
                                                                     const UsuarioFarmaciaDTO &in1) const
{
    return chama<ConfirmacaoRecebimentoDTO>(QStringLiteral("confirmarRecebimento"), in0, in1);
}

RetornoPesquisaDTO ServicoSolicitacaoWS::pesquisarAutorizacoes(const PesquisaDTO &in0, const UsuarioFarmaciaDTO &in1) const
{
    return chama<RetornoPesquisaDTO>(QStringLiteral("pesquisarAutorizacoes"), in0, in1);
}

ConfirmacaoEstornoDTO ServicoSolicitacaoWS::executarEstorno(const EstornoDTO &in0, const UsuarioFarmaciaDTO &in1) const
{
    return chama<ConfirmacaoEstornoDTO>(QStringLiteral("executarEstorno"), in0, in1);
}

} // namespace dolvero::farmaciapopular
