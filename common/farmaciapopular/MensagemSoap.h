#pragma once

#include "common/farmaciapopular/ClassesDTO.h"

#include <QByteArray>
#include <QString>

// The SOAP 1.1 messages of the Farmácia Popular web service, in
// remote-procedure-call style with SOAP encoding, UTF-8.
//
// A request is the operation's element in the service's namespace with two
// parts, "in0" (the operation's class) and "in1" (the credentials), each
// element carrying its xsi:type and the class's elements in their order; a
// list is a SOAP array of "item" elements.
//
// An answer is read whole or not at all: the envelope, the
// "<operation>Response" element in the service's namespace with its one
// result, and every element of the result (in any order, each once; one left
// out, or nil, reads as empty or zero), references to SOAP-encoded multiRef
// elements (each read exactly once), the array counts, the declared types and
// encoding. Anything else, and any text that is not a value of its type,
// refuses the answer with the reason and the place; a SOAP fault raises with
// its fault string. Both throw ErroServicoFP.
namespace dolvero::farmaciapopular::soap {

// The operation's request (in0 is SolicitacaoDTO, ConfirmacaoDTO,
// RecebimentoDTO, PesquisaDTO or EstornoDTO). A text that XML cannot carry (a
// control character) raises ErroServicoFP::Tipo::Pedido.
template <class Entrada>
QByteArray escrevePedido(const QString &namespaceServico, const QString &operacao, const Entrada &in0,
                         const UsuarioFarmaciaDTO &in1);

// The operation's answer (AutorizacaoDTO, ConfirmacaoAutorizacaoDTO,
// ConfirmacaoRecebimentoDTO, RetornoPesquisaDTO or ConfirmacaoEstornoDTO).
// Raises ErroServicoFP::Tipo::FalhaSoap for a fault and
// ErroServicoFP::Tipo::RespostaInvalida for anything that is not a complete answer.
template <class Resposta>
Resposta leResposta(const QByteArray &corpo, const QString &namespaceServico, const QString &operacao);

} // namespace dolvero::farmaciapopular::soap
