// The sale screen shown for a picture of the README: the open till session
// confirmed with the test operator's password, the window at 1024x768 and
// active, so that the entry field shows its focus.
#pragma once

#include "common/janelas/DialogHost.h"
#include "pos/dialogos/TSenhaGerente.h"
#include "pos/venda/TPDV.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

namespace dolvero::test {

// Boxes take their first button; the password prompt gets the operator's password.
inline DialogHost::ScopedAnswers senhaDoOperadorParaRetrato()
{
    return DialogHost::ScopedAnswers([](const MessageRequest &pedido) { return pedido.buttons.front(); },
                                     [](QDialog &form) {
                                         if (auto *senha = qobject_cast<pos::TSenhaGerente *>(&form)) {
                                             QTest::keyClicks(senha->Edit1, QStringLiteral("op99"));
                                             QTest::keyClick(senha->Edit1, Qt::Key_Return);
                                         }
                                     });
}

inline void mostraParaRetrato(pos::TPDV &pdv)
{
    pdv.show();
    QCoreApplication::processEvents();
    pdv.setWindowState(Qt::WindowNoState);
    pdv.resize(1024, 768);
    pdv.activateWindow();
    if (!QTest::qWaitForWindowActive(&pdv))
        std::fprintf(stderr, "the window did not become active: the entry field shows no focus\n");
}

} // namespace dolvero::test
