#pragma once

#include "common/fb/Transaction.h"
#include "pos/data/TDatacliente.h"
#include "tests/common/ui/DialogTesting.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

namespace dolvero::test {

// A point-of-sale data module connected, as the application user on the local
// engine, to a fresh copy of the shop database.
class ModuloConectado : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm.ParametrosIBDolvero.server.clear();
        dm.ParametrosIBDolvero.path = db.adminParams().path;
        dm.Conecta();
    }

    // Runs each statement as the administrator, each in its own transaction
    // (so that a statement may use what the one before it created).
    void comoAdministrador(const QStringList &comandos)
    {
        fb::Attachment admin = db.connectAdmin();
        for (const QString &comando : comandos) {
            fb::Transaction tra(admin);
            admin.executeImmediate(tra, comando);
            tra.commit();
        }
    }

    std::vector<fb::Row> consultaAdministrador(const QString &sql)
    {
        fb::Attachment admin = db.connectAdmin();
        fb::Transaction tra(admin, fb::TransactionOptions::reading());
        return admin.query(tra, sql);
    }

    ShopDatabase db;
    ScratchDir pasta;
    pos::TDatacliente dm{pasta.path()};
    MessageRecorder mensagens;
};

} // namespace dolvero::test
