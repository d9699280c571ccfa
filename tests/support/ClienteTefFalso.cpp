/*
 * Plays a TEF manager for the tests without any device: each request is logged in `chamadas`, then
 * CRT, CHQ and ADM go through atende(), which plays the scripted steps and takes the scripted
 * answer. The steps call the raising helpers, which hand the event to the handler the tested code
 * installed and return what it left in the output arguments. Approved payments gather in
 * `pendentes` until CancelarTransacoesPendentes or confirmaTransacoes empties it.
 */
#include "tests/support/ClienteTefFalso.h"

#include "common/janelas/DialogHost.h"

namespace dolvero::test {

ClienteTefFalso::Resposta ClienteTefFalso::atende()
{
    tipos.push_back(tipo_);
    ocupadoAgora = true;
    std::vector<std::function<void()>> passos;
    // The script is taken out before it runs, so a step may fill `roteiro` for the following
    // transaction, and a step that starts a transaction itself does not play these steps again.
    passos.swap(roteiro);
    for (const auto &passo : passos)
        passo();
    ocupadoAgora = false;
    // The answer is taken only after the steps have run, so a step can still queue the answer to
    // its own transaction.
    Resposta resposta;
    if (!respostas.empty()) {
        resposta = respostas.front();
        respostas.pop_front();
    }
    return resposta;
}

bool ClienteTefFalso::transacao(Money pedido)
{
    const Resposta resposta = atende();
    // A refusal changes neither the current response, nor the pending ones, nor the NSU counter.
    if (!resposta.aprova)
        return false;
    atual_.valor = resposta.valor.value_or(pedido);
    atual_.rede = resposta.rede;
    // The counter moves only when the script gives no NSU: after an answer with its own NSU, the
    // next generated one is still "000001" if none was generated before.
    atual_.nsu = resposta.nsu.isEmpty() ? QStringLiteral("%1").arg(proximoNsu_++, 6, 10, QLatin1Char('0'))
                                        : resposta.nsu;
    pendentes.push_back(atual_);
    return true;
}

bool ClienteTefFalso::CRT(Money valor, const QString &formaPagamento, const QString &documentoVinculado, int moeda)
{
    chamadas << QStringLiteral("CRT %1|%2|%3|%4").arg(valor.format(2), formaPagamento, documentoVinculado).arg(moeda);
    return transacao(valor);
}

bool ClienteTefFalso::CHQ(Money valor, const QString &formaPagamento, const QString &documentoVinculado,
                          const pos::ConsultaChequeTef &c)
{
    chamadas << QStringList{QStringLiteral("CHQ ") + valor.format(2), formaPagamento, documentoVinculado, c.cmc7,
                            c.tipoPessoa, c.documento, c.data.toString(QStringLiteral("dd/MM/yyyy")), c.banco,
                            c.agencia, c.agenciaDC, c.conta, c.contaDC, c.cheque, c.chequeDC, c.compensacao}
                    .join(QLatin1Char('|'));
    return transacao(valor);
}

// Uses up one scripted answer like a payment, but only its approval counts: nothing becomes
// current or pending.
bool ClienteTefFalso::ADM(int tipo)
{
    chamadas << QStringLiteral("ADM %1").arg(tipo);
    return atende().aprova;
}

void ClienteTefFalso::setMultiplosCartoes(bool multiplos)
{
    chamadas << QStringLiteral("MultiplosCartoes %1").arg(multiplos ? 1 : 0);
    multiplos_ = multiplos;
}

void ClienteTefFalso::CancelarTransacoesPendentes()
{
    chamadas << QStringLiteral("Cancelar %1").arg(pendentes.size());
    // The handlers get a copy, since one of them may change `pendentes` while the loop runs. The
    // list is emptied between the two events: the first still finds the responses pending, the
    // second finds none.
    const std::vector<pos::RespostaTef> canceladas = pendentes;
    for (const pos::RespostaTef &pendente : canceladas)
        if (OnAntesCancelarTransacao)
            OnAntesCancelarTransacao(pendente);
    pendentes.clear();
    if (OnDepoisCancelarTransacoes)
        OnDepoisCancelarTransacoes(canceladas);
}

void ClienteTefFalso::desbloqueiaMouseTeclado()
{
    chamadas << QStringLiteral("Desbloqueia");
    bloqueados = false;
}

void ClienteTefFalso::RestauraFocoAplicacao()
{
    chamadas << QStringLiteral("RestauraFoco");
    // The handler needs a variable to answer in, but its answer is not used here.
    bool tratado = false;
    if (OnRestauraFocoAplicacao)
        OnRestauraFocoAplicacao(tratado);
}

bool ClienteTefFalso::aguardaResp(const QString &arquivo, int segundos)
{
    bool interromper = false;
    if (OnAguardaResp)
        OnAguardaResp(arquivo, segundos, interromper);
    return interromper;
}

int ClienteTefFalso::exibeMsg(int operacao, const QString &mensagem)
{
    int resultado = int(ModalResult::None);
    if (OnExibeMsg)
        OnExibeMsg(operacao, mensagem, resultado);
    return resultado;
}

int ClienteTefFalso::comandaECF(int operacao)
{
    // Stays -1 when there is no handler or it leaves the value alone, so a test can tell that no
    // answer was given. The other printer helpers do the same.
    int retorno = -1;
    if (OnComandaECF)
        OnComandaECF(operacao, QString(), retorno);
    return retorno;
}

int ClienteTefFalso::comandaECFPagamento(const QString &indice, Money valor)
{
    int retorno = -1;
    if (OnComandaECFPagamento)
        OnComandaECFPagamento(indice, valor, retorno);
    return retorno;
}

int ClienteTefFalso::comandaECFAbreVinculado(const QString &coo, const QString &indice, Money valor)
{
    int retorno = -1;
    if (OnComandaECFAbreVinculado)
        OnComandaECFAbreVinculado(coo, indice, valor, retorno);
    return retorno;
}

int ClienteTefFalso::comandaECFImprimeVia(int relatorio, int via, const QStringList &imagem)
{
    int retorno = -1;
    if (OnComandaECFImprimeVia)
        OnComandaECFImprimeVia(relatorio, via, imagem, retorno);
    return retorno;
}

QString ClienteTefFalso::infoECF(int informacao)
{
    QString resposta;
    if (OnInfoECF)
        OnInfoECF(informacao, resposta);
    return resposta;
}

std::pair<int, bool> ClienteTefFalso::exibeMenu(const QString &titulo, const QStringList &opcoes)
{
    int item = -1;
    bool voltar = false;
    if (OnCliSiTefExibeMenu)
        OnCliSiTefExibeMenu(titulo, opcoes, item, voltar);
    return {item, voltar};
}

ClienteTefFalso::Campo ClienteTefFalso::obtemCampo(const QString &titulo, int minimo, int maximo, int tipoCampo,
                                                   int operacao, const QString &respostaAntes)
{
    Campo campo;
    // The handler edits this text in place, so an untouched field comes back with the text it had
    // before.
    campo.resposta = respostaAntes;
    if (OnCliSiTefObtemCampo)
        OnCliSiTefObtemCampo(titulo, minimo, maximo, tipoCampo, operacao, campo.resposta, campo.digitado,
                             campo.voltar);
    return campo;
}

bool ClienteTefFalso::limpaTeclado()
{
    bool tratado = false;
    if (OnLimpaTeclado)
        OnLimpaTeclado(tratado);
    return tratado;
}

bool ClienteTefFalso::bloqueiaMouseTeclado(bool bloqueia)
{
    // Starts as true, unlike in limpaTeclado: with no handler the request counts as handled.
    // `bloqueados` is not touched; the test sets it.
    bool tratado = true;
    if (OnBloqueiaMouseTeclado)
        OnBloqueiaMouseTeclado(bloqueia, tratado);
    return tratado;
}

void ClienteTefFalso::confirmaTransacoes()
{
    chamadas << QStringLiteral("Confirmar %1").arg(pendentes.size());
    const std::vector<pos::RespostaTef> confirmadas = pendentes;
    // Emptied before the event, so that a handler asking for the pending responses finds none.
    pendentes.clear();
    if (OnDepoisConfirmarTransacoes)
        OnDepoisConfirmarTransacoes(confirmadas);
}

} // namespace dolvero::test
