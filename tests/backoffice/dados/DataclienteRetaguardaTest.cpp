/*
 * Runs the back office's data module against a test database, from connecting through explicit
 * transactions to the refresh of datasets held by several windows. The tests act through the
 * fixture's `dm` and check through `db`, which reaches the same tables without going through the
 * module, so a count taken there shows what was committed. Message boxes are answered and recorded
 * by `mensagens`; a test that may raise one installs the answers first and then looks at `asked`.
 * Several tests end by checking that `IBTReadWrite` is idle, because a transaction left running
 * would carry over into the next operation.
 */
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/dados/Consultas.h"
#include "backoffice/principal/ConsultasRetaguarda.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/support/DbTestHelpers.h"

#include <QDialog>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

using DataclienteRetaguarda = test::ModuloRetaguarda;

// Needs no call to `Conecta`: the fixture hands over a module that is already connected.
TEST_F(DataclienteRetaguarda, ConnectsAsTheApplicationUserWithTheContextAndEverySharedDatasetOpens)
{
    // A read transaction of its own keeps this query out of `IBTReadWrite`, whose state is checked
    // at the end.
    fb::Transaction tra(dm.IBDolvero, fb::TransactionOptions::reading());
    const auto linha = dm.IBDolvero.query(
        tra, QStringLiteral("SELECT CURRENT_USER AS USUARIO, RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC') AS TOKEN "
                            "FROM RDB$DATABASE"));
    tra.commit();
    EXPECT_EQ(linha.front().string(QStringLiteral("USUARIO")), QStringLiteral("USUARIO"));
    EXPECT_EQ(linha.front().string(QStringLiteral("TOKEN")), QStringLiteral("QUARTZOVELINDRAPEX852"));
    EXPECT_EQ(Datacliente, &dm);

    // Walking the module's children covers a dataset added later without a change here. Those with
    // no SQL yet, such as one whose text is set by its caller, have nothing to open.
    for (Consulta *consulta : dm.findChildren<Consulta *>()) {
        if (consulta->sql().isEmpty() || consulta == &dm.ProcSetContexto)
            continue;
        EXPECT_NO_THROW(consulta->abre()) << consulta->nome().toStdString();
    }
    // And every dataset a window makes, each with its table's key in its rows.
    QObject janela;
    // `janela` owns what `cria` makes, so these datasets go away at the end of the test, before
    // the fixture's module does.
    for (const DefinicaoConsulta *definicao : consultas::todas()) {
        if (definicao->selecao.isEmpty())
            continue;
        Consulta &consulta = dm.cria(*definicao, janela);
        EXPECT_NO_THROW(consulta.abre()) << definicao->nome.toStdString();
        // Asking for each key column by name catches a selection that leaves out its own key,
        // which opening alone would not show.
        for (const QString &coluna : definicao->chave)
            EXPECT_NO_THROW(consulta.descricaoCampo(coluna)) << definicao->nome.toStdString();
    }
    // Opening datasets for reading must not leave the write transaction running.
    EXPECT_FALSE(dm.IBTReadWrite.ativa());
}

} // namespace

namespace {

// Compared whole, with its final space and line break; what follows it in a message is the
// server's own text.
const QString PrefixoFalha =
    QStringLiteral("Falha na operação!!! Anote a mensagem abaixo e envie para a Kelmo System: \n");

// Both attempts insert the same CODIGO, so a single row at the end means the first one left
// nothing behind.
TEST_F(DataclienteRetaguarda, AFailedWriteRollsBackWithTheSupportMessageAndSucceedsOnceCorrected)
{
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    // The transaction is started once the statement has its text and is finished before
    // `transacao` goes out of scope. A failed write comes back as false from `FinalizarTransacao`,
    // not as an exception.
    const auto grava = [&](const QString &tributacao) {
        dm.QExec.setSql(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, TRIBUTACAO)"
                                       " VALUES (:CODIGO, :PRODUTO, :TRIBUTACAO)"));
        const TransacaoExplicita transacao = dm.IniciarTransacao(dm.QExec);
        dm.QExec.parametro(QStringLiteral("CODIGO"), QStringLiteral("789"));
        dm.QExec.parametro(QStringLiteral("PRODUTO"), QStringLiteral("XAROPE"));
        dm.QExec.parametro(QStringLiteral("TRIBUTACAO"), tributacao);
        return dm.FinalizarTransacao(dm.QExec, true, true);
    };
    const auto produtos = [&] { return db.query(QStringLiteral("SELECT CODIGO FROM PRODUTOS")).size(); };

    // The table's check constraint refuses this value, and its name has to reach the user after
    // the fixed prefix.
    EXPECT_FALSE(grava(QStringLiteral("Tributada")));
    ASSERT_EQ(mensagens.asked.size(), 1u);
    const QString &texto = mensagens.asked[0].text;
    EXPECT_TRUE(texto.startsWith(PrefixoFalha)) << texto.toStdString();
    EXPECT_TRUE(texto.mid(PrefixoFalha.size()).contains(QStringLiteral("CK_PRODUTOS_TRIBUTACAO"))) << texto.toStdString();
    EXPECT_EQ(mensagens.asked[0].kind, MessageKind::Error);
    EXPECT_EQ(produtos(), 0u);
    // The failure has also ended the transaction, so the corrected attempt starts one of its own.
    EXPECT_FALSE(dm.IBTReadWrite.ativa());

    // Emptied so that the check below speaks of the second attempt alone.
    mensagens.asked.clear();
    EXPECT_TRUE(grava(QStringLiteral("Isenta")));
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_EQ(produtos(), 1u);
}

// `proximoValor` tells the next value without drawing it. If the first draw gives 5, the second
// gives 6 and the helper answers 7, both before and after the refused names.
TEST_F(DataclienteRetaguarda, AutoIncrementoDrawsConsecutiveValuesAndRefusesWhatIsNotAName)
{
    const std::int64_t primeiro = dm.AutoIncremento(QStringLiteral("GEN_SECAO_ID"));
    // The lower-case name draws from the same generator.
    EXPECT_EQ(dm.AutoIncremento(QStringLiteral("gen_secao_id")), primeiro + 1);
    EXPECT_EQ(proximoValor("GEN_SECAO_ID"), primeiro + 2);

    // Each of these is refused before anything is drawn: text after the name, an empty name, a
    // leading digit, a space, a second statement.
    for (const char *nome : {"GEN_SECAO_ID, 100) NUMERO FROM RDB$DATABASE --", "", "1GEN", "GEN SECAO",
                             "GEN_SECAO_ID;DELETE FROM SECAO"}) {
        EXPECT_THROW(dm.AutoIncremento(QString::fromLatin1(nome)), fb::FbError) << nome;
    }
    EXPECT_EQ(proximoValor("GEN_SECAO_ID"), primeiro + 2);
    // A well-formed name still fails when the database has no such generator.
    EXPECT_THROW(dm.AutoIncremento(QStringLiteral("GEN_QUE_NAO_EXISTE")), fb::FbError);
}

TEST_F(DataclienteRetaguarda, TheSearchModeFollowsTheCompanyBothWaysAndASecondCallChangesNothing)
{
    // Lower case and two spaces on purpose: the operator has to be recognised however it is spaced
    // or written.
    const QStringList inicio{QStringLiteral("WHERE (CAST(CODIGO AS VARCHAR(40)) = :NOME)"),
                             QStringLiteral("OR (NOME starting  with :NOME)")};
    const QStringList contendo{QStringLiteral("WHERE (CAST(CODIGO AS VARCHAR(40)) = :NOME)"),
                               QStringLiteral("OR (NOME CONTAINING :NOME)")};
    const QStringList iniciando{QStringLiteral("WHERE (CAST(CODIGO AS VARCHAR(40)) = :NOME)"),
                                QStringLiteral("OR (NOME STARTING WITH :NOME)")};
    struct Caso
    {
        const char *valor;
        QStringList esperado;
    };
    // The mode goes to containing, to starting and back again, so each replacement is tried on
    // text the other one produced.
    const Caso casos[] = {{"Y", contendo}, {"N", iniciando}, {"Y", contendo}};
    Consulta pesquisa(dm.IBDolvero, dm.IBTReadWrite, QStringLiteral("pesquisa"),
                      QStringLiteral("SELECT CODIGO, NOME FROM CLIENTES"), inicio);
    for (const Caso &c : casos) {
        // Changed in the table itself, so `ConfiguraPesquisa` has to go by the current setting at
        // each call.
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = ?"), {QString::fromLatin1(c.valor)});
        pesquisa.parametro(QStringLiteral("NOME"), QStringLiteral("MA"));
        pesquisa.abre();
        dm.ConfiguraPesquisa(pesquisa);
        // Changing the conditions closes the dataset; the caller opens it again.
        EXPECT_FALSE(pesquisa.aberta()) << c.valor;
        EXPECT_EQ(pesquisa.where(), c.esperado) << c.valor;
        dm.ConfiguraPesquisa(pesquisa);
        EXPECT_EQ(pesquisa.where(), c.esperado) << c.valor;
        // Shows that the rewritten text is still valid SQL for the server.
        EXPECT_NO_THROW(pesquisa.abre()) << c.valor;
    }
}

TEST_F(DataclienteRetaguarda, ClosingAFormClosesTheStatementsItOwnsAndUnpreparesThemOnlyWhenAsked)
{
    for (const bool desprepara : {false, true}) {
        QDialog formulario;
        // The panel makes its query a grandchild of the form, so `FechaQuery` has to look below
        // the direct children.
        auto *painel = new QWidget(&formulario);
        auto *daTela = new Consulta(dm.IBDolvero, dm.IBTReadWrite, QStringLiteral("daTela"),
                                    QStringLiteral("SELECT CODIGO FROM PADRAO"), {}, {}, &formulario);
        auto *doPainel = new Consulta(dm.IBDolvero, dm.IBTReadWrite, QStringLiteral("doPainel"),
                                      QStringLiteral("SELECT CODIGO FROM FUNCIONARIOS"), {}, {}, painel);
        daTela->abre();
        doPainel->abre();
        dm.TBPadrao.abre();

        TDatacliente::FechaQuery(formulario, desprepara);
        for (const Consulta *consulta : {daTela, doPainel}) {
            EXPECT_FALSE(consulta->aberta()) << desprepara;
            // With `desprepara` false the statements stay prepared for the next opening; with true
            // they do not.
            EXPECT_EQ(consulta->preparada(), !desprepara) << desprepara;
        }
        EXPECT_TRUE(dm.TBPadrao.aberta()) << desprepara; // the module's own stay
        // An unprepared dataset is prepared again by opening it, so both ways leave it usable.
        EXPECT_NO_THROW(daTela->abre()) << desprepara;
        EXPECT_EQ(daTela->linhas().size(), 1u) << desprepara;
    }
}

// What one window wrote shows in the other windows' datasets of that table
// (and in the module's own settings row after a settings window saves), but
// a dataset with a pending change keeps it; one closed stays closed; a
// dataset that went is no longer heard of.
TEST_F(DataclienteRetaguarda, WhatAWindowWritesShowsInTheOtherWindowsRowsButNotOverAPendingChange)
{
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, ESTOQUEATUAL) VALUES ('1', 'DIPIRONA', 1)"));
    QObject janelas;
    Consulta &aberta = dm.cria(consultas::TBProdutos, janelas);
    Consulta &editando = dm.cria(consultas::TBProdutos, janelas);
    Consulta &fechada = dm.cria(consultas::TBProdutos, janelas);
    auto *quePassou = new QObject;
    Consulta &foi = dm.cria(consultas::TBProdutos, *quePassou);
    // `fechada` is left out, to show later that a refresh does not open it.
    for (Consulta *consulta : {&aberta, &editando, &foi}) {
        consulta->parametro(QStringLiteral("PRODUTO"), QString());
        consulta->abre();
    }
    // Destroys `foi` with its owner. The reference dangles from here on and must not be used; the
    // refresh below has to have forgotten it too.
    delete quePassou;
    editando.edita();
    editando.setCampo(QStringLiteral("PRODUTO"), QStringLiteral("DIPIRONA GOTAS"));

    // Written without the module, so its datasets learn of it only when `atualizaConsultas` names
    // the table.
    db.execute(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 7"));
    dm.atualizaConsultas(QStringLiteral("PRODUTOS"));
    const auto estoque = [](const Consulta &c) { return fb::displayText(c.campo(QStringLiteral("ESTOQUEATUAL"))); };
    EXPECT_EQ(estoque(aberta), QStringLiteral("7,000"));
    // The whole row stays as it was read, the old stock included, and not just the column being
    // edited.
    EXPECT_EQ(estoque(editando), QStringLiteral("1,000"));
    EXPECT_EQ(fb::displayText(editando.campo(QStringLiteral("PRODUTO"))), QStringLiteral("DIPIRONA GOTAS"));
    EXPECT_FALSE(fechada.aberta());

    // A settings window's company row saved: the module's own shows it.
    dm.TBPadrao.abre();
    // A second dataset on the same row as `dm.TBPadrao`. Here `grava` alone passes the change on,
    // with no call to `atualizaConsultas`.
    Consulta &padrao = dm.cria(consultas::TBPadrao, janelas);
    padrao.abre();
    padrao.edita();
    padrao.setCampo(QStringLiteral("DIRETORIOFOTOS"), QStringLiteral("/srv/fotos"));
    ASSERT_TRUE(padrao.grava());
    EXPECT_EQ(fb::displayText(dm.TBPadrao.campo(QStringLiteral("DIRETORIOFOTOS"))), QStringLiteral("/srv/fotos"));
}

TEST_F(DataclienteRetaguarda, AfterTheLoginTheEmployeeQueryListsEveryEmployeeOnTheSessionUser)
{
    // An employee with only PDV set, whom the login's conditions below leave out.
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (50, 'CAIXA SO', 'Y')"));
    const auto listados = dm.abreFuncionariosLogin(
        {QStringLiteral("WHERE COALESCE(ADMINISTRADOR, 'N') = 'Y'"), QStringLiteral("OR COALESCE(CADASTRO, 'N') = 'Y'")});
    ASSERT_EQ(listados.size(), 1u); // ADMINISTRADOR of the new database
    dm.iniciaSessao(UsuarioSessao::deLinha(listados.front()));

    // Starting the session drops the login's conditions: the administrator and employee 50 are
    // both listed, with the session user as the current row.
    EXPECT_EQ(dm.TBFuncionarios.quantidade(), 2);
    EXPECT_EQ(dm.TBFuncionarios.linhaAtual()->integer(QStringLiteral("CODIGO")), listados.front().integer(QStringLiteral("CODIGO")));
    EXPECT_EQ(dm.usuarioSessao()->nome, QStringLiteral("ADMINISTRADOR"));
    EXPECT_TRUE(
        dm.TBFuncionarios.where().join(QLatin1Char(' ')).contains(QStringLiteral("STARTING WITH CAST(:NOME")));
}

TEST_F(DataclienteRetaguarda, AConnectionWhoseContextCannotBeSetIsClosedAndReportedAsAFailedConnection)
{
    // The procedure that sets the context is made to raise an exception. It needs the grant below
    // to use it; otherwise the error would be about permission and not carry this text.
    db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE_CONTEXTO 'Contexto recusado'"));
    db.executeImmediate(QStringLiteral("ALTER PROCEDURE PROC_SETCONTEXTO (VALOR VARCHAR(255)) AS "
                                       "BEGIN EXCEPTION E_TESTE_CONTEXTO; END"));
    db.executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_CONTEXTO TO PROCEDURE PROC_SETCONTEXTO"));
    DialogHost::ScopedAnswers respostas(mensagens.answerer());

    // Caught by hand, not with EXPECT_THROW, so that the error's text and kind can be checked.
    try {
        dm.Conecta();
        ADD_FAILURE() << "connected without its context";
    } catch (const fb::FbError &erro) {
        EXPECT_TRUE(erro.text().contains(QStringLiteral("Contexto recusado"))) << erro.text().toStdString();
        // The user and password were accepted, so this must not be taken for a failed login.
        EXPECT_FALSE(erro.isLoginFailure());
    }
    EXPECT_FALSE(dm.Conectado());
    EXPECT_TRUE(mensagens.asked.empty()); // the start-up reports it, once
}

} // namespace
