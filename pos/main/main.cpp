#include "common/ui/DolveroApplication.h"
#include "pos/main/InicializaPDV.h"
#include "pos/sale/TPDV.h"

#include <QObject>

int main(int argc, char **argv)
{
    dolvero::DolveroApplication app(argc, argv);
    dolvero::pos::InicializaPDV inicio;
    if (inicio.run() == dolvero::pos::InicializaPDV::Resultado::Encerrado)
        return 0;
    // The program ends when the sale screen closes (after its work, or when
    // the login is cancelled).
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(inicio.pdv(), &QObject::destroyed, &app, &QCoreApplication::quit);
    return app.exec();
}
