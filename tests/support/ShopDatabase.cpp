#include "tests/support/ShopDatabase.h"

#include "common/dados/ModuloDados.h"
#include "common/scripts/DatabaseCreator.h"
#include "common/fb/FbError.h"
#include "common/fb/Services.h"
#include "common/fb/Transaction.h"
#include "common/login/CredenciaisBanco.h"
#include "tests/support/DbTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>

namespace dolvero::test {

namespace {

// Made by this process, the first time a test asks.
QString builtTemplate()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/dolvero-template-XXXXXX"));
    static const QString path = [] {
        const QString file = dir.path() + QStringLiteral("/MODELO.FDB");
        fb::ConnectParams p;
        p.path = file;
        createFirstDatabase(p, defaultScriptsFolder());
        return file;
    }();
    return path;
}

bool canLogIn(const fb::ConnectParams &p)
{
    try {
        fb::Attachment::connect(p).disconnect();
        return true;
    } catch (const fb::FbError &e) {
        if (!e.isLoginFailure())
            throw;
        return false;
    }
}

} // namespace

QString ShopDatabase::templatePath()
{
    // ctest makes the template with criabanco before the first test (see
    // tests/CMakeLists.txt).
    const QString made = qEnvironmentVariable("DOLVERO_TEST_MODELO");
    if (!made.isEmpty() && QFileInfo(made).isFile())
        return made;
    return builtTemplate();
}

ShopDatabase::ShopDatabase(DbMode mode)
{
    if (mode == DbMode::Server)
        m_userLock.emplace(ServerUserLock::Mode::Shared);
    const QString name = uniqueDatabaseName(QStringLiteral("loja"));
    m_params = test::adminParams(mode, name);
    QFile::remove(m_params.path);
    if (!QFile::copy(templatePath(), m_params.path))
        throw std::runtime_error("could not copy the template database to " + m_params.path.toStdString());
    // The server's own user opens the copy.
    QFile::setPermissions(m_params.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                             | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

ShopDatabase::~ShopDatabase()
{
    QFile::remove(m_params.path);
}

fb::ConnectParams ShopDatabase::userParams() const
{
    fb::ConnectParams p = m_params;
    p.user = UsuarioAplicacao;
    p.password = SenhaAplicacao;
    // The server's security database must know the application user. Other
    // processes holding the user's lock shared may be adding it at the same
    // time: a refused addition is fine once the user logs in.
    if (!p.isEmbedded() && !canLogIn(p)) {
        try {
            fb::Services(m_params).addUser(p.user, p.password);
        } catch (const fb::FbError &) {
            if (!canLogIn(p))
                throw;
        }
    }
    return p;
}

void ShopDatabase::connect(ModuloDados &module) const
{
    // On the server through it, once the application user can log in there.
    module.ParametrosIBDolvero.server = m_params.isEmbedded() ? QString() : userParams().server;
    module.ParametrosIBDolvero.path = m_params.path;
    module.Conecta();
}

void ShopDatabase::execute(const QString &sql, const std::vector<fb::Value> &params) const
{
    fb::Attachment admin = connectAdmin();
    runAlone(admin, sql, params);
}

void ShopDatabase::executeImmediate(const QString &sql) const
{
    fb::Attachment admin = connectAdmin();
    fb::Transaction tra(admin);
    admin.executeImmediate(tra, sql);
    tra.commit();
}

std::vector<fb::Row> ShopDatabase::query(const QString &sql, const std::vector<fb::Value> &params) const
{
    fb::Attachment admin = connectAdmin();
    return queryAlone(admin, sql, params);
}

} // namespace dolvero::test
