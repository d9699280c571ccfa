/*
 * Checks the connected data module in two steps: one query in a reading transaction asks the
 * server who is connected and which session context is set, then the module's child datasets are
 * opened in turn.
 */
#include "tests/backoffice/data/ModuloRetaguarda.h"

#include "common/fb/Transaction.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

using DataclienteRetaguarda = test::ModuloRetaguarda;

TEST_F(DataclienteRetaguarda, ConnectsAsTheApplicationUserWithTheContextAndEverySharedDatasetOpens)
{
    fb::Transaction tra(dm.IBDolvero, fb::TransactionOptions::reading());
    const auto linha = dm.IBDolvero.query(
        tra, QStringLiteral("SELECT CURRENT_USER AS USUARIO, RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC') AS TOKEN "
                            "FROM RDB$DATABASE"));
    tra.commit();
    EXPECT_EQ(linha.front().string(QStringLiteral("USUARIO")), QStringLiteral("USUARIO"));
    EXPECT_EQ(linha.front().string(QStringLiteral("TOKEN")), QStringLiteral("QUARTZOVELINDRAPEX852"));
    EXPECT_EQ(Datacliente, &dm);

    for (Consulta *consulta : dm.findChildren<Consulta *>()) {
        // A dataset with no SQL text has nothing to open; ProcSetContexto is left out by address,
        // whatever its text.
        if (consulta->sql().isEmpty() || consulta == &dm.ProcSetContexto)
            continue;
        EXPECT_NO_THROW(consulta->abre()) << consulta->nome().toStdString();
    }
    EXPECT_FALSE(dm.IBTReadWrite.ativa());
}

} // namespace
