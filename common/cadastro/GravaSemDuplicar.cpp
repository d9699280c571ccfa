/*
 * Saves a row and turns a repeated-key refusal into a notice and a false result; other exceptions
 * are rethrown after the cancel.
 */
#include "common/cadastro/GravaSemDuplicar.h"

#include "common/consulta/Consulta.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

namespace dolvero {

bool gravaSemDuplicar(Consulta &consulta, const QString &mensagem)
{
    try {
        // A false from grava() itself passes through without a notice.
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
