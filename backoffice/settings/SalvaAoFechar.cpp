/*
 * Settles pending edits before a form closes: after a yes the result of grava decides, while
 * dropping the edits always allows the close.
 */
#include "backoffice/settings/SalvaAoFechar.h"

#include "common/ui/DialogHost.h"

namespace dolvero::retaguarda {

const QString SalvarAlteracoes = QStringLiteral("Deseja salvar as alterações ?");

bool salvaAoFechar(bool pendente, const std::function<bool()> &grava, const std::function<void()> &cancela)
{
    if (!pendente)
        return true;
    if (askYesNo(SalvarAlteracoes))
        return grava();
    cancela();
    return true;
}

} // namespace dolvero::retaguarda
