// One insert and its commit: through the data layer and through the bare
// client library, on the embedded engine and (when DOLVERO_TEST_SERVER and
// DOLVERO_TEST_SYSDBA_PASSWORD are set) on the server.
#include "common/fb/Attachment.h"
#include "common/fb/Master.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <cstring>

using namespace dolvero::fb;

namespace {

using dolvero::test::DbMode;

const char *const noServer = "no Firebird server (set DOLVERO_TEST_SERVER and DOLVERO_TEST_SYSDBA_PASSWORD)";

// Only the parameters leave this function, as each benchmark connects by itself. The table is
// committed here so that those connections can see it.
ConnectParams makeDatabase(bool server)
{
    ConnectParams p = dolvero::test::adminParams(server ? DbMode::Server : DbMode::Embedded,
                                                 dolvero::test::uniqueDatabaseName(QStringLiteral("bench")));
    Attachment att = Attachment::create(p);
    Transaction tra(att);
    att.executeImmediate(tra, QStringLiteral("CREATE TABLE B (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), VALOR NUMERIC(15,2))"));
    tra.commit();
    return p;
}

void dropDatabase(const ConnectParams &p)
{
    Attachment::connect(p).dropDatabase();
}

void BM_InsertCommit_Layer(benchmark::State &state)
{
    const bool server = state.range(0) != 0;
    if (server && !dolvero::test::serverAvailable()) {
        state.SkipWithError(noServer);
        return;
    }
    // Google Benchmark may call this function several times while it looks for an iteration count;
    // a new database each time lets the ids start again at 1 without meeting old keys. Only the
    // loop below is timed.
    const ConnectParams p = makeDatabase(server);
    {
        // The inner block ends the connection before dropDatabase, which Firebird refuses while
        // others are attached.
        Attachment att = Attachment::connect(p);
        Transaction prep(att);
        // Firebird ties a statement to its connection, not to the transaction that prepared it, so
        // this one outlives prep and serves each transaction of the loop.
        Statement insert = att.prepare(prep, QStringLiteral("INSERT INTO B (ID, NOME, VALOR) VALUES (?, ?, ?)"));
        prep.commit();
        std::int64_t id = 0;
        for (auto _ : state) {
            Transaction tra(att);
            insert.bind({++id, QStringLiteral("Produto de teste"), Numeric{1250, 2}});
            insert.execute(tra);
            tra.commit();
        }
    }
    dropDatabase(p);
}

// The buffer the client library reads directly: each value is followed by its null flag, in the
// order of the SQL parameters. A VARCHAR is a two-byte length and then its characters, with no
// terminator.
struct Msg
{
    ISC_LONG id;
    short idNull;
    struct { unsigned short len; char str[40]; } nome;
    short nomeNull;
    ISC_INT64 valor;
    short valorNull;
};

void BM_InsertCommit_Bare(benchmark::State &state)
{
    const bool server = state.range(0) != 0;
    if (server && !dolvero::test::serverAvailable()) {
        state.SkipWithError(noServer);
        return;
    }
    const ConnectParams p = makeDatabase(server);
    {
        Firebird::IMaster *master = dolvero::fb::master().master();
        Firebird::IStatus *status = master->getStatus();
        // Turns a failed call into an exception, which is why no status is checked in the loop.
        Firebird::ThrowStatusWrapper st(status);
        Firebird::IUtil *util = master->getUtilInterface();
        Firebird::IXpbBuilder *dpb = util->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        if (!p.password.isEmpty())
            dpb->insertString(&st, isc_dpb_password, p.password.toLatin1().constData());
        // At one byte per character, VARCHAR(40) fits the 40 bytes of nome.str; a multi-byte set
        // would change the layout that Msg has to match.
        dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
        Firebird::IAttachment *att = master->getDispatcher()->attachDatabase(
            &st, p.connectionString().toLatin1().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        // attachDatabase reads the builder's buffer, so the builder can go only after that call.
        dpb->dispose();
        Firebird::ITransaction *prep = att->startTransaction(&st, 0, nullptr);
        Firebird::IStatement *stmt = att->prepare(&st, prep, 0, "INSERT INTO B (ID, NOME, VALOR) VALUES (?, ?, ?)",
                                                  SQL_DIALECT_V6, 0);
        prep->commit(&st);
        Firebird::IMessageMetadata *meta = stmt->getInputMetadata(&st);
        // The declared layout matches Msg: INTEGER, VARCHAR(40), NUMERIC(15,2) as INT64.
        Msg msg{};
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_wait, isc_tpb_lock_timeout, 4, 10, 0, 0, 0};
        ISC_LONG id = 0;
        for (auto _ : state) {
            Firebird::ITransaction *tra = att->startTransaction(&st, sizeof tpb, tpb);
            msg.id = ++id;
            const char *text = "Produto de teste";
            msg.nome.len = static_cast<unsigned short>(std::strlen(text));
            std::memcpy(msg.nome.str, text, msg.nome.len);
            // This is 12.50 as an integer scaled by 100. The null flags keep the 0 that msg{} gave
            // them, which means a value is present.
            msg.valor = 1250;
            stmt->execute(&st, tra, meta, &msg, nullptr, nullptr);
            // A successful commit also releases the transaction interface, so nothing frees tra
            // here.
            tra->commit(&st);
        }
        // The metadata is reference-counted and released by hand, while free and detach release
        // their own interfaces when they succeed. status goes last because st reports through it.
        meta->release();
        stmt->free(&st);
        att->detach(&st);
        status->dispose();
    }
    dropDatabase(p);
}

} // namespace

BENCHMARK(BM_InsertCommit_Layer)->Arg(0)->Arg(1)->ArgName("server");
BENCHMARK(BM_InsertCommit_Bare)->Arg(0)->Arg(1)->ArgName("server");

// No widgets are used here, so the library's own main() is enough and no QApplication is made.
BENCHMARK_MAIN();
