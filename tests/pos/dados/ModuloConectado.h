#pragma once

#include "pos/dados/TDatacliente.h"
#include "tests/common/janelas/DialogTesting.h"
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
        db.connect(dm);
    }

    ShopDatabase db;
    ScratchDir pasta;
    pos::TDatacliente dm{pasta.path()};
    MessageRecorder mensagens;
};

} // namespace dolvero::test
