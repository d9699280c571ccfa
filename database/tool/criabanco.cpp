// Makes a new shop database from the structure scripts.
//   criabanco <file.fdb>                      embedded engine
//   criabanco --servidor HOST[/PORTA] --senha-sysdba SENHA <file.fdb>
// Leaves the administrator ADMINISTRADOR (password "admin", or --senha-admin).
#include "common/dbscripts/DatabaseCreator.h"
#include "common/dbscripts/ScriptParser.h"
#include "common/fb/FbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    dolvero::fb::ConnectParams params;
    dolvero::FirstAdministrator administrator;
    QString scripts = dolvero::defaultScriptsFolder();
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto next = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QStringLiteral("--servidor"))
            params.server = next();
        else if (a == QStringLiteral("--senha-sysdba"))
            params.password = next();
        else if (a == QStringLiteral("--senha-admin"))
            administrator.password = next();
        else if (a == QStringLiteral("--scripts"))
            scripts = next();
        else
            params.path = a;
    }
    if (params.path.isEmpty()) {
        std::fprintf(stderr, "uso: criabanco [--servidor HOST] [--senha-sysdba SENHA] [--senha-admin SENHA] ARQUIVO.FDB\n");
        return 2;
    }
    if (params.isEmbedded() && QFileInfo::exists(params.path)) {
        std::fprintf(stderr, "O arquivo %s já existe!!!\n", qPrintable(params.path));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    try {
        dolvero::createFirstDatabase(params, scripts, administrator);
    } catch (const dolvero::fb::FbError &e) {
        std::fprintf(stderr, "Falha ao criar o banco de dados!!!\n%s\n", e.what());
        return 1;
    } catch (const dolvero::ScriptError &e) {
        std::fprintf(stderr, "Falha ao criar o banco de dados!!!\n%s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("Banco de dados criado em %s (%lld ms).\n", qPrintable(params.path), static_cast<long long>(timer.elapsed()));
    return 0;
}
