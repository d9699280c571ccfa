/*
 * Checks the data module against a connected shop database: the connection's identity, shared
 * queries, explicit transactions, the password prompt and the editing of sale items, with a
 * printout and zero padding besides. An explicit write sets the statement's text, calls
 * IniciarTransacao, fills the parameters and ends in FinalizarTransacao, which executes and
 * commits, or returns false with a message when the database refuses. The tests then query the
 * tables to see what was kept. Callbacks answer the dialogs, so that modal windows do not wait for
 * a person.
 */
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/login/CredenciaisBanco.h"
#include "common/seguranca/Password.h"
#include "pos/dados/TDatacliente.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TSenhaGerente.h"
#include "common/texto/TextLayout.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/pos/dados/ModuloConectado.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::pos;
using dolvero::test::MessageRecorder;

namespace {

// Opens the message for a failed commit, with the database's text after it. A failure while
// executing is shown without this prefix.
const QString PrefixoFalhaCommit =
    QStringLiteral("Falha na operação!!! Anote a mensagem abaixo e envie para a Kelmo System: \n");

// The connected data module, with the rows of KSAUT at hand.
class DataclienteTest : public test::ModuloConectado
{
protected:
    std::vector<std::int64_t> caixasGravados()
    {
        std::vector<std::int64_t> caixas;
        for (const fb::Row &linha : db.query(QStringLiteral("SELECT CAIXA FROM KSAUT ORDER BY CAIXA")))
            caixas.push_back(*linha.integer(QStringLiteral("CAIXA")));
        return caixas;
    }

    // Sets up the insert without executing it. The caller must hold the result in a named
    // variable, because destroying it before the transaction is finished undoes the write.
    TransacaoExplicita insereKSAut(Consulta &consulta, std::int64_t caixa, const QString &serial)
    {
        consulta.setSql(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (:CAIXA, :SERIALHD)"));
        TransacaoExplicita transacao = dm.IniciarTransacao(consulta);
        consulta.parametro(QStringLiteral("CAIXA"), caixa);
        consulta.parametro(QStringLiteral("SERIALHD"), serial);
        return transacao;
    }
};

// CURRENT_USER and the USER_SESSION context belong to the connection that asks, so the query has
// to run on IBDolvero itself. RDB$DATABASE holds one row, which makes front() valid.
TEST_F(DataclienteTest, ConnectionRunsAsTheApplicationUserWithTheContextToken)
{
    fb::Transaction tra(dm.IBDolvero, fb::TransactionOptions::reading());
    const auto linha = dm.IBDolvero.query(
        tra, QStringLiteral("SELECT CURRENT_USER AS USUARIO, RDB$GET_CONTEXT('USER_SESSION', 'AUTENTIC') AS TOKEN "
                            "FROM RDB$DATABASE"));
    EXPECT_EQ(linha.front().string(QStringLiteral("USUARIO")), QStringLiteral("USUARIO"));
    EXPECT_EQ(linha.front().string(QStringLiteral("TOKEN")), QStringLiteral("QUARTZOVELINDRAPEX852"));
    EXPECT_EQ(Datacliente, &dm);
}

// Preparing makes the server check a statement without running it, so a wrong table or column
// shows up here under the query's name.
TEST_F(DataclienteTest, SharedQueriesPrepareForTheApplicationUser)
{
    for (Consulta *consulta : {&dm.TBAuxVendas, &dm.TBAuxCartao, &dm.TBAuxCheques, &dm.TBAuxParc, &dm.TBAuxProd,
                               &dm.TBSessaoCaixa, &dm.TBPadrao, &dm.TBFuncionarios, &dm.TBConvenios, &dm.TBKS_Aut,
                               &dm.TBCadKSAut, &dm.DataServidor, &dm.ProcSetContexto}) {
        EXPECT_NO_THROW(consulta->prepara()) << consulta->nome().toStdString();
    }
    dm.TBAuxVendas.parametro(QStringLiteral("CAIXA"), std::int64_t(1));
    dm.TBAuxVendas.abre();
    EXPECT_EQ(dm.TBAuxVendas.linhas().size(), 0u);
}

// Nothing calls executa here: FinalizarTransacao runs the pending insert itself and then commits
// it, which is how row 40 gets into the table.
TEST_F(DataclienteTest, FinalizarTransacaoCommitsWithoutAMessage)
{
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    const TransacaoExplicita transacao = insereKSAut(dm.QEXEC, 40, QStringLiteral("S40"));
    EXPECT_TRUE(dm.FinalizarTransacao(dm.QEXEC, true, true));
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_EQ(caixasGravados(), std::vector<std::int64_t>{40});
}

// Two writes share a transaction and the second fails. The procedure inserts 42 before raising its
// exception, and 41 came from the earlier statement, so an empty table shows that the whole
// transaction was undone.
TEST_F(DataclienteTest, FailureWhileExecutingShowsTheDatabaseTextAloneAndWritesNothing)
{
    // Each statement in its own transaction: one uses what the one before made.
    for (const QString &comando :
         {QStringLiteral("CREATE EXCEPTION E_TESTE_SEM_ESTOQUE 'Estoque insuficiente para a venda'"),
          QStringLiteral("CREATE PROCEDURE PROC_TESTE_FALHA (CAIXA INTEGER) AS BEGIN "
                         "INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (:CAIXA, 'P'); EXCEPTION E_TESTE_SEM_ESTOQUE; END"),
          QStringLiteral("GRANT INSERT ON KSAUT TO PROCEDURE PROC_TESTE_FALHA"),
          QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_SEM_ESTOQUE TO PROCEDURE PROC_TESTE_FALHA"),
          QStringLiteral("GRANT EXECUTE ON PROCEDURE PROC_TESTE_FALHA TO USUARIO")})
        db.executeImmediate(comando);
    // What the database itself says about the call: the text of the
    // procedure's exception, not the status lines around it.
    const QString status =
        test::refusal([&] { db.execute(QStringLiteral("EXECUTE PROCEDURE PROC_TESTE_FALHA(?)"), {std::int64_t(42)}); });
    // Confirms that the raw error carries the exception's name; otherwise the comparison below
    // could not show that it was left out.
    ASSERT_TRUE(status.contains(QStringLiteral("E_TESTE_SEM_ESTOQUE")));
    const QString textoDoBanco = QStringLiteral("Estoque insuficiente para a venda");

    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    // A first write in the same transaction, then the call that fails.
    const TransacaoExplicita primeira = insereKSAut(dm.QEXEC, 41, QStringLiteral("S41"));
    // False as the second argument executes the insert without committing it, so the transaction
    // stays open.
    ASSERT_TRUE(dm.FinalizarTransacao(dm.QEXEC, false, true));
    dm.TBTemp.setSql(QStringLiteral("EXECUTE PROCEDURE PROC_TESTE_FALHA(:CAIXA)"));
    // Joins the transaction still open, which is why 41 is undone together with 42.
    const TransacaoExplicita chamada = dm.IniciarTransacao(dm.TBTemp);
    dm.TBTemp.parametro(QStringLiteral("CAIXA"), std::int64_t(42));

    EXPECT_FALSE(dm.FinalizarTransacao(dm.TBTemp, true, true));
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_EQ(mensagens.asked[0].text, textoDoBanco);
    EXPECT_EQ(mensagens.asked[0].kind, MessageKind::Error);
    EXPECT_TRUE(caixasGravados().empty());
    EXPECT_FALSE(dm.IBTPrincipalRW.ativa());
}

// The trigger fires at commit, so the insert itself succeeds and the refusal comes at the last
// step. It raises its exception when a row with serial RECUSA exists, so the later S44 passes once
// that row is undone.
TEST_F(DataclienteTest, FailureWhileCommittingShowsTheSupportMessageAndWritesNothing)
{
    for (const QString &comando :
         {QStringLiteral("CREATE EXCEPTION E_TESTE_COMMIT 'Confirmação recusada pelo banco'"),
          QStringLiteral("CREATE TRIGGER TRG_TESTE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                         "IF (EXISTS (SELECT 1 FROM KSAUT WHERE SERIALHD = 'RECUSA')) THEN EXCEPTION E_TESTE_COMMIT; END"),
          QStringLiteral("GRANT SELECT ON KSAUT TO TRIGGER TRG_TESTE_COMMIT"),
          QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_COMMIT TO TRIGGER TRG_TESTE_COMMIT")})
        db.executeImmediate(comando);
    dm.Conecta(); // a connection reads the database's triggers when it opens
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    const TransacaoExplicita recusada = insereKSAut(dm.QEXEC, 43, QStringLiteral("RECUSA"));

    EXPECT_FALSE(dm.FinalizarTransacao(dm.QEXEC, true, true));
    ASSERT_EQ(mensagens.asked.size(), 1u);
    // A reference into the recorder's list, valid until asked is cleared below.
    const QString &texto = mensagens.asked[0].text;
    EXPECT_TRUE(texto.startsWith(PrefixoFalhaCommit)) << texto.toStdString();
    EXPECT_TRUE(texto.mid(PrefixoFalhaCommit.size()).contains(QStringLiteral("Confirmação recusada pelo banco")))
        << texto.toStdString();
    EXPECT_TRUE(caixasGravados().empty());

    // The transaction was let go: the next write goes through.
    mensagens.asked.clear();
    const TransacaoExplicita seguinte = insereKSAut(dm.QEXEC, 44, QStringLiteral("S44"));
    EXPECT_TRUE(dm.FinalizarTransacao(dm.QEXEC, true, true));
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_EQ(caixasGravados(), std::vector<std::int64_t>{44});
}

// With false, ExibeTeladeSenha checks the typed password against the manager's, stored as a hash
// in PADRAO; with true, against that of the session's user. A wrong password ends the call with
// one message and false, without a second attempt.
TEST_F(DataclienteTest, PasswordPromptChecksTheManagerOrTheSessionUser)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET SENHAGERENTE = ?"), {hashPassword(QStringLiteral("Gerente1"))});
    dm.TBFuncionarios.abre();
    ASSERT_FALSE(dm.TBFuncionarios.vazia());
    dm.iniciaSessao(UsuarioSessao::deLinha(*dm.TBFuncionarios.linhaAtual())); // ADMINISTRADOR, password "admin"
    const UsuarioSessao operador = *dm.usuarioSessao();

    struct Caso
    {
        bool modoOperador;
        const char *digitado;
        Qt::Key tecla;
        bool aceita;
        // Tells a wrong password, which shows a message, from Escape, which returns false silently
        // even after the right password was typed.
        bool avisaSenhaIncorreta;
    };
    const Caso casos[] = {
        {false, "Gerente1", Qt::Key_Return, true, false},
        {false, "admin", Qt::Key_Return, false, true}, // the operator's own password is not the manager's
        {false, "Gerente1", Qt::Key_Escape, false, false},
        {true, "admin", Qt::Key_Return, true, false},
        {true, "Gerente1", Qt::Key_Return, false, true},
        {true, "admin", Qt::Key_Escape, false, false},
    };
    for (const Caso &c : casos) {
        QStringList paineis;
        QString rotuloPrincipal, rotuloOperador, rotuloAviso;
        // The callback answers the prompt and the message panel as each opens, telling them apart
        // by class. Labels are copied before the key is pressed, because that key ends the prompt
        // and its widgets may then be gone.
        DialogHost::ScopedAnswers respostas(nullptr, [&](QDialog &form) {
            if (auto *senha = qobject_cast<TSenhaGerente *>(&form)) {
                rotuloPrincipal = senha->Label1->text();
                rotuloOperador = senha->Label2->text();
                rotuloAviso = senha->Label3->text();
                test::typeText(form, QString::fromUtf8(c.digitado));
                test::pressKey(form, c.tecla);
            } else if (auto *painel = qobject_cast<TFrmMensagem *>(&form)) {
                paineis << painel->mensagem();
                test::pressKey(form, Qt::Key_Return);
            }
        });
        EXPECT_EQ(dm.ExibeTeladeSenha(c.modoOperador, QStringLiteral("Desconto acima do limite")), c.aceita)
            << c.digitado;
        EXPECT_EQ(paineis, c.avisaSenhaIncorreta ? QStringList{QStringLiteral("Senha Incorreta!!!")} : QStringList{})
            << c.digitado;
        EXPECT_EQ(rotuloAviso, QStringLiteral("Desconto acima do limite"));
        if (c.modoOperador) {
            EXPECT_EQ(rotuloPrincipal, QStringLiteral("Digite a senha do operador"));
            EXPECT_EQ(rotuloOperador, QString::number(operador.codigo) + QStringLiteral(" - ") + operador.nome);
        } else {
            EXPECT_EQ(rotuloPrincipal, QStringLiteral("Digite a Senha-Gerente"));
        }
    }
}

// The port is given as a path, so the printout lands in a scratch file and can be compared byte
// for byte. It must be completely written when the call returns, as it is read at once.
TEST(DataclienteImpressao, DotMatrixPrintoutBytes)
{
    test::ScratchDir pasta;
    TDatacliente dm(pasta.path());
    const QString porta = pasta.path(QStringLiteral("impressora.prn"));
    dm.ImprimeMatricial({QStringLiteral("AB"), QStringLiteral("C")}, porta);
    QFile saida(porta);
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    EXPECT_EQ(saida.readAll(), QByteArray::fromHex("1b401b4d1441420d0a430d0a0c"));
}

// The width is a minimum: 42 becomes 042, while 1234 keeps its four digits.
TEST(VersaoPrograma, ZeroPaddingKeepsLongerNumbersWhole)
{
    struct Caso
    {
        long long numero;
        int largura;
        const char *esperado;
    };
    const Caso casos[] = {{1, 3, "001"}, {42, 3, "042"}, {999, 3, "999"}, {1234, 3, "1234"}, {0, 3, "000"}};
    for (const Caso &c : casos)
        EXPECT_EQ(text::Preenchezerosnumerointeiro(c.numero, c.largura), QString::fromLatin1(c.esperado)) << c.numero;
}

} // namespace

namespace {

// The insert has already been executed when the lambda returns, yet leaving the scope without
// FinalizarTransacao destroys the transaction object and rolls the row back.
TEST_F(DataclienteTest, AWriteBegunAndNeverFinishedIsUndoneAndLaterWritesCommitOnTheirOwn)
{
    const auto desisteNoMeio = [&] {
        const TransacaoExplicita transacao = insereKSAut(dm.QEXEC, 45, QStringLiteral("S45"));
        dm.QEXEC.executa();
        return; // the caller gave up before FinalizarTransacao
    };
    desisteNoMeio();
    EXPECT_FALSE(dm.IBTPrincipalRW.ativa());
    EXPECT_TRUE(caixasGravados().empty());

    // The next auto-committed statement on the shared transaction is committed
    // at once, not swallowed by the abandoned one.
    dm.TBTemp.setSql(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (46, 'S46')"));
    dm.TBTemp.executa();
    EXPECT_EQ(caixasGravados(), std::vector<std::int64_t>{46});
}

// The signal is expected once for the saved row and once for the deletion, not for each field set.
// SEQUENCIAL is left unset here and still receives the generator's next number.
TEST_F(DataclienteTest, TheItemRowsAreEditedThroughTheirDatasetAndTellTheSaleScreen)
{
    int avisos = 0;
    QObject::connect(&dm, &TDatacliente::itensDaVendaMudaram, [&] { ++avisos; });
    // An increment of 0 reads the generator without advancing it, so this must be taken before the
    // insert uses up the next number.
    const std::int64_t proximo =
        *db.query(QStringLiteral("SELECT GEN_ID(GEN_AUXVENDAS_SEQUENCIAL, 0) + 1 AS N FROM RDB$DATABASE"))
             .front()
             .integer(QStringLiteral("N"));
    dm.TBAuxVendas.parametro(QStringLiteral("CAIXA"), std::int64_t(3));
    dm.TBAuxVendas.insere();
    dm.TBAuxVendas.setCampo(QStringLiteral("CAIXA"), std::int64_t(3));
    dm.TBAuxVendas.setCampo(QStringLiteral("CODIGOPRODUTO"), QStringLiteral("LANCMANUAL"));
    dm.TBAuxVendas.setCampo(QStringLiteral("VALORTOTAL"), fb::toValue(Money::fromRaw(125000)));
    ASSERT_TRUE(dm.TBAuxVendas.grava());
    EXPECT_EQ(avisos, 1);
    const auto gravadas = db.query(QStringLiteral("SELECT SEQUENCIAL, VALORTOTAL FROM AUXVENDAS WHERE CAIXA = 3"));
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].integer(QStringLiteral("SEQUENCIAL")), proximo);
    EXPECT_EQ(gravadas[0].money(QStringLiteral("VALORTOTAL")), Money::fromRaw(125000));

    dm.TBAuxVendas.exclui();
    EXPECT_EQ(avisos, 2);
    EXPECT_TRUE(db.query(QStringLiteral("SELECT SEQUENCIAL FROM AUXVENDAS")).empty());
}

} // namespace
