#include "common/ui/DolveroApplication.h"

#include <QMainWindow>

int main(int argc, char **argv)
{
    dolvero::DolveroApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ortiven"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Ortiven"));
    w.show();
    return app.exec();
}
