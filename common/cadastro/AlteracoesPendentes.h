#pragma once

#include <QString>

#include <functional>

namespace dolvero {

// "Deseja salvar as alterações ?"
extern const QString SalvarAlteracoes;

// What a form does before leaving a row with pending changes (closing,
// moving to another row, a new search): asks SalvarAlteracoes; Sim runs
// `grava` (its checks and the post) and Não runs `cancela`. With
// `podeFicar` the question also offers Cancelar, which keeps the form where
// it is. True when the form may go on: nothing was pending, the changes were
// saved, or they were dropped. A save refused by its checks keeps the form
// where it is with the changes in place, so no edit is left unsaved in a
// shared row after the form has gone. A form that keeps several things asks
// its own `pergunta` for each.
bool resolveAlteracoes(bool pendente, const std::function<bool()> &grava, const std::function<void()> &cancela,
                       bool podeFicar = false, const QString &pergunta = SalvarAlteracoes);

} // namespace dolvero
