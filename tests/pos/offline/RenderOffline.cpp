// The picture of the idle sale screen of a checkout running offline on its
// local copy, for the README, rendered offscreen at 1024x768 from the real
// window over a test shop.
//
//     build/tests/pos/offline/render_offline docs

#include "pos/principal/FormulariosPDV.h"
#include "tests/pos/venda/CaixaDeTeste.h"
#include "tests/pos/venda/TelaParaRetrato.h"
#include "tests/support/Retrato.h"

#include <QApplication>

using namespace dolvero;

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);

    test::CaixaDeTeste caixa;
    // As the switch to the local copy leaves the data module.
    caixa.dm.ModoOffline = true;

    const auto respostas = test::senhaDoOperadorParaRetrato();
    pos::RegistraFormulariosPDV();
    pos::TPDV pdv(caixa.dm);
    test::mostraParaRetrato(pdv);
    return retrato.grava(pdv, QStringLiteral("tela-pdv-offline.png")) ? 0 : 1;
}
