/*
 * Exercises Consulta, an editable dataset over a query, together with the Transacao it writes
 * through, on a real Firebird database. Edits go through the datasets on one connection, while the
 * checks and the changes made by "another terminal" go through the test database's own access,
 * which sees only what has been committed. That split is what lets a test tell a change held in
 * the dataset, one written but still pending, and one committed. Handlers add their names to a
 * shared list, so a test can also check which events fired and in which order.
 */
#include "common/consulta/Consulta.h"
#include "common/fb/FbError.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dolvero;

namespace {

// Sections and subsections of the catalogue, edited as the application user
// through datasets on one auto-commit read-write transaction, as the data
// modules do.
class ConsultaTest : public ::testing::Test
{
protected:
    // Runs before each test on a database of its own, leaving three sections with codes 101 to
    // 103, no subsections, and both datasets set up but not yet opened.
    void SetUp() override
    {
        // Codes above those the generator gives first.
        db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (101, 'MEDICAMENTOS')"));
        db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (102, 'PERFUMARIA')"));
        db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (103, 'CONVENIENCIA')"));
        // Each handler logs the dataset's name and the event, for example "TBSecao.AfterPost". A
        // test that assigns its own handler replaces the logging one for that event.
        for (Consulta *consulta : {&secoes, &subsecoes}) {
            consulta->BeforePost = [this](Consulta &c) { eventos << c.nome() + QStringLiteral(".BeforePost"); };
            consulta->AfterPost = [this](Consulta &c) { eventos << c.nome() + QStringLiteral(".AfterPost"); };
            consulta->AfterDelete = [this](Consulta &c) { eventos << c.nome() + QStringLiteral(".AfterDelete"); };
            consulta->AfterClose = [this](Consulta &c) { eventos << c.nome() + QStringLiteral(".AfterClose"); };
        }
        // Names the one table that posts go to and the key column that finds the row. The
        // subsection query joins two tables, so its text alone would not say which of them to
        // write.
        secoes.defineTabela(QStringLiteral("SECAO"), {QStringLiteral("CODIGO")});
        secoes.defineGerador(QStringLiteral("CODIGO"), QStringLiteral("GEN_SECAO_ID"));
        subsecoes.defineTabela(QStringLiteral("SUBSECAO"), {QStringLiteral("CODIGO")});
        subsecoes.defineGerador(QStringLiteral("CODIGO"), QStringLiteral("GEN_SUBSECAO_ID"));
    }

    // Reads the committed names in code order, past the dataset and its transaction, so a change
    // still pending in rw does not show.
    QStringList nomesDasSecoes()
    {
        QStringList nomes;
        for (const fb::Row &linha : db.query(QStringLiteral("SELECT SECAO FROM SECAO ORDER BY CODIGO")))
            nomes << linha.string(QStringLiteral("SECAO"));
        return nomes;
    }

    // Tells which value the generator will give next without using it up: GEN_ID with a step of 0
    // returns the current value and leaves it unchanged. The answer holds as long as nothing else
    // draws from the generator in between.
    std::int64_t proximoValor(const QString &gerador)
    {
        return *db.query(QStringLiteral("SELECT GEN_ID(%1, 0) + 1 AS N FROM RDB$DATABASE").arg(gerador))
                    .front()
                    .integer(QStringLiteral("N"));
    }

    // The order of these members matters, since each is built from those above it and they are
    // destroyed in reverse: datasets first, then the transaction, then the connection, and the
    // database last.
    test::ShopDatabase db;
    fb::Attachment conexao = fb::Attachment::connect(db.userParams());
    // The last argument turns on auto-commit: outside an explicit transaction, each post or
    // statement is committed as soon as it is done.
    Transacao rw{conexao, QStringLiteral("RW"), fb::TransactionOptions::readWrite(), true};
    // The query is given in parts, the select, the list of conditions and the order, so that the
    // conditions and the order can be replaced later without touching the rest.
    Consulta secoes{conexao, rw, QStringLiteral("TBSecao"), QStringLiteral("SELECT CODIGO, SECAO FROM SECAO"), {},
                    QStringLiteral("ORDER BY CODIGO")};
    // A joined column (the section's name) and a column with a default.
    Consulta subsecoes{conexao,
                       rw,
                       QStringLiteral("TBSubsecao"),
                       QStringLiteral("SELECT S.CODIGO, S.NOME, S.SECAO, S.SENHALIBERACAO, S.NAOATUALIZA,"
                                      " SE.SECAO AS NOMESECAO FROM SUBSECAO S LEFT JOIN SECAO SE ON SE.CODIGO = S.SECAO"),
                       {QStringLiteral("WHERE S.SECAO = :SECAO")},
                       QStringLiteral("ORDER BY S.CODIGO")};
    QStringList eventos;
};

TEST_F(ConsultaTest, InsertDrawsTheKeyFromTheGeneratorAndWritesOnlyTheTablesGivenColumns)
{
    // Has to be read before insere, which draws the value.
    const std::int64_t esperado = proximoValor(QStringLiteral("GEN_SUBSECAO_ID"));
    subsecoes.parametro(QStringLiteral("SECAO"), std::int64_t(101));
    // No abre is needed before it. The key is already filled in here, before grava, so the code
    // can be shown or used while the row is still being edited.
    subsecoes.insere();
    EXPECT_EQ(subsecoes.estado(), Consulta::Estado::Insercao);
    EXPECT_EQ(fb::toInteger(subsecoes.campo(QStringLiteral("CODIGO"))), esperado);
    subsecoes.setCampo(QStringLiteral("NOME"), QStringLiteral("ANALGESICOS"));
    subsecoes.setCampo(QStringLiteral("SECAO"), std::int64_t(101));
    // A column of the joined table is shown, never written.
    subsecoes.setCampo(QStringLiteral("NOMESECAO"), QStringLiteral("OUTRA"));
    ASSERT_TRUE(subsecoes.grava());

    EXPECT_EQ(subsecoes.estado(), Consulta::Estado::Navegacao);
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("TBSubsecao.BeforePost"), QStringLiteral("TBSubsecao.AfterPost")}));
    const auto gravadas = db.query(QStringLiteral("SELECT CODIGO, NOME, SENHALIBERACAO FROM SUBSECAO"));
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].integer(QStringLiteral("CODIGO")), esperado);
    EXPECT_EQ(gravadas[0].string(QStringLiteral("NOME")), QStringLiteral("ANALGESICOS"));
    // The columns not given keep the table's defaults.
    EXPECT_EQ(gravadas[0].string(QStringLiteral("SENHALIBERACAO")), QStringLiteral("0"));
    // The value set in NOMESECAO did not reach the section's own row.
    EXPECT_EQ(nomesDasSecoes(), (QStringList{QStringLiteral("MEDICAMENTOS"), QStringLiteral("PERFUMARIA"),
                                             QStringLiteral("CONVENIENCIA")}));
    EXPECT_FALSE(rw.ativa()); // committed at once
}

TEST_F(ConsultaTest, EditWritesOnlyTheChangedColumnsOfTheRowFoundByItsKeyAsRead)
{
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (10, 'VITAMINAS', 101)"));
    subsecoes.parametro(QStringLiteral("SECAO"), std::int64_t(101));
    // The row is held as read here, with CODIGO 10 and NOME VITAMINAS; the rename below does not
    // reach it.
    subsecoes.abre();
    // Another terminal renames it after this one read it.
    db.execute(QStringLiteral("UPDATE SUBSECAO SET NOME = 'SUPLEMENTOS' WHERE CODIGO = 10"));

    subsecoes.edita();
    subsecoes.setCampo(QStringLiteral("SECAO"), std::int64_t(102));
    subsecoes.setCampo(QStringLiteral("CODIGO"), std::int64_t(11)); // even the key itself
    // The update sets SECAO and CODIGO only, and looks for the row by 10, the key as it was read,
    // not by the new 11. NOME was not changed here, so it is left out and the other terminal's
    // SUPLEMENTOS survives; writing all the columns would bring VITAMINAS back.
    ASSERT_TRUE(subsecoes.grava());

    const auto gravadas = db.query(QStringLiteral("SELECT CODIGO, NOME, SECAO FROM SUBSECAO"));
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].integer(QStringLiteral("CODIGO")), 11);
    EXPECT_EQ(gravadas[0].integer(QStringLiteral("SECAO")), 102);
    EXPECT_EQ(gravadas[0].string(QStringLiteral("NOME")), QStringLiteral("SUPLEMENTOS"));
}

TEST_F(ConsultaTest, CancelGivesTheRowItsValuesBackAndDropsANewRow)
{
    secoes.abre();
    // Positions count from zero, so this is PERFUMARIA.
    secoes.move(1);
    secoes.edita();
    secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("COSMETICOS"));
    EXPECT_TRUE(secoes.modificada());
    secoes.cancela();
    EXPECT_EQ(secoes.estado(), Consulta::Estado::Navegacao);
    EXPECT_EQ(secoes.linhaAtual()->string(QStringLiteral("SECAO")), QStringLiteral("PERFUMARIA"));

    secoes.insere();
    // The new row counts as soon as it is inserted, before anything is written.
    EXPECT_EQ(secoes.quantidade(), 4);
    secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("HIGIENE"));
    secoes.cancela();
    EXPECT_EQ(secoes.quantidade(), 3);
    // After the cancel the current row is the last one, position 2, and not position 1, where it
    // was before the insertion.
    EXPECT_EQ(secoes.posicao(), 2);
    EXPECT_EQ(nomesDasSecoes(), (QStringList{QStringLiteral("MEDICAMENTOS"), QStringLiteral("PERFUMARIA"),
                                             QStringLiteral("CONVENIENCIA")}));
    // Cancelling is not a post, so neither the edit nor the insertion fired a handler.
    EXPECT_TRUE(eventos.isEmpty());
}

TEST_F(ConsultaTest, DeleteRemovesTheCurrentRowAndTheNextOneBecomesCurrent)
{
    secoes.abre();
    secoes.move(1);
    // With the middle row gone, the row after it moves into position 1 and becomes current.
    secoes.exclui();
    EXPECT_EQ(eventos, QStringList{QStringLiteral("TBSecao.AfterDelete")});
    EXPECT_EQ(nomesDasSecoes(), (QStringList{QStringLiteral("MEDICAMENTOS"), QStringLiteral("CONVENIENCIA")}));
    EXPECT_EQ(secoes.linhaAtual()->string(QStringLiteral("SECAO")), QStringLiteral("CONVENIENCIA"));
    // This was the last row, with none after it, so the one before it becomes current.
    secoes.exclui();
    EXPECT_EQ(secoes.linhaAtual()->string(QStringLiteral("SECAO")), QStringLiteral("MEDICAMENTOS"));
    secoes.exclui();
    // An empty dataset has no current row: linhaAtual gives null, and a further exclui raises and
    // does not pass in silence.
    EXPECT_EQ(secoes.linhaAtual(), nullptr);
    EXPECT_THROW(secoes.exclui(), fb::FbError);
    EXPECT_TRUE(nomesDasSecoes().isEmpty());

    // Deleting a new, unwritten row only drops it.
    eventos.clear();
    secoes.insere();
    secoes.exclui();
    EXPECT_TRUE(secoes.vazia());
    // AfterDelete stays silent because nothing was deleted from the table.
    EXPECT_TRUE(eventos.isEmpty());
}

TEST_F(ConsultaTest, MovingOrReadingAgainPostsThePendingChangeAndClosingDropsIt)
{
    secoes.abre();
    secoes.edita();
    secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("REMEDIOS"));
    // The move posts the edit of row 0 before it leaves that row, so the name is in the table
    // without a call to grava.
    secoes.move(2);
    EXPECT_EQ(nomesDasSecoes().at(0), QStringLiteral("REMEDIOS"));

    secoes.edita();
    secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("LOJA"));
    // Reading again would overwrite the edited row, so the edit is posted first. The position is
    // kept across the new reading.
    secoes.atualiza();
    EXPECT_EQ(nomesDasSecoes().at(2), QStringLiteral("LOJA"));
    EXPECT_EQ(secoes.posicao(), 2);

    secoes.edita();
    secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("NUNCA"));
    // Cleared here so that only the events fired by closing are left to compare.
    eventos.clear();
    // Closing is the exception: it drops the edit without posting it, so BeforePost does not fire
    // and the table keeps LOJA.
    secoes.fecha();
    EXPECT_EQ(nomesDasSecoes().at(2), QStringLiteral("LOJA"));
    EXPECT_EQ(eventos, QStringList{QStringLiteral("TBSecao.AfterClose")});
    secoes.fecha(); // already closed: no second AfterClose
    EXPECT_EQ(eventos.size(), 1);
}

TEST_F(ConsultaTest, ARefusedPostWritesNothing)
{
    // One way for a post to be stopped: the BeforePost handler to install, whether grava raises or
    // just returns false, and the state the dataset is left in.
    struct Caso
    {
        const char *nome;
        Consulta::Evento antes;
        bool lanca;
        Consulta::Estado depois;
    };
    // When an exception stops the post, the new row stays in insertion with its values, so the
    // user can correct it and try again. When the handler itself cancels, the row is already gone
    // and grava returns false. In the last case the handler passes, and the refusal comes from the
    // table when the row is written.
    const Caso casos[] = {
        {"handler raises", [](Consulta &) { throw std::runtime_error("Informe o nome da seção!!!"); }, true,
         Consulta::Estado::Insercao},
        {"handler cancels", [](Consulta &c) { c.cancela(); }, false, Consulta::Estado::Navegacao},
        // The database refuses: a subsection's password flag is '0' or '1'.
        {"database refuses", [](Consulta &c) { c.setCampo(QStringLiteral("SENHALIBERACAO"), QStringLiteral("X")); },
         true, Consulta::Estado::Insercao},
    };
    subsecoes.parametro(QStringLiteral("SECAO"), std::int64_t(101));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        subsecoes.BeforePost = caso.antes;
        subsecoes.insere();
        subsecoes.setCampo(QStringLiteral("NOME"), QStringLiteral("ANTIGRIPAIS"));
        subsecoes.setCampo(QStringLiteral("SECAO"), std::int64_t(101));
        if (caso.lanca)
            EXPECT_ANY_THROW(subsecoes.grava());
        else
            EXPECT_FALSE(subsecoes.grava());
        EXPECT_EQ(subsecoes.estado(), caso.depois);
        EXPECT_TRUE(db.query(QStringLiteral("SELECT CODIGO FROM SUBSECAO")).empty());
        EXPECT_FALSE(rw.ativa()); // nothing left open on the shared transaction
        // Drops the row left in insertion by the raising cases, so the next case starts empty.
        // After the handler's own cancel there is nothing left to drop, and the call does no harm.
        subsecoes.cancela();
        EXPECT_TRUE(subsecoes.vazia());
    }

    // Once the handler is satisfied the same row goes through.
    subsecoes.BeforePost = [](Consulta &c) { c.setCampo(QStringLiteral("NAOATUALIZA"), QStringLiteral("Y")); };
    subsecoes.insere();
    subsecoes.setCampo(QStringLiteral("NOME"), QStringLiteral("ANTIGRIPAIS"));
    subsecoes.setCampo(QStringLiteral("SECAO"), std::int64_t(101));
    EXPECT_TRUE(subsecoes.grava());
    const auto gravadas = db.query(QStringLiteral("SELECT NOME, NAOATUALIZA FROM SUBSECAO"));
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].string(QStringLiteral("NAOATUALIZA")), QStringLiteral("Y")); // filled by the handler
}

TEST_F(ConsultaTest, AChangedParameterOrWhereMakesTheNextOpenReadAgain)
{
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (10, 'VITAMINAS', 101)"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (20, 'SHAMPOOS', 102)"));
    // Lists what the dataset holds in memory, not what the table has, which is how a missing new
    // reading is noticed.
    const auto nomes = [&] {
        QStringList lista;
        for (const fb::Row &linha : subsecoes.linhas())
            lista << linha.string(QStringLiteral("NOME"));
        return lista;
    };
    subsecoes.parametro(QStringLiteral("SECAO"), std::int64_t(101));
    subsecoes.abre();
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("VITAMINAS")});

    subsecoes.parametro(QStringLiteral("SECAO"), std::int64_t(102));
    // The dataset is still open from the first abre. The changed parameter alone is enough to make
    // this call read again, without a fecha in between.
    subsecoes.abre();
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("SHAMPOOS")});
    // Parameter names are matched without regard to case.
    EXPECT_EQ(fb::toInteger(subsecoes.valorParametro(QStringLiteral("secao"))), 102);

    // The same value again: an open query is not read again.
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (21, 'SABONETES', 102)"));
    subsecoes.parametro(QStringLiteral("SECAO"), std::int64_t(102));
    // SABONETES also belongs to section 102, but neither the statement nor its parameter changed,
    // so abre does nothing and the row stays unseen. atualiza is the call that always reads.
    subsecoes.abre();
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("SHAMPOOS")});

    // Both rows of section 102 begin with S; the added condition keeps SABONETES and leaves out
    // SHAMPOOS.
    subsecoes.setWhere({QStringLiteral("WHERE S.SECAO = :SECAO AND S.NOME STARTING WITH 'SA'")});
    subsecoes.abre();
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("SABONETES")}); // the parameter survives the new statement

    subsecoes.setWhere({QStringLiteral("WHERE S.SECAO = :SECAO")});
    // Changing the order counts as a change of statement too, so each abre below reads again in
    // the new order.
    subsecoes.setOrdem(QStringLiteral("ORDER BY S.NOME DESC"));
    subsecoes.abre();
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("SHAMPOOS"), QStringLiteral("SABONETES")}));
    subsecoes.setOrdem(QStringLiteral("ORDER BY S.NOME"));
    subsecoes.abre();
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("SABONETES"), QStringLiteral("SHAMPOOS")}));

    // A name that the statement does not contain raises at once, so a misspelled parameter cannot
    // go unnoticed.
    EXPECT_THROW(subsecoes.parametro(QStringLiteral("SESSAO"), std::int64_t(1)), fb::FbError);
}

TEST_F(ConsultaTest, RowsReadInAReadOnlyTransactionKeptOpenWhilePostsCommitAtOnce)
{
    // The false turns auto-commit off, so this transaction stays open from one reading to the next
    // until the test ends it.
    Transacao leitura{conexao, QStringLiteral("Leitura"), fb::TransactionOptions::reading(), false};
    // From here on the dataset reads through leitura and goes on writing through rw.
    secoes.defineTransacaoLeitura(leitura);
    const auto nomes = [&] {
        QStringList lista;
        for (const fb::Row &linha : secoes.linhas())
            lista << linha.string(QStringLiteral("SECAO"));
        return lista;
    };
    secoes.abre();
    EXPECT_TRUE(leitura.ativa()); // kept for the next reading
    EXPECT_FALSE(rw.ativa());     // nothing to commit

    // A post goes through the writing transaction and is committed; the
    // reading transaction, read committed, sees it at the next reading.
    secoes.insere();
    secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("HIGIENE"));
    ASSERT_TRUE(secoes.grava());
    EXPECT_FALSE(rw.ativa());
    EXPECT_TRUE(nomesDasSecoes().contains(QStringLiteral("HIGIENE")));
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (900, 'OUTRO CAIXA')"));
    secoes.atualiza();
    // The three initial sections plus HIGIENE and OUTRO CAIXA.
    EXPECT_EQ(secoes.quantidade(), 5);
    EXPECT_TRUE(nomes().contains(QStringLiteral("OUTRO CAIXA")));
    // Rows are ordered by code and 900 is the highest, so the last row is OUTRO CAIXA. Its
    // deletion goes through rw, since leitura is read-only.
    secoes.ultimo();
    secoes.exclui();
    EXPECT_FALSE(nomesDasSecoes().contains(QStringLiteral("OUTRO CAIXA")));

    // While the writing transaction is explicit the rows are read in it,
    // with what it wrote and has not committed.
    {
        // Its owner goes out of scope at the end of the block without a commit, so PENDENTE is
        // rolled back there.
        TransacaoExplicita explicita = rw.inicia();
        conexao.execute(rw.emUso(), QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (901, 'PENDENTE')"));
        // Read through leitura, the uncommitted row would be missing, and a screen would not show
        // what its own operation had just written.
        secoes.atualiza();
        EXPECT_TRUE(nomes().contains(QStringLiteral("PENDENTE")));
    }
    // With no explicit transaction open, the reading goes back to leitura, and the four remaining
    // sections are counted.
    secoes.atualiza();
    EXPECT_FALSE(nomes().contains(QStringLiteral("PENDENTE")));
    EXPECT_EQ(secoes.quantidade(), 4);
    // Nothing else ends this transaction, since it does not commit by itself.
    leitura.desfaz();
}

TEST_F(ConsultaTest, AnExplicitTransactionLeftUnfinishedIsRolledBackByItsOwner)
{
    // A Consulta can also hold a statement that returns no rows; it is run with executa, not
    // opened.
    Consulta comando(conexao, rw, QStringLiteral("QEXEC"),
                     QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (:CODIGO, :SECAO)"));
    // The exception leaves the function while transacao is alive, so its destructor is what must
    // undo the insertion. No catch or explicit rollback is needed in the caller.
    const auto gravaSemTerminar = [&] {
        TransacaoExplicita transacao = rw.inicia();
        comando.parametro(QStringLiteral("CODIGO"), std::int64_t(201));
        comando.parametro(QStringLiteral("SECAO"), QStringLiteral("ORTOPEDIA"));
        comando.executa();
        throw std::runtime_error("the caller gave up before committing");
    };
    EXPECT_THROW(gravaSemTerminar(), std::runtime_error);
    // Both flags must be down: a transaction still marked explicit would make the next statement
    // wait for a commit that never comes.
    EXPECT_FALSE(rw.ativa());
    EXPECT_FALSE(rw.explicita());
    EXPECT_EQ(nomesDasSecoes().size(), 3);

    // A statement run after it is committed on its own.
    comando.parametro(QStringLiteral("CODIGO"), std::int64_t(202));
    comando.parametro(QStringLiteral("SECAO"), QStringLiteral("INFANTIL"));
    comando.executa();
    EXPECT_EQ(nomesDasSecoes().last(), QStringLiteral("INFANTIL"));

    // A finished transaction is left alone by its owner, even when a later
    // explicit transaction is open when the owner goes.
    {
        TransacaoExplicita primeira = rw.inicia();
        // The commit is made on rw directly, not through primeira, which must still recognise that
        // its own transaction is over.
        rw.confirma();
        TransacaoExplicita segunda = rw.inicia();
        comando.parametro(QStringLiteral("CODIGO"), std::int64_t(203));
        comando.parametro(QStringLiteral("SECAO"), QStringLiteral("DERMOCOSMETICOS"));
        comando.executa();
        // Assigning an empty owner makes primeira let go, as its destructor would. If it rolled
        // back whatever rw has open at that moment, it would undo the insertion made under
        // segunda.
        primeira = TransacaoExplicita();
        EXPECT_TRUE(segunda.pendente());
        segunda.confirma();
    }
    // Code 203 is the highest, so it comes last once it is committed.
    EXPECT_EQ(nomesDasSecoes().last(), QStringLiteral("DERMOCOSMETICOS"));
}

TEST_F(ConsultaTest, PostsInsideAnExplicitTransactionWaitForItsCommit)
{
    secoes.abre();
    int commits = 0;
    // Counts real commits, to tell one commit for the whole block from one for each post.
    rw.AfterCommit = [&] { ++commits; };
    {
        TransacaoExplicita transacao = rw.inicia();
        secoes.insere();
        secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("HIGIENE"));
        secoes.grava();
        // Goes to MEDICAMENTOS, the row with code 101, which is then deleted in the same
        // transaction as the insertion.
        secoes.move(0);
        secoes.exclui();
        EXPECT_EQ(nomesDasSecoes().size(), 3); // nothing visible yet
        EXPECT_EQ(commits, 0);
        transacao.confirma();
    }
    // The insertion and the deletion became visible together, in one commit. HIGIENE comes first
    // because its generated code is below 101.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(nomesDasSecoes(), (QStringList{QStringLiteral("HIGIENE"), QStringLiteral("PERFUMARIA"),
                                             QStringLiteral("CONVENIENCIA")}));
}

TEST_F(ConsultaTest, AnUpdateOfARowAnotherTerminalDeletedIsReported)
{
    secoes.abre();
    db.execute(QStringLiteral("DELETE FROM SECAO WHERE CODIGO = 101"));
    secoes.edita();
    secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("REMEDIOS"));
    // The update finds no row with code 101. That is not an error to the database, so grava has to
    // notice that nothing was changed and raise; otherwise the user would believe the name was
    // saved.
    EXPECT_THROW(secoes.grava(), fb::FbError);
    // The edit is kept, so the typed value is not lost, and the failed attempt leaves no
    // transaction open.
    EXPECT_EQ(secoes.estado(), Consulta::Estado::Edicao);
    EXPECT_FALSE(rw.ativa());
}

TEST_F(ConsultaTest, EachShapeOfPostIsPreparedOnceAndKeptForItsConnection)
{
    // The statements the connections hold prepared, by the start of their text.
    const auto preparados = [&](const char *inicio) {
        // Firebird lists the prepared statements of its connections in MON$STATEMENTS. The
        // identifiers are returned and not just a count, because a statement dropped and prepared
        // again would give the same count with a different identifier.
        std::vector<std::int64_t> ids;
        for (const fb::Row &linha :
             db.query(QStringLiteral("SELECT MON$STATEMENT_ID FROM MON$STATEMENTS WHERE MON$SQL_TEXT STARTING WITH ?"
                                     " ORDER BY 1"),
                      {QString::fromLatin1(inicio)}))
            ids.push_back(*linha.integer(QStringLiteral("MON$STATEMENT_ID")));
        return ids;
    };
    // Must match the start of the text that Consulta generates for a post that changes only the
    // name; a change in how that text is built breaks the search, not the reuse.
    const char *const alteracao = "UPDATE SECAO SET SECAO = ? WHERE CODIGO = ?";
    // An ASSERT inside this lambda leaves only the lambda; the test itself goes on.
    const auto renomeia = [&](int linha, const QString &nome) {
        ASSERT_TRUE(secoes.move(linha));
        secoes.edita();
        secoes.setCampo(QStringLiteral("SECAO"), nome);
        ASSERT_TRUE(secoes.grava());
    };
    secoes.abre();
    renomeia(0, QStringLiteral("REMEDIOS"));
    const std::vector<std::int64_t> primeiro = preparados(alteracao);
    ASSERT_EQ(primeiro.size(), 1u);
    renomeia(1, QStringLiteral("BELEZA"));
    renomeia(2, QStringLiteral("LOJA"));
    // Two more renames of other rows left the same identifier, so the statement was reused with
    // new values and not prepared again.
    EXPECT_EQ(preparados(alteracao), primeiro);
    for (const char *nome : {"HIGIENE", "INFANTIL"}) {
        secoes.insere();
        secoes.setCampo(QStringLiteral("SECAO"), QString::fromLatin1(nome));
        ASSERT_TRUE(secoes.grava());
    }
    // Two insertions with the same columns share a single statement.
    EXPECT_EQ(preparados("INSERT INTO SECAO").size(), 1u);
    EXPECT_EQ(nomesDasSecoes(), (QStringList{QStringLiteral("HIGIENE"), QStringLiteral("INFANTIL"), QStringLiteral("REMEDIOS"),
                                             QStringLiteral("BELEZA"), QStringLiteral("LOJA")}));

    // On a connection made anew the statements are prepared on it.
    conexao = fb::Attachment::connect(db.userParams());
    secoes.atualiza();
    renomeia(0, QStringLiteral("FARMACIA"));
    EXPECT_EQ(nomesDasSecoes().front(), QStringLiteral("FARMACIA"));
    // One statement again: the one of the old connection is gone, and the rename prepared its own
    // on the new connection.
    EXPECT_EQ(preparados(alteracao).size(), 1u);
}

} // namespace
