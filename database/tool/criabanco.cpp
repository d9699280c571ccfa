// Makes a new shop database from the structure scripts.
//   criabanco <file.fdb>                      embedded engine
//   criabanco --servidor HOST[/PORTA] --senha-sysdba SENHA <file.fdb>
//   --scripts PASTA: the structure scripts of another folder
// Leaves the administrator ADMINISTRADOR (password "admin", or --senha-admin).
#include "common/scripts/DatabaseCreator.h"
#include "common/scripts/ScriptParser.h"
#include "common/fb/FbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <exception>

// Parses the arguments, refuses an existing embedded file, then hands over to createFirstDatabase.
// The exit code is 0 when the database was made, 1 when the file exists or the creation failed,
// and 2 for wrong arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    dolvero::fb::ConnectParams params;
    dolvero::FirstAdministrator administrator;
    QString scripts = dolvero::defaultScriptsFolder();
    // The first argument is the program's own name.
    const QStringList args = app.arguments().mid(1);
    bool badArguments = false;
    for (int i = 0; i < args.size() && !badArguments; ++i) {
        const QString &a = args[i];
        // Points at the variable that an option fills and stays null for anything else, so one
        // block below serves all four options.
        QString *value = nullptr;
        if (a == QStringLiteral("--servidor"))
            value = &params.server;
        else if (a == QStringLiteral("--senha-sysdba"))
            value = &params.password;
        else if (a == QStringLiteral("--senha-admin"))
            value = &administrator.password;
        else if (a == QStringLiteral("--scripts"))
            value = &scripts;
        if (value) {
            // The argument after an option is its value whatever it looks like, even one that
            // begins with "--". An option in last place has none and ends the parsing.
            if (i + 1 < args.size())
                *value = args[++i];
            else
                badArguments = true;
        } else if (a.startsWith(QStringLiteral("--")) || !params.path.isEmpty()) {
            // An unknown option, or a second file.
            badArguments = true;
        } else {
            params.path = a;
        }
    }
    if (badArguments || params.path.isEmpty()) {
        std::fprintf(stderr, "uso: criabanco [--servidor HOST[/PORTA]] [--senha-sysdba SENHA] [--senha-admin SENHA] "
                             "[--scripts PASTA] ARQUIVO.FDB\n");
        return 2;
    }
    // Checked only for the embedded engine: with a server the path belongs to the server's
    // machine, where QFileInfo cannot look.
    if (params.isEmbedded() && QFileInfo::exists(params.path)) {
        std::fprintf(stderr, "O arquivo %s já existe!!!\n", qPrintable(params.path));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    // Handlers are tried in order, so the one for std::exception stays last; placed earlier it
    // would take the more specific errors derived from it.
    try {
        dolvero::createFirstDatabase(params, scripts, administrator);
    } catch (const dolvero::fb::FbError &e) {
        std::fprintf(stderr, "Falha ao criar o banco de dados!!!\n%s\n", e.what());
        return 1;
    } catch (const dolvero::ScriptError &e) {
        std::fprintf(stderr, "Falha ao criar o banco de dados!!!\n%s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Falha ao criar o banco de dados!!!\nErro inesperado: %s\n", e.what());
        return 1;
    }
    // The cast matches the argument to %lld on every platform.
    std::printf("Banco de dados criado em %s (%lld ms).\n", qPrintable(params.path), static_cast<long long>(timer.elapsed()));
    return 0;
}
