/*
 * Makes a throwaway shop database, fills it with products whose fields follow from their number,
 * and times a report form up to its preview. A BancoDeBench settles the connection parameters
 * once; code that fills or measures the shop connects with them, and the destructor uses them
 * again to drop it. Programs enter through executa, whose QApplication outlives both the
 * benchmarks and the callback that ends the run.
 */
#include "bench/BancoDeBench.h"

#include "common/scripts/DatabaseCreator.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "common/janelas/DialogHost.h"
#include "common/relatorio/FormularioRelatorio.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>

namespace dolvero::bench {

QString codigoDeBarras(int numero)
{
    return QStringLiteral("789%1").arg(numero, 10, 10, QLatin1Char('0'));
}

// The substance changes at each step of i, the strength every 40 and the form every 800, so 1000
// gives "ACICLOVIR 300MG CAPS 1000". Combinations repeat after 6400; the number at the end keeps
// the names distinct. i must not be negative, since the remainders index the arrays.
QString nomeDeProduto(int i)
{
    static const char *const substancias[] = {
        "ACICLOVIR", "ALBENDAZOL", "AMBROXOL", "AMOXICILINA", "ATENOLOL", "AZITROMICINA", "BROMOPRIDA",
        "CAPTOPRIL", "CEFALEXINA", "CETOCONAZOL", "CIPROFLOXACINO", "CLONAZEPAM", "DEXAMETASONA", "DICLOFENACO",
        "DIPIRONA", "DOMPERIDONA", "ENALAPRIL", "FLUCONAZOL", "FUROSEMIDA", "GLIBENCLAMIDA", "HIDROCLOROTIAZIDA",
        "IBUPROFENO", "LORATADINA", "LOSARTANA", "METFORMINA", "METRONIDAZOL", "NIMESULIDA", "OMEPRAZOL",
        "PARACETAMOL", "PREDNISONA", "PROPRANOLOL", "RANITIDINA", "SALBUTAMOL", "SERTRALINA", "SIMETICONA",
        "SINVASTATINA", "SULFAMETOXAZOL", "TRAMADOL", "VALSARTANA", "XAROPE GUACO"};
    static const char *const formas[] = {"CPR", "CAPS", "GTS", "SUSP", "XPE", "POM", "AMP", "SOL"};
    return QStringLiteral("%1 %2MG %3 %4")
        .arg(QLatin1String(substancias[i % 40]))
        .arg(50 * (1 + (i / 40) % 20))
        .arg(QLatin1String(formas[(i / 800) % 8]))
        .arg(i);
}

void cadastraProdutos(const fb::ConnectParams &params, int quantidade)
{
    fb::Attachment admin = fb::Attachment::connect(params);
    fb::Transaction tra(admin);
    fb::Statement produto =
        admin.prepare(tra, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGOAUXILIAR, PRODUTO, UNIDADE, PRECOVENDA,"
                                          " ESTOQUEATUAL, TRIBUTACAO) VALUES (?, ?, ?, 'UN', ?, ?, 'Isenta')"));
    for (int i = 1; i <= quantidade; ++i) {
        // Prices run from 1.99 to 50.99 and stock from 0 to 6, as scaled integers: product 8 gets
        // 999 with two decimals (9.99) and 1000 with three (1.000).
        produto.bind({codigoDeBarras(i), QStringLiteral("AUX%1").arg(i), nomeDeProduto(i),
                      fb::Numeric{199 + 100 * (i % 50), 2}, fb::Numeric{std::int64_t(i % 7) * 1000, 3}});
        produto.execute(tra);
    }
    tra.commit();
}

// The names go into the SQL text because DDL takes no parameters. Firebird refuses to deactivate
// an index that backs a primary, unique or foreign key.
void ativaIndices(fb::Attachment &banco, const QStringList &indices, bool ativos)
{
    fb::Transaction ddl(banco);
    for (const QString &indice : indices)
        banco.executeImmediate(ddl, QStringLiteral("ALTER INDEX %1 %2")
                                        .arg(indice, ativos ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
    ddl.commit();
}

PreviaMedida imprimeAtePrevia(FormularioRelatorio &form)
{
    using Relogio = std::chrono::steady_clock;
    PreviaMedida medida;
    Relogio::time_point mostrada;
    DialogHost::ScopedAnswers respostas([](const MessageRequest &pedido) { return pedido.buttons.front(); },
                                        [&](QDialog &dialogo) {
                                            // The clock is read first, so that counting the pages
                                            // stays out of the time.
                                            mostrada = Relogio::now();
                                            medida.mostrada = true;
                                            if (auto *previa = qobject_cast<VisualizacaoRelatorio *>(&dialogo))
                                                medida.paginas = int(previa->paginas().size());
                                            dialogo.reject();
                                        });
    const auto inicio = Relogio::now();
    form.BtnImprimirClick();
    // Without a dialog, mostrada was never set and the difference would mean nothing, so segundos
    // stays 0.
    if (medida.mostrada)
        medida.segundos = std::chrono::duration<double>(mostrada - inicio).count();
    return medida;
}

bool motorDisponivel(benchmark::State &state, bool servidor)
{
    if (servidor && !test::serverAvailable()) {
        // SkipWithError does not leave the benchmark function, so the caller must return on false.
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
    // An exception leaving a destructor would end the program, so a failed drop is swallowed.
    try {
        fb::Attachment::connect(params_).dropDatabase();
    } catch (...) {
        // A database left behind in a temporary folder.
    }
}

int executa(int argc, char **argv, const std::function<void()> &aoFim)
{
    // QApplication picks its platform while it is constructed, so the variable must be set before.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt has already taken its own arguments out of argv; one that neither library recognizes ends
    // the program before a benchmark runs.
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
