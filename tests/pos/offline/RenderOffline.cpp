// The picture of the idle sale screen of a checkout running offline on its
// local copy, for the README, rendered offscreen at 1024x768 from the real
// window over a test shop.
//
//     build/tests/pos/offline/render_offline docs

#include "common/janelas/DialogHost.h"
#include "pos/dialogos/TSenhaGerente.h"
#include "pos/venda/TPDV.h"
#include "tests/pos/venda/CaixaDeTeste.h"
#include "tests/support/Retrato.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

using namespace dolvero;

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);

    test::CaixaDeTeste caixa;
    // As the switch to the local copy leaves the data module.
    caixa.dm.ModoOffline = true;

    DialogHost::ScopedAnswers respostas([](const MessageRequest &pedido) { return pedido.buttons.front(); },
                                        [](QDialog &form) {
                                            if (auto *senha = qobject_cast<pos::TSenhaGerente *>(&form)) {
                                                QTest::keyClicks(senha->Edit1, QStringLiteral("op99"));
                                                QTest::keyClick(senha->Edit1, Qt::Key_Return);
                                            }
                                        });
    pos::TPDV pdv(caixa.dm);
    pdv.show();
    QCoreApplication::processEvents();
    pdv.setWindowState(Qt::WindowNoState);
    pdv.resize(1024, 768);
    pdv.activateWindow();
    if (!QTest::qWaitForWindowActive(&pdv))
        std::fprintf(stderr, "the window did not become active\n");
    return retrato.grava(pdv, QStringLiteral("tela-pdv-offline.png")) ? 0 : 1;
}
