#include "common/ui/DolveroApplication.h"

#include <QMainWindow>

int main(int argc, char **argv)
{
    // SIGTERM and SIGINT end the event loop; main() then returns 0 through
    // the windows' normal destruction (DolveroApplication).
    dolvero::DolveroApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ortiven"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Ortiven"));
    w.show();
    return app.exec();
}
