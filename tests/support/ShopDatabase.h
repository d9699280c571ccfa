#pragma once

#include "common/fb/Attachment.h"
#include "tests/support/ServerUserLock.h"
#include "tests/support/TestDatabase.h"

#include <optional>
#include <vector>

namespace dolvero {
class ModuloDados;
}

namespace dolvero::test {

// The shop database made from the structure scripts; each test gets its own
// copy of the file, which takes milliseconds. Under ctest the template is
// made once for the whole run (DOLVERO_TEST_MODELO); a test program run by
// hand makes it once for itself.
class ShopDatabase
{
public:
    // A fresh copy for one test, in the embedded engine or on the server.
    // The copy is removed when the object goes. On the server the object
    // holds the application user's lock shared: the user exists as long as
    // the copy does.
    explicit ShopDatabase(DbMode mode = DbMode::Embedded);
    ~ShopDatabase();
    ShopDatabase(const ShopDatabase &) = delete;
    ShopDatabase &operator=(const ShopDatabase &) = delete;

    const fb::ConnectParams &adminParams() const { return m_params; }
    // The application user's parameters (embedded: no password needed).
    fb::ConnectParams userParams() const;
    fb::Attachment connectAdmin() const { return fb::Attachment::connect(m_params); }
    // Connects a program's data module to this copy as the program does:
    // its own user, the file's path, and the server when the copy is on it.
    void connect(ModuloDados &module) const;

    // Runs one statement as the administrator, in a transaction of its own
    // that is committed.
    void execute(const QString &sql, const std::vector<fb::Value> &params = {}) const;
    // The same for DDL and PSQL, sent as written: ":NAME" in a procedure's
    // body is its variable, not a parameter.
    void executeImmediate(const QString &sql) const;
    // The rows of a query, read as the administrator.
    std::vector<fb::Row> query(const QString &sql, const std::vector<fb::Value> &params = {}) const;

    // The file all copies come from.
    static QString templatePath();

private:
    std::optional<ServerUserLock> m_userLock;
    fb::ConnectParams m_params;
};

} // namespace dolvero::test
