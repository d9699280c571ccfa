#include "common/janelas/DolveroApplication.h"
#include "pos/principal/InicializaPDV.h"
#include "pos/venda/TPDV.h"

#include <QObject>

int main(int argc, char **argv)
{
    // From here on SIGTERM and SIGINT end the program (DolveroApplication):
    // every event loop returns, forms open at the time end cancelled, and
    // main() returns through the destruction of `inicio`, which deletes the
    // sale screen and closes the database. The open sale (the terminal's
    // work rows, the blackboard keys) stays for the next start.
    dolvero::DolveroApplication app(argc, argv);
    dolvero::pos::InicializaPDV inicio;
    if (inicio.run() == dolvero::pos::InicializaPDV::Resultado::Encerrado)
        return 0;
    // The program ends when the sale screen closes (after its work, or when
    // the login is cancelled).
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(inicio.pdv(), &QObject::destroyed, &app, &QCoreApplication::quit);
    // Returns at once when a signal came during the start-up.
    return app.exec();
}
