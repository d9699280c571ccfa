// The checkout's start-up, from launch to the login dialog, against a local
// (embedded) shop database, with the splash pause set to zero: what the
// operator waits for besides that pause.
#include "bench/BancoDeBench.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/scripts/DatabaseCreator.h"
#include "common/fb/Transaction.h"
#include "common/janelas/DialogHost.h"
#include "common/processo/Wait.h"
#include "pos/principal/InicializaPDV.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// Creates the database from the scripts in defaultScriptsFolder(), fills in the shop's row and
// points the configuration at the new file. Only a path is returned: the QTemporaryDir stays with
// the caller and must outlive every use of that path, since its destructor deletes the folder.
QString preparaLoja(const QTemporaryDir &pasta)
{
    fb::ConnectParams params;
    params.path = pasta.filePath(QStringLiteral("DOLVERO.FDB"));
    createFirstDatabase(params, defaultScriptsFolder());
    fb::Attachment admin = fb::Attachment::connect(params);
    fb::Transaction tra(admin);
    admin.execute(tra,
                  QStringLiteral("UPDATE PADRAO SET RAZAOSOCIAL = ?, NOME = ?, ENDERECO = ?, NUMERO = ?, BAIRRO = ?, "
                                 "CIDADE = ?, ESTADO = ?, CEP = ?, CONTATO = ?, DATACONFIRMACAOESTOQUE = ?"),
                  {QStringLiteral("Drogaria Paineira Ltda"), QStringLiteral("Drogaria Paineira"),
                   QStringLiteral("Rua das Acácias"), QStringLiteral("120"), QStringLiteral("Centro"),
                   QStringLiteral("Campinas"), QStringLiteral("SP"), QStringLiteral("13010-000"),
                   QStringLiteral("Marta"), QDate(2024, 1, 2)});
    // Uncommitted values would be invisible to any other connection, so this comes before the
    // folder is handed over.
    tra.commit();
    admin.disconnect();

    DolveroConfig config(pasta.path());
    config.writeString(QStringLiteral("Protocolo"), QStringLiteral("LOCAL"));
    config.writeString(QStringLiteral("Caminho"), params.path);
    return pasta.path();
}

void BM_InicioAteLogin(benchmark::State &state)
{
    // Prepared once, ahead of the loop, so creating the database is not timed; the iterations all
    // start from this one folder.
    QTemporaryDir pasta;
    const QString folder = preparaLoja(pasta);
    Wait::Instant semPausa;
    // Nobody is there to press a button, so a message is answered Ok at once and its text marks
    // the benchmark as failed.
    DialogHost::ScopedAnswers respostas([&](const MessageRequest &pedido) {
        state.SkipWithError(("unexpected message: " + pedido.text).toStdString().c_str());
        return ModalResult::Ok;
    });
    for (auto _ : state) {
        auto inicio = std::make_unique<InicializaPDV>(folder);
        if (inicio->run() != InicializaPDV::Resultado::Login) {
            state.SkipWithError("the start-up did not reach the login dialog");
            break;
        }
        // Destroying the start-up object and delivering the events left behind stay outside the
        // measure and do not spill into the next iteration.
        state.PauseTiming();
        inicio.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InicioAteLogin)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return dolvero::bench::executa(argc, argv);
}
