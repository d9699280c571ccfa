#pragma once

#include <QString>

#include <functional>

namespace dolvero::retaguarda {

// "Deseja salvar as alterações ?"
extern const QString SalvarAlteracoes;

// What a settings form does when it closes with pending changes: asks
// SalvarAlteracoes; Sim runs `grava` (its checks and the post) and Não runs
// `cancela`. True when the form may close: nothing was pending, the changes
// were saved, or they were dropped. A save refused by its checks keeps the
// form open with the changes in place, so that no edit stays unsaved in the
// shared row after the form has gone.
bool salvaAoFechar(bool pendente, const std::function<bool()> &grava, const std::function<void()> &cancela);

} // namespace dolvero::retaguarda
