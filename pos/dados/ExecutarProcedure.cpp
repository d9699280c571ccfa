/*
 * Runs a command or opens or refreshes a dataset; on any exception it rolls back, waits a random
 * time and answers false, leaving another try to the caller.
 */
#include "pos/dados/TDatacliente.h"

#include "common/consulta/Consulta.h"
#include "common/processo/Wait.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace dolvero::pos {

bool TDatacliente::ExecutarProcedure(Consulta &comando)
{
    try {
        if (!comando.ehSelecao())
            comando.executa();
        else if (comando.aberta())
            comando.atualiza();
        else
            comando.abre();
        return true;
    } catch (...) {
        QCoreApplication::processEvents();
        // The failure may have ended the transaction already, so only an active one is rolled
        // back.
        if (comando.transacao().ativa())
            comando.transacao().desfaz();
        QCoreApplication::processEvents();
        // Two terminals that collided do not try again at the same moment.
        Wait::sleep(int(QRandomGenerator::global()->bounded(5000)));
        QCoreApplication::processEvents();
        return false;
    }
}

} // namespace dolvero::pos
