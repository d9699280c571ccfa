#pragma once

#include "common/fb/Attachment.h"
#include "tests/support/TestDatabase.h"

namespace dolvero::test {

// The shop database made from the structure scripts, built once per test
// program; each test gets its own copy of the file, which takes milliseconds.
class ShopDatabase
{
public:
    // A fresh copy for one test, in the embedded engine or on the server.
    // The copy is removed when the object goes.
    explicit ShopDatabase(DbMode mode = DbMode::Embedded);
    ~ShopDatabase();
    ShopDatabase(const ShopDatabase &) = delete;
    ShopDatabase &operator=(const ShopDatabase &) = delete;

    const fb::ConnectParams &adminParams() const { return m_params; }
    // The application user's parameters (embedded: no password needed).
    fb::ConnectParams userParams() const;
    fb::Attachment connectAdmin() const { return fb::Attachment::connect(m_params); }

    // The built file all copies come from.
    static QString templatePath();

private:
    fb::ConnectParams m_params;
};

} // namespace dolvero::test
