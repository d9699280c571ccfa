/*
 * Checks how a Consulta behaves while its rows come in batches and its cursor may still be open.
 * The fixture fills SECAO with a known register and sets up two datasets, secoes and subsecoes, on
 * one shared transaction, rw. The tests open or walk a dataset, disturb it by moving, posting,
 * rolling back or closing, then compare position, rows read, grid signals and table contents with
 * what the seeded codes predict. A rule that recurs is that rw stays active while a cursor has
 * rows left and ends with the reading. Table contents are asked through db, a separate connection,
 * so uncommitted work does not show there.
 */
#include "common/cadastro/ListaConsulta.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/HandlerGuard.h"
#include "common/fb/FbError.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace dolvero;

namespace {

// Not a multiple of the batch, so the last read comes back short: with batches of 100, the fourth
// brings rows 301 to 350.
constexpr int Secoes = 350; // three batches and a half
constexpr int Lote = Consulta::LinhasPorLote;

// A section register of 350 rows read in key order: the key's index gives
// the rows one by one as the cursor reads on, so a cursor left open sees
// what is written after it opened.
class LeituraParcial : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            // The seeding has its own transaction and block, so it is committed and gone before a
            // test starts and rw is still inactive then.
            fb::Transaction tra(conexao);
            fb::Statement insere =
                conexao.prepare(tra, QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (?, ?)"));
            for (int i = 1; i <= Secoes; ++i) {
                // Codes run from 1001 to 1350, so the row at zero-based position p has code 1001 +
                // p. Many expected values below rest on this.
                insere.bind({std::int64_t(1000 + i), QStringLiteral("SECAO %1").arg(i)});
                insere.execute(tra);
            }
            tra.commit();
        }
        // Posts need the table and its key column. The generator supplies CODIGO where a test
        // inserts a row and sets just the name.
        secoes.defineTabela(QStringLiteral("SECAO"), {QStringLiteral("CODIGO")});
        secoes.defineGerador(QStringLiteral("CODIGO"), QStringLiteral("GEN_SECAO_ID"));
        // Moves generated keys far above 1350, so an inserted row sorts after the seeded ones and
        // an open cursor can still come upon it.
        db.executeImmediate(QStringLiteral("ALTER SEQUENCE GEN_SECAO_ID RESTART WITH 5000"));
    }

    // The codes of the dataset's rows, in its order.
    std::vector<std::int64_t> codigos(const std::vector<fb::Row> &linhas)
    {
        std::vector<std::int64_t> lista;
        // The result of integer() is dereferenced unchecked, so the rows must carry a CODIGO that
        // is not null.
        for (const fb::Row &linha : linhas)
            lista.push_back(*linha.integer(QStringLiteral("CODIGO")));
        return lista;
    }
    // The codes in the table now, in key order.
    std::vector<std::int64_t> codigosNaTabela()
    {
        return codigos(db.query(QStringLiteral("SELECT CODIGO FROM SECAO ORDER BY CODIGO")));
    }

    // Declaration order matters: db supplies the parameters for conexao, which rw and the datasets
    // are built on. Destruction runs the other way, datasets first and the database last.
    test::ShopDatabase db;
    fb::Attachment conexao = fb::Attachment::connect(db.userParams());
    // Shared by both datasets, so a post through subsecoes commits or rolls back the very
    // transaction in which secoes has its cursor.
    Transacao rw{conexao, QStringLiteral("RW"), fb::TransactionOptions::readWrite(), true};
    Consulta secoes{conexao, rw, QStringLiteral("TBSecao"), QStringLiteral("SELECT CODIGO, SECAO FROM SECAO"), {},
                    QStringLiteral("ORDER BY CODIGO")};
    Consulta subsecoes{conexao, rw, QStringLiteral("TBSubsecao"), QStringLiteral("SELECT CODIGO, NOME, SECAO FROM SUBSECAO")};
};

TEST_F(LeituraParcial, OpensWithTheFirstBatchAndReadsOnWhateverNeedsMoreRows)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Consulta &)> faz;
        // Counted from 0. A move or search that fails must leave it where it was, here at 0.
        int posicao;         // the current row afterwards
        bool completa;       // every row read
        int lidasNoMinimo;
    };
    // completa depends on the batch the target falls in. Code 1201 is at position 200, in the
    // third batch, so rows remain; SECAO 333 is at 332, in the short fourth batch, which ends the
    // reading. A search without a match has to read to the end before it can answer false.
    const Caso casos[] = {
        {"quantidade", [](Consulta &c) { EXPECT_EQ(c.quantidade(), Secoes); }, 0, true, Secoes},
        {"linhas", [](Consulta &c) { EXPECT_EQ(int(c.linhas().size()), Secoes); }, 0, true, Secoes},
        {"ultimo", [](Consulta &c) { EXPECT_TRUE(c.ultimo()); }, Secoes - 1, true, Secoes},
        {"move beyond the batch", [](Consulta &c) { EXPECT_TRUE(c.move(250)); }, 250, false, 251},
        {"move past the end", [](Consulta &c) { EXPECT_FALSE(c.move(Secoes)); }, 0, true, Secoes},
        {"localiza a code further on", [](Consulta &c) { EXPECT_TRUE(c.localiza(QStringLiteral("CODIGO"), 1201)); },
         200, false, 201},
        {"localiza a name further on",
         [](Consulta &c) { EXPECT_TRUE(c.localiza(QStringLiteral("SECAO"), QStringLiteral("secao 333"), Qt::CaseInsensitive)); },
         332, true, 333},
        {"localiza a whole row further on",
         [](Consulta &c) {
             ASSERT_TRUE(c.move(210));
             // A copy, because the current row changes with the next move. Going back to 0 makes
             // localiza search for the row instead of finding itself already on it.
             const fb::Row procurada = *c.linhaAtual();
             ASSERT_TRUE(c.move(0));
             EXPECT_TRUE(c.localiza(procurada));
         },
         210, false, 211},
        {"localizaInicio a name further on, in any letter case",
         [](Consulta &c) { EXPECT_TRUE(c.localizaInicio(QStringLiteral("SECAO"), QStringLiteral("secao 333"))); }, 332,
         true, 333},
        {"localizaInicio the first row that starts so",
         [](Consulta &c) { EXPECT_TRUE(c.localizaInicio(QStringLiteral("SECAO"), QStringLiteral("Secao 1"))); }, 0, false,
         Lote},
        {"localizaInicio takes the beginning only",
         [](Consulta &c) { EXPECT_FALSE(c.localizaInicio(QStringLiteral("SECAO"), QStringLiteral("ECAO"))); }, 0, true,
         Secoes},
        {"localiza what is not there",
         [](Consulta &c) { EXPECT_FALSE(c.localiza(QStringLiteral("CODIGO"), std::int64_t(999))); }, 0, true, Secoes},
        {"leMais", [](Consulta &c) { EXPECT_EQ(c.leMais(), Lote); }, 0, false, 2 * Lote},
    };
    for (const Caso &caso : casos) {
        // Closing drops what the previous case read, so each case starts again from exactly one
        // batch.
        secoes.fecha();
        secoes.abre();
        ASSERT_EQ(secoes.lidas(), Lote) << caso.nome;
        ASSERT_FALSE(secoes.completa()) << caso.nome;
        EXPECT_FALSE(secoes.vazia()) << caso.nome;
        // The transaction goes on while the cursor is open.
        EXPECT_TRUE(rw.ativa()) << caso.nome;

        caso.faz(secoes);
        EXPECT_EQ(secoes.posicao(), caso.posicao) << caso.nome;
        EXPECT_EQ(secoes.completa(), caso.completa) << caso.nome;
        // A lower bound, because reading goes by batches: move(250) needs 251 rows but may leave
        // 300 read.
        EXPECT_GE(secoes.lidas(), caso.lidasNoMinimo) << caso.nome;
        EXPECT_EQ(rw.ativa(), !caso.completa) << caso.nome; // committed once read to the end
        if (const fb::Row *atual = secoes.linhaAtual()) {
            EXPECT_EQ(atual->integer(QStringLiteral("CODIGO")), 1001 + caso.posicao) << caso.nome;
        }
    }
    // Every row once, in order.
    std::vector<std::int64_t> esperado;
    for (int i = 1; i <= Secoes; ++i)
        esperado.push_back(1000 + i);
    // The last case left 200 rows read, so linhas() fetches the other 150 here. Comparing the
    // whole list shows that batches join without a gap or a repeat.
    EXPECT_EQ(codigos(secoes.linhas()), esperado);
}

TEST_F(LeituraParcial, TheGridReadsWhatItShowsAndMoreAsItScrollsDown)
{
    ModeloConsulta modelo(secoes, {{QStringLiteral("CODIGO")}, {QStringLiteral("SECAO")}});
    QTableView grade;
    // Small enough to show far fewer rows than a batch, so merely opening the dataset gives the
    // view no cause to fetch a second one.
    grade.resize(400, 300);
    modelo.acompanha(grade);
    grade.show();
    secoes.abre();
    // Layout and fetching in the view happen on events, so they must run before the row count
    // means anything.
    QApplication::processEvents();
    EXPECT_EQ(modelo.rowCount(), Lote);
    EXPECT_TRUE(modelo.canFetchMore({}));
    EXPECT_EQ(modelo.data(modelo.index(Lote - 1, 0)).toString(), QString::number(1000 + Lote));

    // Scrolling to the last row read asks for the next batch, until there is no more.
    int rodadas = 0;
    // The row count should go 100, 200, 300, 350, which takes three rounds. The limit of 10 keeps
    // a model that stops fetching from looping forever.
    while (modelo.canFetchMore({}) && ++rodadas < 10) {
        const int antes = modelo.rowCount();
        grade.scrollToBottom();
        grade.verticalScrollBar()->setValue(grade.verticalScrollBar()->maximum());
        QApplication::processEvents();
        EXPECT_GT(modelo.rowCount(), antes) << rodadas;
    }
    EXPECT_EQ(modelo.rowCount(), Secoes);
    EXPECT_EQ(grade.verticalHeader()->count(), Secoes);
    EXPECT_TRUE(secoes.completa());
    EXPECT_EQ(modelo.data(modelo.index(Secoes - 1, 1)).toString(), QStringLiteral("SECAO %1").arg(Secoes));
}

TEST_F(LeituraParcial, RowsReadForAnotherReasonReachTheGridAndItsCurrentRowFollows)
{
    ModeloConsulta modelo(secoes, {{QStringLiteral("CODIGO")}, {QStringLiteral("SECAO")}});
    QTableView grade;
    modelo.acompanha(grade);
    secoes.abre();
    ASSERT_EQ(modelo.rowCount(), Lote);
    // Attached after the first batch is in, so the spies count just the rows that ultimo() brings.
    QSignalSpy antes(&modelo, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy depois(&modelo, &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(secoes.ultimo());
    EXPECT_EQ(modelo.rowCount(), Secoes);
    EXPECT_EQ(grade.verticalHeader()->count(), Secoes);
    // The remaining 250 rows must be announced as one insertion, positions 100 to 349, and not
    // batch by batch. The assertion also guards front() below.
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(antes.size(), 1);
    EXPECT_EQ(depois.front().at(1).toInt(), Lote);
    EXPECT_EQ(depois.front().at(2).toInt(), Secoes - 1);
    EXPECT_EQ(grade.currentIndex().row(), Secoes - 1);
    // Choosing a row in the grid moves the dataset there.
    grade.setCurrentIndex(modelo.index(42, 0));
    EXPECT_EQ(secoes.posicao(), 42);
}

// The risk here is a row counted twice: once as the dataset's own posted row and again when the
// open cursor reaches it in key order. Each case changes the table after one batch, then reads to
// the end and compares codes with the table.
TEST_F(LeituraParcial, PostsAndDeletesOnAPartlyReadCursorSeeEveryRowOnce)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Consulta &)> faz;
        int diferenca; // rows in the table afterwards, against before
    };
    const Caso casos[] = {
        // The new row's key (from the generator) is past every row the cursor still has to read.
        {"insert",
         [](Consulta &c) {
             c.insere();
             c.setCampo(QStringLiteral("SECAO"), QStringLiteral("NOVA"));
             ASSERT_TRUE(c.grava());
         },
         1},
        // The first row takes a key past the rest.
        {"edit of the key",
         [](Consulta &c) {
             c.edita();
             c.setCampo(QStringLiteral("CODIGO"), std::int64_t(9000));
             ASSERT_TRUE(c.grava());
         },
         0},
        {"delete",
         [](Consulta &c) {
             ASSERT_TRUE(c.move(10));
             c.exclui();
         },
         -1},
        {"refresh on a row beyond the first batch",
         [](Consulta &c) {
             ASSERT_TRUE(c.move(250));
             // Kept before the refresh, which reads the rows again and must return to the same
             // position and the same code, even beyond the first batch.
             const fb::Value codigo = c.campo(QStringLiteral("CODIGO"));
             c.atualiza();
             EXPECT_EQ(c.posicao(), 250);
             EXPECT_EQ(c.campo(QStringLiteral("CODIGO")), codigo);
         },
         0},
    };
    for (const Caso &caso : casos) {
        // Measured anew for each case because changes accumulate: the table holds 350 rows, then
        // 351 after the insert, 351 after the key edit and 350 after the delete.
        const std::size_t antes = codigosNaTabela().size();
        secoes.fecha();
        secoes.abre();
        ASSERT_FALSE(secoes.completa()) << caso.nome;
        caso.faz(secoes);
        // Reading to the end also commits rw, which is what lets the query through db see the
        // changes compared below.
        std::vector<std::int64_t> lidos = codigos(secoes.linhas());
        EXPECT_EQ(int(lidos.size()), int(antes) + caso.diferenca) << caso.nome;
        // Posted rows stay where the dataset has them, which need not be key order, so both sides
        // are compared sorted. A duplicate or a lost row still shows.
        std::sort(lidos.begin(), lidos.end());
        EXPECT_EQ(lidos, codigosNaTabela()) << caso.nome;
        EXPECT_FALSE(rw.ativa()) << caso.nome;
    }
}

TEST_F(LeituraParcial, ACommitOnTheCursorsTransactionLetsItReadOn)
{
    const auto subsecoesNaTabela = [&] { return db.query(QStringLiteral("SELECT CODIGO FROM SUBSECAO")).size(); };
    subsecoes.defineTabela(QStringLiteral("SUBSECAO"), {QStringLiteral("CODIGO")});
    subsecoes.defineGerador(QStringLiteral("CODIGO"), QStringLiteral("GEN_SUBSECAO_ID"));
    secoes.abre();
    ASSERT_FALSE(secoes.completa());

    // A post of another dataset, committed at once in auto-commit mode.
    subsecoes.insere();
    subsecoes.setCampo(QStringLiteral("NOME"), QStringLiteral("AUTOMATICA"));
    ASSERT_TRUE(subsecoes.grava());
    EXPECT_EQ(subsecoes.quantidade(), 1);
    EXPECT_EQ(subsecoesNaTabela(), 1u); // another connection sees it
    // The post is committed, yet rw remains active because the cursor of secoes still has 250 rows
    // to deliver.
    EXPECT_TRUE(rw.ativa());

    // An explicit transaction committed.
    {
        TransacaoExplicita explicita = rw.inicia();
        subsecoes.insere();
        subsecoes.setCampo(QStringLiteral("NOME"), QStringLiteral("EXPLICITA"));
        ASSERT_TRUE(subsecoes.grava());
        // Still 1: inside an explicit transaction a post waits for confirma(), so the other
        // connection does not see the second row yet.
        EXPECT_EQ(subsecoesNaTabela(), 1u);
        explicita.confirma();
    }
    EXPECT_EQ(subsecoesNaTabela(), 2u);

    // Position 150 lies in the second batch, so this fetches through a cursor that has lived
    // through both commits.
    ASSERT_TRUE(secoes.move(150));
    EXPECT_EQ(secoes.quantidade(), Secoes);
    // The transaction ends with the reading.
    EXPECT_FALSE(rw.ativa());
}

TEST_F(LeituraParcial, ARollbackReadsTheRestFirstAndUndoesOnlyTheWork)
{
    subsecoes.defineTabela(QStringLiteral("SUBSECAO"), {QStringLiteral("CODIGO")});
    subsecoes.defineGerador(QStringLiteral("CODIGO"), QStringLiteral("GEN_SUBSECAO_ID"));
    ModeloConsulta modelo(secoes);
    {
        TransacaoExplicita explicita = rw.inicia();
        secoes.abre(); // read in the explicit transaction
        ASSERT_FALSE(secoes.completa());
        subsecoes.insere();
        subsecoes.setCampo(QStringLiteral("NOME"), QStringLiteral("DESFEITA"));
        ASSERT_TRUE(subsecoes.grava());
        // Rolling back would end the cursor with 250 rows unread, so they are read first. The
        // dataset and its model end up with all 350 rows, while the subsection is undone.
        explicita.desfaz();
    }
    EXPECT_TRUE(secoes.completa());
    EXPECT_EQ(modelo.rowCount(), Secoes);
    EXPECT_EQ(secoes.quantidade(), Secoes);
    EXPECT_TRUE(db.query(QStringLiteral("SELECT CODIGO FROM SUBSECAO")).empty());
    EXPECT_FALSE(rw.ativa());

    // A failed post in auto-commit mode rolls back as well.
    secoes.abre();
    // The dataset was read to the end above. Closing and opening it again gives the failing post a
    // partly read cursor to deal with.
    secoes.fecha();
    secoes.abre();
    ASSERT_FALSE(secoes.completa());
    subsecoes.insere();
    subsecoes.setCampo(QStringLiteral("SECAO"), std::int64_t(99999)); // no such section
    EXPECT_THROW(subsecoes.grava(), fb::FbError);
    // The refused row is still being edited after the exception and has to be dropped explicitly.
    subsecoes.cancela();
    EXPECT_EQ(secoes.quantidade(), Secoes);
    EXPECT_FALSE(rw.ativa());
}

TEST_F(LeituraParcial, ClosingOrDroppingAPartlyReadDatasetEndsItsReading)
{
    secoes.abre();
    ASSERT_TRUE(rw.ativa());
    secoes.fecha();
    // With its one open cursor closed and no work pending, the transaction has nothing to stay
    // active for.
    EXPECT_FALSE(rw.ativa());
    EXPECT_EQ(secoes.lidas(), 0);
    secoes.abre();
    EXPECT_EQ(secoes.quantidade(), Secoes);

    // Read again with another WHERE (the statement prepared anew).
    secoes.fecha();
    secoes.abre();
    // Changing the WHERE closes the dataset, so it must be opened again. Codes 1301 to 1350
    // remain, which is 350 - 300 = 50 rows.
    secoes.setWhere({QStringLiteral("WHERE CODIGO > 1300")});
    EXPECT_FALSE(secoes.aberta());
    secoes.abre();
    EXPECT_EQ(secoes.quantidade(), Secoes - 300);

    // A dataset that goes with its cursor open lets go of the transaction's
    // cursor list; a transaction that goes first drops the dataset's cursor.
    auto outra = std::make_unique<Consulta>(conexao, rw, QStringLiteral("outra"),
                                            QStringLiteral("SELECT CODIGO FROM SECAO ORDER BY CODIGO"));
    outra->abre();
    // secoes has been read to the end by now, so the one reading counted here is that of outra.
    EXPECT_TRUE(rw.temLeitura());
    outra.reset();
    EXPECT_FALSE(rw.temLeitura());
    rw.confirma();
    EXPECT_FALSE(rw.ativa());

    // Held by pointer so that it can be destroyed before the dataset that reads in it, the reverse
    // of the usual order.
    auto curta = std::make_unique<Transacao>(conexao, QStringLiteral("curta"), fb::TransactionOptions::reading(), true);
    Consulta leitora(conexao, *curta, QStringLiteral("leitora"), QStringLiteral("SELECT CODIGO FROM SECAO ORDER BY CODIGO"));
    leitora.abre();
    ASSERT_FALSE(leitora.completa());
    curta.reset();
    // Complete here means that no cursor is left to read from, not that the table was exhausted:
    // the 100 rows already read stay and no more will come.
    EXPECT_TRUE(leitora.completa());
    EXPECT_EQ(leitora.lidas(), Lote);
}

TEST_F(LeituraParcial, AfterTheConnectionWasReplacedTheRowsAreReadAgainOnTheNewOne)
{
    secoes.abre();
    ASSERT_TRUE(secoes.move(150));
    ASSERT_FALSE(secoes.completa());
    // Assigned in place, since rw and the datasets were built on this object. The open cursor
    // belonged to the old connection, so atualiza() has to run the query again and read up to
    // position 150, code 1151.
    conexao = fb::Attachment::connect(db.userParams());
    secoes.atualiza();
    EXPECT_EQ(secoes.posicao(), 150);
    EXPECT_EQ(secoes.campo(QStringLiteral("CODIGO")), fb::Value(std::int64_t(1151)));
    EXPECT_EQ(secoes.quantidade(), Secoes);
    EXPECT_FALSE(rw.ativa());
}

TEST_F(LeituraParcial, APostOrDeleteTellsTheGridItsRowAndTheGridKeepsItsPlace)
{
    ModeloConsulta modelo(secoes, {{QStringLiteral("CODIGO")}, {QStringLiteral("SECAO")}});
    QTableView grade;
    grade.resize(400, 300);
    modelo.acompanha(grade);
    grade.show();
    secoes.abre();
    ASSERT_TRUE(secoes.move(60));
    QApplication::processEvents();
    const int rolagem = grade.verticalScrollBar()->value();
    // With the bar at 0 the later check would prove nothing, because a model reset also sends the
    // grid to the top.
    ASSERT_GT(rolagem, 0);
    // Attached after opening and moving, so the signals seen come from the edit, the insert and
    // the delete alone.
    QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
    QSignalSpy alteradas(&modelo, &QAbstractItemModel::dataChanged);
    QSignalSpy inseridas(&modelo, &QAbstractItemModel::rowsInserted);
    QSignalSpy removidas(&modelo, &QAbstractItemModel::rowsRemoved);

    secoes.edita();
    secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("ALTERADA"));
    ASSERT_TRUE(secoes.grava());
    QApplication::processEvents();
    EXPECT_EQ(grade.verticalScrollBar()->value(), rolagem);
    EXPECT_EQ(grade.currentIndex().row(), 60);
    EXPECT_EQ(modelo.data(modelo.index(60, 1)).toString(), QStringLiteral("ALTERADA"));
    ASSERT_FALSE(alteradas.isEmpty());
    EXPECT_EQ(alteradas.last().at(0).toModelIndex().row(), 60);

    secoes.insere(); // after the rows read so far (the grid, shown there, may read on)
    // At least one, because the visible grid may fetch another batch. The new row is announced
    // first, so front() is the one to examine.
    ASSERT_GE(inseridas.size(), 1);
    EXPECT_EQ(inseridas.front().at(1).toInt(), Lote);
    EXPECT_EQ(inseridas.front().at(2).toInt(), Lote);
    EXPECT_EQ(grade.currentIndex().row(), Lote);
    secoes.cancela();
    secoes.move(60);
    secoes.exclui();
    ASSERT_EQ(removidas.size(), 2); // the new row cancelled, then the row deleted
    EXPECT_EQ(removidas.front().at(1).toInt(), Lote);
    EXPECT_EQ(removidas.last().at(1).toInt(), 60);
    EXPECT_EQ(modelo.rowCount(), secoes.lidas());
    // The row that followed the deleted one moves up to position 60 and becomes current, so the
    // grid keeps its place.
    EXPECT_EQ(grade.currentIndex().row(), 60);
    EXPECT_TRUE(reinicios.isEmpty());
}

TEST_F(LeituraParcial, ALookUpListThatCannotReadItsRowsReportsItAndTheOthersStillHear)
{
    // The 150th section divides by zero: the list reads the first batch, then fails.
    Consulta lista(conexao, rw, QStringLiteral("QLista"),
                   QStringLiteral("SELECT CODIGO, SECAO, 1 / (CODIGO - 1150) AS X FROM SECAO"), {},
                   QStringLiteral("ORDER BY CODIGO"));
    ListaConsulta combo;
    combo.fonte(lista, QStringLiteral("CODIGO"), QStringLiteral("SECAO"));
    // Connected after the combo, so a failure that broke off the notices would leave this spy
    // empty.
    QSignalSpy posicao(&lista, &Consulta::posicaoMudou);
    std::vector<QString> erros;
    // The handler captures the local erros by reference, so the previous one is put back right
    // after abre(), before an assertion can leave the test. For the same reason abre() is checked
    // with EXPECT and not ASSERT.
    const ErrorHandler anterior =
        setErrorHandler([&](QObject *, const std::exception &erro) { erros.push_back(exceptionText(erro)); });
    EXPECT_NO_THROW(lista.abre());
    setErrorHandler(anterior);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_TRUE(erros.front().contains(QLatin1String("divi"), Qt::CaseInsensitive)) << erros.front().toStdString();
    // The notices after the failing one were heard.
    EXPECT_EQ(posicao.size(), 1);
    EXPECT_EQ(lista.posicao(), 0);
}

TEST_F(LeituraParcial, ANewRowAmongTheRowsReadIsDroppedWithoutMovingTheOthers)
{
    secoes.abre();
    secoes.insere(); // after the first batch
    secoes.setCampo(QStringLiteral("SECAO"), QStringLiteral("NOVA"));
    ASSERT_EQ(secoes.posicao(), Lote);
    ASSERT_EQ(secoes.leMais(), Lote); // rows read after it
    // Positions 0 to 99 hold codes 1001 to 1100, 100 the new row and 101 onwards 1101 and up, so
    // position 150 is code 1150. Once the new row is dropped that code sits at 149, and the move
    // must still reach it.
    const fb::Value alvo = secoes.linhasLidas()[150][QStringLiteral("CODIGO")];
    // Leaving the new row posts it; its handler drops it on the way.
    secoes.BeforePost = [](Consulta &c) { c.cancela(); };
    ASSERT_TRUE(secoes.move(150));
    EXPECT_EQ(secoes.campo(QStringLiteral("CODIGO")), alvo);
    // The cancelled row was not posted, so the count is the seeded 350 and not 351.
    EXPECT_EQ(secoes.quantidade(), Secoes);
}

} // namespace

namespace {

// A reading from first row to last keeps no row, whatever else the
// transaction does meanwhile.
TEST_F(LeituraParcial, ARowByRowReadingHandsEveryRowOnceAndKeepsNone)
{
    const auto subsecoesNaTabela = [&] { return db.query(QStringLiteral("SELECT CODIGO FROM SUBSECAO")).size(); };
    subsecoes.defineTabela(QStringLiteral("SUBSECAO"), {QStringLiteral("CODIGO")});
    subsecoes.defineGerador(QStringLiteral("CODIGO"), QStringLiteral("GEN_SUBSECAO_ID"));
    secoes.abre(); // open before: closed by the reading
    std::vector<std::int64_t> lidos;
    // percorre() passes each row to the handler and returns how many it passed. The post at row
    // 150 commits rw in the middle, and the remaining 200 rows must still arrive.
    const int quantas = secoes.percorre([&](const fb::Row &linha) {
        lidos.push_back(*linha.integer(QStringLiteral("CODIGO")));
        // A post of another dataset, committed at once in auto-commit mode.
        if (lidos.size() == 150) {
            subsecoes.insere();
            subsecoes.setCampo(QStringLiteral("NOME"), QStringLiteral("NO MEIO"));
            ASSERT_TRUE(subsecoes.grava());
            EXPECT_EQ(subsecoesNaTabela(), 1u);
        }
    });
    EXPECT_EQ(quantas, Secoes);
    EXPECT_EQ(lidos, codigosNaTabela());
    EXPECT_FALSE(secoes.aberta());
    EXPECT_EQ(secoes.lidas(), 0);
    EXPECT_FALSE(rw.ativa());

    // With its parameters; none.
    Consulta maiores(conexao, rw, QStringLiteral("QMaiores"), QStringLiteral("SELECT CODIGO, SECAO FROM SECAO"),
                     {QStringLiteral("WHERE CODIGO > :MINIMO")}, QStringLiteral("ORDER BY CODIGO"));
    // The bound is 1347, so codes 1348, 1349 and 1350 qualify. With the next bound, 1350, none
    // does and the handler must not be called.
    maiores.parametro(QStringLiteral("MINIMO"), std::int64_t(1000 + Secoes - 3));
    EXPECT_EQ(maiores.percorre([](const fb::Row &) {}), 3);
    maiores.parametro(QStringLiteral("MINIMO"), std::int64_t(1000 + Secoes));
    EXPECT_EQ(maiores.percorre([](const fb::Row &) { ADD_FAILURE(); }), 0);
    EXPECT_FALSE(rw.ativa());
}

// A failure of the reading's handler ends the reading; a rollback of the
// transaction meanwhile cuts it short, which raises instead of ending it
// as if there were no more rows.
TEST_F(LeituraParcial, ARowByRowReadingCutShortRaises)
{
    // A type of its own, so the check passes just when the handler's exception comes through
    // unchanged, not wrapped or replaced by a database error.
    struct Falha
    {
    };
    int vistas = 0;
    EXPECT_THROW(secoes.percorre([&](const fb::Row &) {
        if (++vistas == 120)
            throw Falha{};
    }),
                 Falha);
    EXPECT_FALSE(rw.ativa());
    // The failed walk leaves the dataset usable: a new one starts from the first row and delivers
    // all 350.
    EXPECT_EQ(secoes.percorre([](const fb::Row &) {}), Secoes);

    TransacaoExplicita explicita = rw.inicia();
    vistas = 0;
    EXPECT_THROW(secoes.percorre([&](const fb::Row &) {
        // Unlike an opened dataset, whose remaining rows are read before a rollback, this reading
        // keeps no rows and cannot save the rest. It must raise, or the caller would take 120 rows
        // for the whole table.
        if (++vistas == 120)
            rw.desfaz();
    }),
                 fb::FbError);
    EXPECT_EQ(vistas, 120);
    EXPECT_FALSE(rw.ativa());
}

} // namespace
