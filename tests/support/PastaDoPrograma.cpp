/*
 * Prepares the surroundings of a program start in a test: the application user on the test server,
 * and a folder configured for a copy of the shop database. The server's address and administrator
 * password come from the environment, both for managing the user and for the written
 * configuration. InicioPorMotor recreates the user before the test body runs, while PausaComSinal
 * turns pauses into requests to end.
 */
#include "tests/support/PastaDoPrograma.h"

#include "common/fb/FbError.h"
#include "common/fb/Services.h"
#include "common/login/CredenciaisBanco.h"
#include "common/processo/Shutdown.h"
#include "tests/support/DadosDaEmpresa.h"

namespace dolvero::test {

fb::ConnectParams servidorComoAdministrador()
{
    fb::ConnectParams p;
    p.server = qEnvironmentVariable("DOLVERO_TEST_SERVER");
    p.password = qEnvironmentVariable("DOLVERO_TEST_SYSDBA_PASSWORD");
    return p;
}

void removeUsuarioDoServidor()
{
    // An FbError is swallowed so that a user already missing does not stop recriaUsuarioDoServidor
    // before it adds the new one.
    try {
        fb::Services(servidorComoAdministrador()).deleteUser(UsuarioAplicacao);
    } catch (const fb::FbError &) {
    }
}

void recriaUsuarioDoServidor()
{
    removeUsuarioDoServidor();
    fb::Services(servidorComoAdministrador()).addUser(UsuarioAplicacao, SenhaAplicacao);
}

PastaDoPrograma::PastaDoPrograma(DbMode modo) : db_(modo)
{
    DolveroConfig config(pasta());
    config.writeString(QStringLiteral("Caminho"), db_.adminParams().path);
    if (modo == DbMode::Embedded) {
        config.writeString(QStringLiteral("Protocolo"), QStringLiteral("LOCAL"));
    } else {
        config.writeString(QStringLiteral("Servidor"), qEnvironmentVariable("DOLVERO_TEST_SERVER"));
        config.writeString(ChaveSenhaAdministrador, qEnvironmentVariable("DOLVERO_TEST_SYSDBA_PASSWORD"));
    }
    completaDadosDaEmpresa(db_);
}

std::int64_t PastaDoPrograma::geradorKSAut() const
{
    // A step of 0 makes GEN_ID return the current value without advancing it, and RDB$DATABASE has
    // exactly one row, so front() has a row to read.
    return *db_.query(QStringLiteral("SELECT GEN_ID(GEN_KSAUT_ID, 0) AS N FROM RDB$DATABASE"))
                .front()
                .integer(QStringLiteral("N"));
}

std::vector<std::pair<std::int64_t, QString>> PastaDoPrograma::terminais() const
{
    std::vector<std::pair<std::int64_t, QString>> lista;
    for (const fb::Row &linha : db_.query(QStringLiteral("SELECT CAIXA, SERIALHD FROM KSAUT ORDER BY CAIXA")))
        lista.emplace_back(*linha.integer(QStringLiteral("CAIXA")), linha.string(QStringLiteral("SERIALHD")));
    return lista;
}

PausaComSinal::PausaComSinal() : anterior_(Wait::setPauser([](int) { Shutdown::request(); })) {}

PausaComSinal::~PausaComSinal()
{
    // The pauser goes back first, so no pause through this one can raise the request again after
    // the reset.
    Wait::setPauser(std::move(anterior_));
    Shutdown::reset();
}

void InicioPorMotor::SetUp()
{
    DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
    if (GetParam() == DbMode::Server) {
        // The lock is taken before the user is touched and kept in a member, so it outlasts SetUp.
        usuarioDoServidor_.emplace(ServerUserLock::Mode::Exclusive);
        recriaUsuarioDoServidor();
    }
}

} // namespace dolvero::test
