#pragma once

#include "common/fb/Attachment.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Firebird { class IService; }

namespace dolvero::fb {

// The database engine's service manager: users of the security database,
// shutting a database down and bringing it back, backup and restore. With
// an empty server the embedded engine serves the calls.
class Services
{
public:
    // Attaches as params.user/params.password (params.path is not used).
    explicit Services(const ConnectParams &params);
    ~Services();
    Services(const Services &) = delete;
    Services &operator=(const Services &) = delete;

    void addUser(const QString &name, const QString &password);
    void deleteUser(const QString &name);

    // Multi-user shutdown: only the owner and SYSDBA may connect afterwards.
    // Waits up to `timeoutSeconds` for other attachments, then forces them out.
    void shutdownMulti(const QString &databasePath, int timeoutSeconds = 0);
    void bringOnline(const QString &databasePath);

    // Returns the engine's progress lines.
    QStringList backup(const QString &databasePath, const QString &backupFile);
    // Raises also when the engine's output ends before the restore finished
    // (a backup file cut short: the engine stops at its end without an
    // error of its own); the database file it began may be left behind.
    QStringList restore(const QString &backupFile, const QString &databasePath, bool replace);

private:
    QStringList run(const std::function<void(class SpbStart &)> &fill);
    Firebird::IService *m_svc = nullptr;
};

} // namespace dolvero::fb
