#include "common/cadastro/GravaSemDuplicar.h"

#include "common/dataset/Consulta.h"
#include "common/ui/DialogHost.h"
#include "common/ui/HandlerGuard.h"

namespace dolvero {

bool gravaSemDuplicar(Consulta &consulta, const QString &mensagem)
{
    try {
        return consulta.grava();
    } catch (const std::exception &erro) {
        consulta.cancela();
        if (!exceptionText(erro).toUpper().contains(QStringLiteral("UNIQUE KEY")))
            throw;
    }
    showNotice(mensagem);
    return false;
}

} // namespace dolvero
