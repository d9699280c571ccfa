// The data module's statement runner with a random pause after a failure.

#include "common/consulta/Consulta.h"
#include "common/processo/Wait.h"
#include "pos/dados/TDatacliente.h"
#include "tests/pos/dados/ModuloConectado.h"

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

using ExecutarProcedureDoModulo = test::ModuloConectado;

// Follows one query object through an opened SELECT, a committed change, a successful write and a
// failing one, in that order, because each step relies on the state the step before it left.
TEST_F(ExecutarProcedureDoModulo, ASelectIsOpenedThenReadAgainAndAFailingStatementGivesFalseRolledBackAndSilent)
{
    // Collects the pauses the runner asks for, so the length of a random one can be read from
    // pauses() afterwards.
    Wait::Instant pausas;
    Consulta &comando = dm.QEXEC;
    const auto convenios = [&] {
        return *db.query(QStringLiteral("SELECT COUNT(*) AS N FROM CONVENIOS")).front().integer(QStringLiteral("N"));
    };
    // Taken before any insert: row 71 stays and row 72 is undone, so 4 agreements at the start
    // must end as 5, not 6.
    const std::int64_t antes = convenios();

    comando.setSql(QStringLiteral("SELECT CODIGO FROM CONVENIOS WHERE CODIGO = 71"));
    EXPECT_TRUE(dm.ExecutarProcedure(comando));
    EXPECT_TRUE(comando.aberta());
    EXPECT_TRUE(comando.vazia());
    db.execute(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (71, 'Sindicato')"));
    // The query is still open and empty here; one row now proves that running it again fetches
    // afresh.
    EXPECT_TRUE(dm.ExecutarProcedure(comando));
    EXPECT_EQ(comando.quantidade(), 1);
    comando.fecha();

    // Two writes of one transaction: the second fails (the code is taken).
    TransacaoExplicita transacao = comando.transacao().inicia();
    comando.setSql(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (72, 'Prefeitura')"));
    EXPECT_TRUE(dm.ExecutarProcedure(comando));
    comando.setSql(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (71, 'Repetido')"));
    // Nothing has paused so far, so the single pause found below belongs to the failure.
    EXPECT_TRUE(pausas.pauses().empty());

    EXPECT_FALSE(dm.ExecutarProcedure(comando));

    EXPECT_FALSE(comando.transacao().ativa());
    EXPECT_EQ(convenios(), antes + 1); // the first write went with it
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    ASSERT_EQ(pausas.pauses().size(), 1u);
    EXPECT_GE(pausas.pauses().front(), 0);
    EXPECT_LT(pausas.pauses().front(), 5000);
}

} // namespace
