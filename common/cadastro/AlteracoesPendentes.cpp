/*
 * Settles a pending edit through one question and the two callbacks the caller supplies, so the
 * result of the save callback alone decides whether a Sim lets the form go on.
 */
#include "common/cadastro/AlteracoesPendentes.h"

#include "common/janelas/DialogHost.h"

namespace dolvero {

const QString SalvarAlteracoes = QStringLiteral("Deseja salvar as alterações ?");

bool resolveAlteracoes(bool pendente, const std::function<bool()> &grava, const std::function<void()> &cancela,
                       bool podeFicar, const QString &pergunta)
{
    if (!pendente)
        return true;
    std::vector<ModalResult> botoes{ModalResult::Yes, ModalResult::No};
    if (podeFicar)
        botoes.push_back(ModalResult::Cancel);
    const ModalResult resposta = DialogHost::message({MessageKind::Question, messageCaption(), pergunta, botoes});
    if (resposta == ModalResult::Yes)
        return grava();
    // Without podeFicar a closed box falls through to cancela, so the changes are dropped.
    if (podeFicar && resposta != ModalResult::No)
        return false; // Cancelar, or the box closed: the form stays
    cancela();
    return true;
}

} // namespace dolvero
