#include "tests/support/ShopDatabase.h"

#include "common/dbscripts/DatabaseCreator.h"
#include "common/fb/FbError.h"
#include "common/fb/Services.h"
#include "common/login/CredenciaisBanco.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace dolvero::test {

QString ShopDatabase::templatePath()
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

ShopDatabase::ShopDatabase(DbMode mode)
{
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
    if (!p.isEmbedded()) {
        // The server's security database must know the application user.
        try {
            fb::Attachment::connect(p).disconnect();
        } catch (const fb::FbError &e) {
            if (!e.isLoginFailure())
                throw;
            fb::Services(m_params).addUser(p.user, p.password);
        }
    }
    return p;
}

} // namespace dolvero::test
