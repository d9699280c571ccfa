#pragma once

#include "common/dinheiro/Money.h"
#include "common/farmaciapopular/QuantidadeFP.h"
#include "common/farmaciapopular/ServicoSolicitacaoWS.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace dolvero::pos {

// A medicine of the approved request, as PREAUTORIZACAOFP keeps it.
struct ItemSolicitacaoFP
{
    QString codigoProduto;
    farmaciapopular::QuantidadeFP quantidade; // units
    Money valorGoverno;
    Money valorPaciente;
};

// The pharmacy's account and the salesperson's, as the service asks them.
struct CredenciaisFP
{
    QString login;
    QString senha;
    QString usuarioVendedor;
    QString senhaVendedor;
};

// A confirmation's outcome: "OK" (or, for the delivery, the linked-receipt
// text) or "ERRO" with the lines of the refusal window.
struct ResultadoConfirmacaoFP
{
    QString resultado;
    QStringList recusa;
};

// The name of a product of the terminal's work rows, by its code.
using NomeProdutoFP = std::function<QString(const QString &codigo)>;

// confirmarAutorizacao of the request: "00A" and "42A" confirm; another
// status gives "ERRO" and the refusal's lines ("SOLICITAÇÃO NÃO
// AUTORIZADA", the service's text, then each medicine's code, name and
// status, paired by position with the answer's). A transport failure or
// fault raises ErroServicoFP.
ResultadoConfirmacaoFP Autorizacao(const farmaciapopular::ServicoSolicitacaoWS &servico, const CredenciaisFP &credenciais,
                                   const QString &cupom, const QString &autorizacao, const QString &solicitacao,
                                   const std::vector<ItemSolicitacaoFP> &itens, const NomeProdutoFP &nome);

// confirmarRecebimento of the medicines: "00R" gives the linked-receipt text
// with every "@" as a line break (CR LF); another code "ERRO" with the
// refusal's lines, the service's return message in place of its error text.
ResultadoConfirmacaoFP ConfirmaRecebimento(const farmaciapopular::ServicoSolicitacaoWS &servico,
                                           const CredenciaisFP &credenciais, const QString &cupom,
                                           const QString &autorizacao, const std::vector<ItemSolicitacaoFP> &itens,
                                           const NomeProdutoFP &nome);

} // namespace dolvero::pos
