#include "bench/BancoDeBench.h"

#include "common/dbscripts/DatabaseCreator.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>

namespace dolvero::bench {

QString codigoDeBarras(int numero)
{
    return QStringLiteral("789%1").arg(numero, 10, 10, QLatin1Char('0'));
}

bool motorDisponivel(benchmark::State &state, bool servidor)
{
    if (servidor && !test::serverAvailable()) {
        state.SkipWithError("no Firebird server (set DOLVERO_TEST_SERVER and DOLVERO_TEST_SYSDBA_PASSWORD)");
        return false;
    }
    return true;
}

BancoDeBench::BancoDeBench(bool servidor, const QString &prefixo)
    : params_(test::adminParams(servidor ? test::DbMode::Server : test::DbMode::Embedded,
                                test::uniqueDatabaseName(prefixo)))
{
    createFirstDatabase(params_, defaultScriptsFolder());
}

BancoDeBench::~BancoDeBench()
{
    try {
        fb::Attachment::connect(params_).dropDatabase();
    } catch (...) {
        // A database left behind in a temporary folder.
    }
}

int executa(int argc, char **argv, const std::function<void()> &aoFim)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (aoFim)
        aoFim();
    return 0;
}

} // namespace dolvero::bench
