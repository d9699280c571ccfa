/*
 * Sends the two confirmations of an approved request, the authorisation's and the delivery's, and
 * turns each answer into a result text or the lines of a refusal. Both functions build the
 * service's user from the same credentials, compare one return code and share the refusal layout.
 * They keep no state between calls and catch nothing, so an error raised by the service reaches
 * the caller.
 */
#include "pos/farmaciapopular/ConfirmacoesFP.h"

#include <algorithm>

namespace dolvero::pos {

using namespace farmaciapopular;

namespace {

UsuarioFarmaciaDTO usuarioDaConfirmacao(const CredenciaisFP &c)
{
    UsuarioFarmaciaDTO u;
    u.usuarioFarmacia = c.login;
    u.senhaFarmacia = c.senha;
    u.usuarioVendedor = c.usuarioVendedor;
    u.senhaVendedor = c.senhaVendedor;
    return u;
}

// Four heading lines, then three for each medicine: two medicines give ten lines. The request's
// items merely limit the count; code and status come from the answer.
QStringList recusaDaConfirmacao(const QString &mensagem, const std::vector<ItemSolicitacaoFP> &itens,
                                const ArrayOfMedicamentoDTO &resposta, const NomeProdutoFP &nome)
{
    QStringList linhas{QStringLiteral("SOLICITAÇÃO NÃO AUTORIZADA"), QString(), mensagem, QString()};
    // The answer may list fewer or more medicines than were sent, so the shorter length keeps the
    // index within both lists.
    const std::size_t pares = std::min(itens.size(), resposta.size());
    for (std::size_t i = 0; i < pares; ++i) {
        const MedicamentoDTO &m = resposta[i];
        // An empty std::function would throw when called; without one the name is left blank.
        linhas << m.coCodigoBarra + QStringLiteral(" - ") + (nome ? nome(m.coCodigoBarra) : QString())
               << m.inAutorizacaoMedicamento << QString();
    }
    return linhas;
}

} // namespace

// The items and the name lookup are not sent; they serve the refusal's lines alone.
ResultadoConfirmacaoFP Autorizacao(const ServicoSolicitacaoWS &servico, const CredenciaisFP &credenciais,
                                   const QString &cupom, const QString &autorizacao, const QString &solicitacao,
                                   const std::vector<ItemSolicitacaoFP> &itens, const NomeProdutoFP &nome)
{
    ConfirmacaoDTO confirmacao;
    confirmacao.coSolicitacaoFarmacia = solicitacao;
    confirmacao.nuAutorizacao = autorizacao;
    confirmacao.nuCupomFiscal = cupom;
    const ConfirmacaoAutorizacaoDTO resposta = servico.confirmarAutorizacao(confirmacao, usuarioDaConfirmacao(credenciais));
    if (resposta.inAutorizacaoSolicitacao == QLatin1String("00A")
        || resposta.inAutorizacaoSolicitacao == QLatin1String("42A"))
        return {QStringLiteral("OK"), {}};
    return {QStringLiteral("ERRO"), recusaDaConfirmacao(resposta.descMensagemErro, itens, resposta.arrMedicamentoDTO, nome)};
}

ResultadoConfirmacaoFP ConfirmaRecebimento(const ServicoSolicitacaoWS &servico, const CredenciaisFP &credenciais,
                                           const QString &cupom, const QString &autorizacao,
                                           const std::vector<ItemSolicitacaoFP> &itens, const NomeProdutoFP &nome)
{
    RecebimentoDTO recebimento;
    recebimento.nuAutorizacao = autorizacao;
    recebimento.nuCupomFiscal = cupom;
    // Pushed in the order of the items, which the refusal relies on when it limits the answer by
    // their count.
    for (const ItemSolicitacaoFP &item : itens) {
        MedicamentoDTO m;
        m.coCodigoBarra = item.codigoProduto;
        m.qtAutorizada = item.quantidade;
        m.vlPrecoSubsidiadoMS = item.valorGoverno;
        m.vlPrecoSubsidiadoPaciente = item.valorPaciente;
        recebimento.arrMedicamentoDTO.push_back(m);
    }
    const ConfirmacaoRecebimentoDTO resposta = servico.confirmarRecebimento(recebimento, usuarioDaConfirmacao(credenciais));
    if (resposta.codigoRetorno != QLatin1String("00R"))
        return {QStringLiteral("ERRO"), recusaDaConfirmacao(resposta.mensagemRetorno, itens, resposta.arrMedicamentoDTO, nome)};
    // Success returns the receipt text itself and not "OK", so callers must recognise failure by
    // "ERRO". A text "A@B" comes back as A and B on two lines.
    QString cupomVinculado = resposta.cupomVinculado;
    cupomVinculado.replace(QLatin1Char('@'), QStringLiteral("\r\n"));
    return {cupomVinculado, {}};
}

} // namespace dolvero::pos
