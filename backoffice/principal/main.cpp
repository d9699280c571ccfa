#include "backoffice/principal/InicializaOrtiven.h"
#include "backoffice/principal/TF_Menu.h"
#include "common/janelas/DolveroApplication.h"

#include <QObject>

int main(int argc, char **argv)
{
    // From here on SIGTERM and SIGINT end the program (DolveroApplication):
    // every event loop returns, forms open at the time end cancelled, and
    // main() returns through the destruction of `inicio`, which deletes the
    // main window and closes the database.
    dolvero::DolveroApplication app(argc, argv);
    dolvero::retaguarda::InicializaOrtiven inicio;
    if (inicio.run() == dolvero::retaguarda::InicializaOrtiven::Resultado::Encerrado)
        return 0;
    // The program ends when the main window closes (by its menu, its close
    // box, or the login dialog cancelled).
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(inicio.menu(), &QObject::destroyed, &app, &QCoreApplication::quit);
    // Returns at once when a signal came during the start-up.
    return app.exec();
}
