// A picture of the back office's main window for the README: the window over
// a test shop, logged in as the administrator, with the "Cadastro" menu
// open, rendered offscreen at 1024x768 from the real window.
//
//     build/tests/backoffice/principal/render_main_window docs

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/principal/TF_Menu.h"
#include "common/janelas/DialogHost.h"
#include "tests/support/DadosDaEmpresa.h"
#include "tests/support/Retrato.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

using namespace dolvero;

int main(int argc, char **argv)
{
    test::Retrato retrato(argc, argv);

    test::ShopDatabase db;
    test::completaDadosDaEmpresa(db);
    test::ScratchDir pasta;
    retaguarda::TDatacliente dm(pasta.path());
    db.connect(dm);
    dm.iniciaSessao(UsuarioSessao{1, QStringLiteral("ADMINISTRADOR"), {}});

    DialogHost::ScopedAnswers respostas([](const MessageRequest &pedido) { return pedido.buttons.front(); });
    retaguarda::TF_Menu menu(dm);
    menu.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    menu.setWindowState(Qt::WindowNoState);
    menu.resize(1024, 768);
    QCoreApplication::processEvents();

    QImage imagem = menu.grab().toImage();
    // The open menu is a window of its own: drawn over the picture where it
    // drops down.
    const QRect item = menu.menuBar()->actionGeometry(menu.Cadastro1->menuAction());
    menu.Cadastro1->popup(menu.menuBar()->mapToGlobal(item.bottomLeft()));
    QCoreApplication::processEvents();
    QPainter pintor(&imagem);
    pintor.drawPixmap(menu.menuBar()->mapTo(&menu, item.bottomLeft()), menu.Cadastro1->grab());
    pintor.end();
    menu.Cadastro1->hide();

    return retrato.grava(imagem, QStringLiteral("ortiven-menu.png")) ? 0 : 1;
}
