#pragma once

// The client of the Farmácia Popular web service: its five operations over
// SOAP 1.1 and HTTPS, for both programs.
//
//     using namespace dolvero::farmaciapopular;
//     const ConfiguracaoServicoFP configuracao = ConfiguracaoServicoFP::daPasta(dolvero::programFolder());
//     const ServicoSolicitacaoWS servico = GetServicoSolicitacaoWS(false, false, QString(), configuracao);
//     EstornoDTO pedido;                      // raises ErroServicoFP(Configuracao) above when
//     pedido.nuAutorizacao = autorizacao;     // ServidorProducao or Namespace is missing
//     pedido.nuCnpj = cnpj;
//     MedicamentoDTO medicamento;
//     medicamento.coCodigoBarra = codigo;
//     medicamento.qtDevolvida = pacotes.multiplied(porEmbalagem, Rounding::HalfAwayFromZero);
//     pedido.arrMedicamentoDTO.push_back(medicamento);
//     UsuarioFarmaciaDTO usuario;
//     usuario.usuarioFarmacia = ...; usuario.senhaFarmacia = ...;
//     usuario.usuarioVendedor = ...; usuario.senhaVendedor = ...;
//     const ConfirmacaoEstornoDTO resposta = servico.executarEstorno(pedido, usuario);
//
// A call blocks until the whole answer arrived and was read, and then returns
// it whole; otherwise it raises ErroServicoFP (see its Tipo) and returns
// nothing. A request is sent once: the client never repeats it.

#include "common/farmaciapopular/ClassesDTO.h"
#include "common/farmaciapopular/ConfiguracaoServicoFP.h"
#include "common/farmaciapopular/ErroServicoFP.h"

#include <QString>

namespace dolvero::farmaciapopular {

class ServicoSolicitacaoWS
{
public:
    AutorizacaoDTO executarSolicitacao(const SolicitacaoDTO &in0, const UsuarioFarmaciaDTO &in1) const;
    ConfirmacaoAutorizacaoDTO confirmarAutorizacao(const ConfirmacaoDTO &in0, const UsuarioFarmaciaDTO &in1) const;
    ConfirmacaoRecebimentoDTO confirmarRecebimento(const RecebimentoDTO &in0, const UsuarioFarmaciaDTO &in1) const;
    RetornoPesquisaDTO pesquisarAutorizacoes(const PesquisaDTO &in0, const UsuarioFarmaciaDTO &in1) const;
    ConfirmacaoEstornoDTO executarEstorno(const EstornoDTO &in0, const UsuarioFarmaciaDTO &in1) const;

    // In URL form: the address. Empty in WSDL form.
    const QString &url() const { return url_; }
    // In WSDL form: the WSDL's address (ending in "?wsdl"), the service and the
    // port; empty in URL form.
    const QString &wsdlLocation() const { return wsdlLocation_; }
    const QString &service() const { return service_; }
    const QString &port() const { return port_; }
    // Where the calls are posted: the URL, or the WSDL's address without its
    // "?wsdl" (the service's description is not fetched).
    const QString &endereco() const { return endereco_; }

    const ConfiguracaoServicoFP &configuracao() const { return configuracao_; }

private:
    friend ServicoSolicitacaoWS GetServicoSolicitacaoWS(bool, bool, const QString &, const ConfiguracaoServicoFP &);
    ServicoSolicitacaoWS() = default;

    template <class Resposta, class Entrada>
    Resposta chama(const QString &operacao, const Entrada &in0, const UsuarioFarmaciaDTO &in1) const;

    QString url_;
    QString wsdlLocation_;
    QString service_;
    QString port_;
    QString endereco_;
    ConfiguracaoServicoFP configuracao_;
};

// The client of the test endpoint (teste) or of the production one, at
// https://<server>:9443 and the path of the service, or at the address given
// (not empty: used as it is, and it must be an https address). With useWSDL
// the address is recorded as the WSDL's location ("?wsdl"), with service
// "ServicoSolicitacaoWSService" and port "ServicoSolicitacaoWS"; otherwise as
// the URL. Nothing goes over the network here. Raises
// ErroServicoFP::Tipo::Configuracao, with the missing key, when the namespace
// or the chosen server is not configured or the address is not https.
ServicoSolicitacaoWS GetServicoSolicitacaoWS(bool teste, bool useWSDL, const QString &endereco,
                                             const ConfiguracaoServicoFP &configuracao);

} // namespace dolvero::farmaciapopular
