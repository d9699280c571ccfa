/*
 * Runs the checkout's start-up in a prepared folder and checks where it ends: at the login dialog,
 * on the sale screen, or refused with a message. A test usually builds a Loja, changes its
 * database rows, settings or fake pinger, calls inicia(), and reads the result, messages and
 * pauses from the Partida it gets back. Preparation has to come before inicia(), which runs the
 * whole start at once. The Partida keeps the started program and its hold on the folder, so it
 * must end before the same folder can be started again. Parameterised tests run on the embedded
 * engine and against a server; the plain ones choose their own mode.
 */
#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/login/CredenciaisBanco.h"
#include "common/login/TPasswordDlg.h"
#include "common/seguranca/Password.h"
#include "common/janelas/CurrencyEdit.h"
#include "pos/servicos/PingIP.h"
#include "pos/dados/TDatacliente.h"
#include "pos/principal/InicializaPDV.h"
#include "common/inicio/InstanciaUnica.h"
#include "pos/principal/TSplash.h"
#include "pos/venda/TPDV.h"
#include "pos/caixa/TFrmAberturaCaixa.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/pos/servicos/FakePinger.h"
#include "tests/pos/servicos/PortaTCPLocal.h"
#include "tests/support/PastaDoPrograma.h"
#include "tests/support/ServerUserLock.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestFiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace dolvero;
using namespace dolvero::pos;
using dolvero::test::DbMode;
using dolvero::test::MessageRecorder;
using Resultado = InicializaPDV::Resultado;

namespace {

// The refusal texts are compared whole, so a change of wording in the program has to be repeated
// here.
const QString NaoCadastrado = QStringLiteral("O número de registro deste terminal de venda não foi cadastrado!!!");
const QString SemUsuarios = QStringLiteral("Nenhum usuário foi cadastrado!!!");
const QString SemInventario =
    QStringLiteral("Você deve fazer o inventário inicial de estoque no retaguarda antes de realizar as vendas!!!");
const QString DadosEmBranco = QStringLiteral("Dados de preenchimento obrigatório estão em branco ou não foram "
                                             "importados da base do servidor por este terminal de venda!!!");
// Stands alone when the server test fails, and is followed by a line with the error description
// when the connection attempt itself fails.
const QString FalhaConexao = QStringLiteral("Falha na conexão com o servidor!!!");

// One checkout folder over a fresh copy of the shop database, with the
// company data complete: a start here reaches the login dialog.
class Loja : public test::PastaDoPrograma
{
public:
    using PastaDoPrograma::PastaDoPrograma;

    using Partida = test::Partida<InicializaPDV>;

    // A start of the program in this folder, its server tested by `pinger`.
    Partida inicia()
    {
        auto inicio = std::make_unique<InicializaPDV>(pasta());
        // The start receives a pointer to the Loja's own pinger, so the Loja has to outlive the
        // Partida. Declaring the Loja first gives that order, because locals are destroyed in
        // reverse.
        inicio->setPinger(&pinger);
        return test::executa(std::move(inicio));
    }

    // Notes the host and timeout of the calls it receives. Its reply is chosen through `answers`
    // or `semPermissao`, which must be set before inicia().
    test::FakePinger pinger;
};

using InicializaPDVTest = test::InicioPorMotor;

TEST_P(InicializaPDVTest, CompleteShopReachesTheLoginOverTheHiddenSaleScreen)
{
    Loja loja(GetParam());
    Loja::Partida partida = loja.inicia();
    // The checks below dereference the windows and the data module, so a start that ended
    // elsewhere stops the test here and prints the messages it showed.
    ASSERT_EQ(partida.resultado, Resultado::Login)
        << partida.mensagens.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(partida.mensagens.empty());
    // One pause, made while the splash is up. The refused starts further down list none, so the
    // refusals come before it.
    EXPECT_EQ(partida.pausas, std::vector<int>{2500});
    ASSERT_NE(partida.inicio->login(), nullptr);
    EXPECT_TRUE(partida.inicio->login()->isVisible());
    ASSERT_NE(partida.inicio->pdv(), nullptr);
    EXPECT_FALSE(partida.inicio->pdv()->isVisible());
    // A default-constructed QLocale takes the application's default locale, so "1,5" shows that
    // the decimal comma is in force after the start.
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));

    // Connected as the application user, with the context token set.
    TDatacliente &dm = *partida.inicio->datacliente();
    // CURRENT_USER and the USER_SESSION context belong to a connection, so they have to be read
    // through the program's own IBDolvero and not through loja.db().
    fb::Transaction tra(dm.IBDolvero, fb::TransactionOptions::reading());
    // RDB$DATABASE holds exactly one row, which is why front() can be taken without a check.
    const fb::Row sessao = dm.IBDolvero
                               .query(tra, QStringLiteral("SELECT CURRENT_USER AS QUEM, RDB$GET_CONTEXT('USER_SESSION', "
                                                          "'AUTENTIC') AS TOKEN FROM RDB$DATABASE"))
                               .front();
    EXPECT_EQ(sessao.string(QStringLiteral("QUEM")), UsuarioAplicacao);
    EXPECT_EQ(sessao.string(QStringLiteral("TOKEN")), TokenContexto);
    if (GetParam() == DbMode::Server) {
        // The size is asserted first because the next line indexes the list.
        ASSERT_EQ(loja.pinger.calls.size(), 1u);
        // No TimeoutPing is set here, so the expected timeout is the default of 5000.
        EXPECT_EQ(loja.pinger.calls[0], std::make_pair(qEnvironmentVariable("DOLVERO_TEST_SERVER"), 5000));
    } else {
        EXPECT_TRUE(loja.pinger.calls.empty()); // no server to test on the local engine
    }
}

// A refusal means exactly one message, no windows and no splash pause. In the first case the
// trigger shifts the number as the row is inserted: a terminal drawn as 1 is stored as 1001, so
// its own number stays absent from KSAUT.
TEST_P(InicializaPDVTest, RefusalsComeInTheirOrderAndEndTheStart)
{
    // Each case breaks its own condition and every later one, so the message
    // shows which check comes first.
    const auto semRegistro = [](Loja &l) {
        // The row is written, but not under this terminal's number.
        l.db().executeImmediate(QStringLiteral("CREATE TRIGGER TRG_TESTE_KSAUT FOR KSAUT BEFORE INSERT AS BEGIN "
                                               "NEW.CAIXA = NEW.CAIXA + 1000; END"));
    };
    const auto semFuncionarios = [](Loja &l) { l.db().execute(QStringLiteral("DELETE FROM FUNCIONARIOS")); };
    const auto semInventario = [](Loja &l) {
        l.db().execute(QStringLiteral("UPDATE PADRAO SET DATACONFIRMACAOESTOQUE = NULL"));
    };
    // A value made of spaces alone has to count as blank, like the NULL and empty values in the
    // single-field cases.
    const auto semRazaoSocial = [](Loja &l) {
        l.db().execute(QStringLiteral("UPDATE PADRAO SET RAZAOSOCIAL = '   '"));
    };
    // Builds a preparation that sets one PADRAO column. The column name goes in through arg()
    // because SQL cannot bind an identifier as a parameter, while the value is bound; a null
    // `valor` becomes SQL NULL. The inner lambda keeps the raw pointers, so callers must pass text
    // that outlives it, as string literals do.
    const auto campo = [](const char *coluna, const char *valor) {
        return [coluna, valor](Loja &l) {
            l.db().execute(QStringLiteral("UPDATE PADRAO SET %1 = ?").arg(QLatin1String(coluna)),
                           {valor ? fb::Value(QString::fromUtf8(valor)) : fb::Value()});
        };
    };
    using Preparo = std::function<void(Loja &)>;
    struct Caso
    {
        const char *nome;
        // Applied in order to a new Loja before the start.
        std::vector<Preparo> preparos;
        QString mensagem; // empty: no refusal
    };
    // With four conditions broken the terminal refusal wins, with three the employees, with two
    // the inventory, and the company name comes last. From "nome" on, a case breaks a single
    // field, since those fields share one message and could not be told apart together. NUMERO is
    // refused when it is NULL or "0", but "S/N" passes, so the check must not demand a positive
    // number.
    const std::vector<Caso> casos = {
        {"terminal", {semRegistro, semFuncionarios, semInventario, semRazaoSocial}, NaoCadastrado},
        {"funcionarios", {semFuncionarios, semInventario, semRazaoSocial}, SemUsuarios},
        {"inventario", {semInventario, semRazaoSocial}, SemInventario},
        {"inventario na data zero", {[](Loja &l) {
             // 30 December 1899 is day zero in the date counts of Delphi and OLE, and it has to be
             // treated as an inventory that was never confirmed, just like NULL.
             l.db().execute(QStringLiteral("UPDATE PADRAO SET DATACONFIRMACAOESTOQUE = ?"), {QDate(1899, 12, 30)});
         }}, SemInventario},
        {"razao social", {semRazaoSocial}, DadosEmBranco},
        {"nome", {campo("NOME", nullptr)}, DadosEmBranco},
        {"endereco", {campo("ENDERECO", "")}, DadosEmBranco},
        {"bairro", {campo("BAIRRO", " ")}, DadosEmBranco},
        {"cidade", {campo("CIDADE", nullptr)}, DadosEmBranco},
        {"estado", {campo("ESTADO", "")}, DadosEmBranco},
        {"cep", {campo("CEP", nullptr)}, DadosEmBranco},
        {"contato", {campo("CONTATO", "  ")}, DadosEmBranco},
        {"numero zero", {campo("NUMERO", "0")}, DadosEmBranco},
        {"numero em branco", {campo("NUMERO", nullptr)}, DadosEmBranco},
        {"numero sem numero", {campo("NUMERO", "S/N")}, QString()},
    };
    for (const Caso &c : casos) {
        // A new shop for each case keeps the rows broken by one case out of the next.
        Loja loja(GetParam());
        for (const Preparo &preparo : c.preparos)
            preparo(loja);
        Loja::Partida partida = loja.inicia();
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(partida.resultado, Resultado::Login) << c.nome;
            EXPECT_TRUE(partida.mensagens.empty()) << c.nome;
            continue;
        }
        EXPECT_EQ(partida.resultado, Resultado::Encerrado) << c.nome;
        EXPECT_EQ(partida.mensagens, QStringList{c.mensagem}) << c.nome;
        // The null windows show that the refusal comes before the login and the sale screen are
        // created, not merely before they are shown.
        EXPECT_EQ(partida.inicio->login(), nullptr) << c.nome;
        EXPECT_EQ(partida.inicio->pdv(), nullptr) << c.nome;
        EXPECT_TRUE(partida.pausas.empty()) << c.nome;
    }
}

// The first start draws a number from the generator, stores it in ConfCaixa.ini and registers it
// in KSAUT; the second finds it in the file and draws nothing. If the generator stood at 4, the
// terminal becomes 5 with the key "S5", and both stay so after the second start.
TEST_P(InicializaPDVTest, NewTerminalDrawsItsNumberOnceAndRegistersItself)
{
    Loja loja(GetParam());
    const std::int64_t antes = loja.geradorKSAut();
    ASSERT_FALSE(QFile::exists(loja.pasta() + QStringLiteral("ConfCaixa.ini")));
    {
        // The inner block ends the first program and with it the hold on the folder. Without it
        // the second start would be refused as a second copy.
        Loja::Partida primeira = loja.inicia();
        ASSERT_EQ(primeira.resultado, Resultado::Login);
        EXPECT_EQ(primeira.inicio->caixa(), antes + 1);
        EXPECT_EQ(primeira.inicio->registro(), QStringLiteral("S%1").arg(antes + 1));
    }
    EXPECT_EQ(loja.confCaixa().idCaixa(), antes + 1);
    EXPECT_EQ(loja.geradorKSAut(), antes + 1);
    const std::vector<std::pair<std::int64_t, QString>> registrado{{antes + 1, QStringLiteral("S%1").arg(antes + 1)}};
    EXPECT_EQ(loja.terminais(), registrado);

    // A second draw would show as antes + 2 in the generator, and a repeated registration as a
    // second row in the list.
    Loja::Partida segunda = loja.inicia();
    ASSERT_EQ(segunda.resultado, Resultado::Login);
    EXPECT_EQ(loja.confCaixa().idCaixa(), antes + 1);
    EXPECT_EQ(loja.geradorKSAut(), antes + 1);
    EXPECT_EQ(loja.terminais(), registrado);
}

// The number kept in ConfCaixa.ini decides who the terminal is. With 7 in the file and no row in
// KSAUT, the start writes (7, "S7") again and leaves the generator untouched.
TEST_P(InicializaPDVTest, KnownTerminalMissingFromTheDatabaseGetsItsRowBack)
{
    Loja loja(GetParam());
    loja.confCaixa().setIdCaixa(7);
    const std::int64_t antes = loja.geradorKSAut();
    Loja::Partida partida = loja.inicia();
    ASSERT_EQ(partida.resultado, Resultado::Login);
    EXPECT_EQ(loja.geradorKSAut(), antes);
    EXPECT_EQ(loja.terminais(), (std::vector<std::pair<std::int64_t, QString>>{{7, QStringLiteral("S7")}}));
}

// The terminal's row is found by its number, CAIXA, and not by the key in SERIALHD. The row (7,
// "OUTRO") is therefore taken as it stands: no "S7" row is added and the key is not rewritten.
TEST_P(InicializaPDVTest, RowOfTheTerminalNumberUnderAnotherKeyIsTheTerminalsOwn)
{
    Loja loja(GetParam());
    loja.confCaixa().setIdCaixa(7);
    loja.db().execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (7, 'OUTRO')"));
    // The second round starts on what the first one left in the file and the table, so a row added
    // or altered by a start would show up.
    for (int partidaNumero = 1; partidaNumero <= 2; ++partidaNumero) {
        Loja::Partida partida = loja.inicia();
        ASSERT_EQ(partida.resultado, Resultado::Login) << partidaNumero << ": "
                                                        << partida.mensagens.join(u'|').toStdString();
        EXPECT_TRUE(partida.mensagens.empty());
        // The program's current row must be terminal 7 itself, since the list of rows alone would
        // not show which one the start settled on.
        const fb::Row *terminal = partida.inicio->datacliente()->TBKS_Aut.linhaAtual();
        ASSERT_NE(terminal, nullptr);
        EXPECT_EQ(terminal->integer(QStringLiteral("CAIXA")), 7);
        EXPECT_EQ(loja.terminais(), (std::vector<std::pair<std::int64_t, QString>>{{7, QStringLiteral("OUTRO")}}));
    }
}

// The number is drawn before the file is written, so the message can name it as antes + 1. KSAUT
// is filled only after the file has been written, so this failure leaves no row for a number the
// terminal could not remember.
TEST(InicializaPDV, NumberThatCannotBeKeptInConfCaixaNamesTheFileAndEndsTheStart)
{
    Loja loja(DbMode::Embedded);
    // A folder where the file should be: it can be neither read nor replaced.
    const QString confCaixa = loja.pasta() + QStringLiteral("ConfCaixa.ini");
    ASSERT_TRUE(QDir().mkdir(confCaixa));
    const std::int64_t antes = loja.geradorKSAut();
    Loja::Partida partida = loja.inicia();
    EXPECT_EQ(partida.resultado, Resultado::Encerrado);
    ASSERT_EQ(partida.mensagens.size(), 1);
    // Only the beginning is compared, because more text follows the line break.
    EXPECT_TRUE(partida.mensagens[0].startsWith(
        QStringLiteral("O número deste terminal (%1) não pôde ser gravado no arquivo %2!!!\n").arg(antes + 1).arg(confCaixa)))
        << partida.mensagens[0].toStdString();
    EXPECT_EQ(partida.inicio->pdv(), nullptr);
    EXPECT_EQ(partida.inicio->login(), nullptr);
    EXPECT_TRUE(loja.terminais().empty());
}

// The login is skipped only when this terminal, number 7, has a session without a closing time and
// its operator is still among the employees. The other cases break one of these conditions each
// and must lead to the login with no user set and no message.
TEST_P(InicializaPDVTest, OpenTillSessionOfAnExistingOperatorSkipsTheLogin)
{
    struct Caso
    {
        const char *nome;
        // Compared with the 7 written to ConfCaixa.ini below; the case with 8 puts the open
        // session on another checkout.
        std::int64_t terminalDaSessao;
        bool fechada;
        bool operadorExiste;
        Resultado esperado;
    };
    const Caso casos[] = {
        {"sessao aberta", 7, false, true, Resultado::TelaDeVenda},
        {"operador que saiu", 7, false, false, Resultado::Login},
        {"sessao fechada", 7, true, true, Resultado::Login},
        {"sessao de outro terminal", 8, false, true, Resultado::Login},
    };
    for (const Caso &c : casos) {
        Loja loja(GetParam());
        loja.confCaixa().setIdCaixa(7);
        loja.db().execute(
            QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (500, 'ZILDA OPERADORA', 'Y')"));
        // A NULL in FECHAMENTO is what marks the session as open, so `fechada` chooses between a
        // closing time and NULL.
        loja.db().execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, "
                                         "TROCOINICIAL, OPERADOR) VALUES (?, 1, ?, ?, 50, 500)"),
                          {c.terminalDaSessao, QDateTime(QDate(2024, 5, 10), QTime(8, 0)),
                           c.fechada ? fb::Value(QDateTime(QDate(2024, 5, 10), QTime(18, 0))) : fb::Value()});
        if (!c.operadorExiste)
            loja.db().execute(QStringLiteral("DELETE FROM FUNCIONARIOS WHERE CODIGO = 500"));

        Loja::Partida partida = loja.inicia();
        EXPECT_EQ(partida.resultado, c.esperado) << c.nome;
        EXPECT_TRUE(partida.mensagens.empty()) << c.nome;
        TDatacliente &dm = *partida.inicio->datacliente();
        // Skipping the login must still leave a full session user, with code, name and rights read
        // from the employee row, because no dialog has supplied them.
        if (c.esperado == Resultado::TelaDeVenda) {
            EXPECT_EQ(partida.inicio->login(), nullptr) << c.nome;
            ASSERT_NE(partida.inicio->pdv(), nullptr);
            EXPECT_TRUE(partida.inicio->pdv()->isVisible()) << c.nome;
            ASSERT_TRUE(dm.usuarioSessao()) << c.nome;
            EXPECT_EQ(dm.usuarioSessao()->codigo, 500);
            EXPECT_EQ(dm.usuarioSessao()->nome, QStringLiteral("ZILDA OPERADORA"));
            EXPECT_TRUE(dm.usuarioSessao()->direito(QStringLiteral("PDV")));
        } else {
            EXPECT_NE(partida.inicio->login(), nullptr) << c.nome;
            EXPECT_FALSE(dm.usuarioSessao()) << c.nome;
        }
    }
}

// Follows a whole login: choosing the employee, typing the password, opening the till and arriving
// at the sale screen. It covers the list of names, the session user and the till session written
// to the database.
TEST_P(InicializaPDVTest, LoginListsTheCheckoutEmployeesAndOpensTheSaleScreen)
{
    Loja loja(GetParam());
    // There is no WHERE because the shop comes with a single employee, as the three rows counted
    // at the end confirm.
    loja.db().execute(QStringLiteral("UPDATE FUNCIONARIOS SET NOME = 'ANA ADMIN'"));
    // The column takes the hash, while the plain "op99" is what gets typed into the dialog.
    loja.db().execute(
        QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, SENHA, PDV) VALUES (501, 'BRUNO CAIXA', ?, 'Y')"),
        {hashPassword(QStringLiteral("op99"))});
    // This employee has the CADASTRO right but not PDV, so the login list must leave the name out.
    loja.db().execute(
        QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, CADASTRO) VALUES (502, 'CARLA CADASTRO', 'Y')"));
    Loja::Partida partida = loja.inicia();
    ASSERT_EQ(partida.resultado, Resultado::Login);
    TPasswordDlg &login = *partida.inicio->login();
    QStringList nomes;
    for (int i = 0; i < login.DBLookupComboBox1->count(); ++i)
        nomes << login.DBLookupComboBox1->itemText(i);
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ANA ADMIN"), QStringLiteral("BRUNO CAIXA")}));

    // Index 1 is BRUNO CAIXA, given the order of names just checked.
    login.DBLookupComboBox1->setCurrentIndex(1);
    login.edit1->setFocus();
    QTest::keyClicks(login.edit1, QStringLiteral("op99"));
    MessageRecorder mensagens;
    // Collects the class of each form opened, so an unexpected extra dialog would be noticed too.
    QStringList formularios;
    {
        // No open till session: the sale screen asks for the till opening,
        // where the operator gives the float.
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
            formularios << QString::fromLatin1(form.metaObject()->className());
            if (auto *abertura = qobject_cast<TFrmAberturaCaixa *>(&form)) {
                // Selecting everything first makes the typed 25 replace whatever the field holds
                // instead of being added to it.
                abertura->CurrencyEdit1->selectAll();
                QTest::keyClicks(abertura->CurrencyEdit1, QStringLiteral("25"));
                QTest::keyClick(abertura->CurrencyEdit1, Qt::Key_Return);
                QTest::keyClick(abertura->BitBtn1, Qt::Key_Return);
            }
        });
        // This key press sets off the login and the till opening that follows, so the answers have
        // to be installed already. Pending events are processed inside the same block, while a
        // form opened by them would still be answered.
        QTest::keyClick(login.edit1, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    TDatacliente &dm = *partida.inicio->datacliente();
    ASSERT_TRUE(dm.usuarioSessao());
    EXPECT_EQ(dm.usuarioSessao()->codigo, 501);
    EXPECT_TRUE(partida.inicio->pdv()->isVisible());
    EXPECT_TRUE(partida.inicio->pdv()->TelaPronta);
    // className() includes the namespaces, so the expected text has to carry them as well.
    EXPECT_EQ(formularios, QStringList{QStringLiteral("dolvero::pos::TFrmAberturaCaixa")});
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    // Exactly one session may be open, under operator 501 and with the 25 typed as the float.
    const std::vector<fb::Row> sessoes =
        loja.db().query(QStringLiteral("SELECT OPERADOR, TROCOINICIAL FROM SESSAOCAIXA WHERE FECHAMENTO IS NULL"));
    ASSERT_EQ(sessoes.size(), 1u);
    EXPECT_EQ(sessoes.front().integer(QStringLiteral("OPERADOR")), 501);
    EXPECT_EQ(sessoes.front().money(QStringLiteral("TROCOINICIAL")), Money::parse(u"25"));
    // After the login the employee query lists everyone again, on the session user.
    EXPECT_EQ(dm.TBFuncionarios.linhas().size(), 3u);
    // The current row has to be the employee who logged in, although the list is no longer limited
    // to those with the PDV right.
    EXPECT_EQ(dm.TBFuncionarios.linhaAtual()->integer(QStringLiteral("CODIGO")), 501);
}

INSTANTIATE_TEST_SUITE_P(Modos, InicializaPDVTest, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

TEST(InicializaPDV, SecondCopyInTheSameFolderIsRefusedBeforeAnythingElse)
{
    Loja loja(DbMode::Embedded);
    // Takes the lock on the same file name that the program uses, standing in for another running
    // copy.
    InstanciaUnica outraCopia(loja.pasta() + InicializaPDV::NomeTrava);
    ASSERT_TRUE(outraCopia.adquire());
    Loja::Partida partida = loja.inicia();
    EXPECT_EQ(partida.resultado, Resultado::Encerrado);
    EXPECT_EQ(partida.mensagens, QStringList{QStringLiteral("O programa já está aberto !!!")});
    // No data module and neither of the two files: the lock is tested before the database or the
    // folder is touched.
    EXPECT_EQ(partida.inicio->datacliente(), nullptr);
    EXPECT_FALSE(QFile::exists(loja.pasta() + InicializaPDV::NomeMonitor));
    EXPECT_FALSE(QFile::exists(loja.pasta() + QStringLiteral("ConfCaixa.ini")));

    // Once the other copy ends, the program starts.
    outraCopia.libera();
    EXPECT_EQ(loja.inicia().resultado, Resultado::Login);
}

// Here the lock comes from a real start. `primeira` has to stay in scope, since destroying it
// would release the folder and let `segunda` through.
TEST(InicializaPDV, RunningCopyHoldsTheFolderUntilItEnds)
{
    Loja loja(DbMode::Embedded);
    Loja::Partida primeira = loja.inicia();
    ASSERT_EQ(primeira.resultado, Resultado::Login);
    Loja::Partida segunda = loja.inicia();
    EXPECT_EQ(segunda.resultado, Resultado::Encerrado);
    EXPECT_EQ(segunda.mensagens, QStringList{QStringLiteral("O programa já está aberto !!!")});
}

TEST(InicializaPDV, EndAskedForDuringTheSplashStopsBeforeTheSaleScreen)
{
    // An open session would lead to the sale screen and no session to the login, so both routes
    // out of the splash are tried.
    for (const bool sessaoAberta : {true, false}) {
        Loja loja(DbMode::Embedded);
        loja.confCaixa().setIdCaixa(7);
        loja.db().execute(
            QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (500, 'ZILDA OPERADORA', 'Y')"));
        if (sessaoAberta)
            loja.db().execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, "
                                             "OPERADOR) VALUES (7, 1, ?, 50, 500)"),
                              {QDateTime(QDate(2024, 5, 10), QTime(8, 0))});
        const test::PausaComSinal pausa; // the signal is read while the splash pauses
        // Run directly and not through inicia(). No pinger is set, and the embedded engine needs
        // none because no server is tested on it.
        InicializaPDV inicio(loja.pasta());
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        EXPECT_EQ(inicio.run(), Resultado::Encerrado) << sessaoAberta;
        EXPECT_TRUE(mensagens.asked.empty()) << sessaoAberta;
        EXPECT_EQ(inicio.pdv(), nullptr) << sessaoAberta;
        EXPECT_EQ(inicio.login(), nullptr) << sessaoAberta;
        // Even with an open session for operator 500, the user must not be set once the end has
        // been asked for.
        EXPECT_FALSE(inicio.datacliente()->usuarioSessao()) << sessaoAberta;
    }
}

TEST(InicializaPDV, MonitorLogIsCreatedEmptyAndAnExistingOneKept)
{
    Loja loja(DbMode::Embedded);
    const QString monitor = loja.pasta() + InicializaPDV::NomeMonitor;
    // The returned Partida is dropped at the end of the statement, which frees the folder for the
    // second start below.
    loja.inicia();
    ASSERT_TRUE(QFile::exists(monitor));
    EXPECT_EQ(test::readBytes(monitor), QByteArray());

    // Compared byte by byte, so neither truncation, appending nor a changed line ending would
    // pass.
    test::writeBytes(monitor, "linha antiga\r\n");
    loja.inicia();
    EXPECT_EQ(test::readBytes(monitor), QByteArray("linha antiga\r\n"));
}

TEST(InicializaPDV, ServerThatDoesNotAnswerEndsTheStart)
{
    struct Caso
    {
        const char *nome;
        // Settings written over those the Loja already has.
        std::map<QString, QString> chaves;
        bool ecfCry;
        bool pingResponde;
        // The expected calls to the pinger as host and timeout; an empty list means that it must
        // not be called at all.
        std::vector<std::pair<QString, int>> pings;
        QString mensagem; // the start of the only message; empty: no refusal
    };
    // The .invalid top-level domain is reserved and never resolves, so no real machine can answer
    // under this name.
    const QString host = QStringLiteral("servidor.loja.invalid");
    // An empty Protocolo means a server and "local" the engine on this machine, where Servidor is
    // ignored and nothing is pinged. TimeoutPing set to 2000 replaces the default 5000. With Ping
    // set to 0 the echo is skipped, so the start goes on to connect to port 1 of this machine and
    // fails there, which is why that message carries an error description. The presence of ECF.CRY
    // and another Porta change nothing in the refusal.
    const std::vector<Caso> casos = {
        {"sem resposta", {{QStringLiteral("Protocolo"), QString()}, {QStringLiteral("Servidor"), host}},
         false, false, {{host, 5000}}, FalhaConexao},
        {"sem resposta com ECF.CRY", {{QStringLiteral("Protocolo"), QString()}, {QStringLiteral("Servidor"), host},
         {QStringLiteral("Porta"), QStringLiteral("3051")}}, true, false, {{host, 5000}}, FalhaConexao},
        {"Ping desligado", {{QStringLiteral("Protocolo"), QString()}, {QStringLiteral("Servidor"), QStringLiteral("127.0.0.1")},
         {QStringLiteral("Porta"), QStringLiteral("1")}, {QStringLiteral("Ping"), QStringLiteral("0")}},
         false, false, {}, FalhaConexao + QStringLiteral("\nDescrição do erro: ")},
        {"TimeoutPing", {{QStringLiteral("Protocolo"), QString()}, {QStringLiteral("Servidor"), host},
         {QStringLiteral("TimeoutPing"), QStringLiteral("2000")}}, false, false, {{host, 2000}}, FalhaConexao},
        {"motor local", {{QStringLiteral("Protocolo"), QStringLiteral("local")}, {QStringLiteral("Servidor"), host}},
         false, false, {}, QString()},
    };
    for (const Caso &c : casos) {
        Loja loja(DbMode::Embedded);
        DolveroConfig config = loja.config();
        for (const auto &[chave, valor] : c.chaves)
            config.writeString(chave, valor);
        if (c.ecfCry)
            test::writeBytes(loja.pasta() + QStringLiteral("ECF.CRY"), {});
        loja.pinger.answers = c.pingResponde;
        Loja::Partida partida = loja.inicia();
        EXPECT_EQ(loja.pinger.calls, c.pings) << c.nome;
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(partida.resultado, Resultado::Login) << c.nome;
            EXPECT_TRUE(partida.mensagens.empty()) << c.nome;
            continue;
        }
        EXPECT_EQ(partida.resultado, Resultado::Encerrado) << c.nome;
        ASSERT_EQ(partida.mensagens.size(), 1) << c.nome;
        // A failed ping gives the bare text and must match whole. A failed connection adds a
        // description that depends on the error, so only its beginning is fixed.
        if (c.mensagem == FalhaConexao)
            EXPECT_EQ(partida.mensagens[0], FalhaConexao) << c.nome;
        else
            EXPECT_TRUE(partida.mensagens[0].startsWith(c.mensagem)) << partida.mensagens[0].toStdString();
        EXPECT_FALSE(partida.inicio->datacliente()->Conectado()) << c.nome;
        // Without a connection no terminal number may be drawn or kept, so the file must not
        // appear.
        EXPECT_FALSE(QFile::exists(loja.pasta() + QStringLiteral("ConfCaixa.ini"))) << c.nome;
    }
}

// Where the echo may not be sent (no ICMP for this user), the server's port
// answers for the server, so the missing right never stops the start.
TEST(InicializaPDV, WhereTheEchoMayNotBeSentTheServersPortDecidesTheStart)
{
    {
        // Nothing listens on the port named: the server is taken as gone.
        test::PortaTCPLocal fechada;
        // The number is read while the port is still open, and the port is closed before the start
        // so that a connection to it is refused.
        const QString porta = QString::number(fechada.porta());
        fechada.fecha();
        Loja loja(DbMode::Embedded);
        DolveroConfig config = loja.config();
        config.writeString(QStringLiteral("Protocolo"), QString());
        config.writeString(QStringLiteral("Servidor"), QStringLiteral("127.0.0.1"));
        config.writeString(QStringLiteral("Porta"), porta);
        loja.pinger.semPermissao = true;
        Loja::Partida partida = loja.inicia();
        EXPECT_EQ(partida.resultado, Resultado::Encerrado);
        EXPECT_EQ(partida.mensagens, QStringList{FalhaConexao});
        // The echo is still tried first; the port is consulted because that attempt was not
        // permitted.
        EXPECT_EQ(loja.pinger.calls.size(), 1u);
    }

    // Placed after the first half, so the closed-port case also runs on machines without a test
    // server.
    DOLVERO_SKIP_WITHOUT_SERVER(DbMode::Server);
    // The database user belongs to the whole server and not to one shop copy, so tests that remove
    // or recreate it take the lock exclusively.
    const test::ServerUserLock usuarioDoServidor(test::ServerUserLock::Mode::Exclusive);
    test::recriaUsuarioDoServidor();
    Loja loja(DbMode::Server);
    loja.pinger.semPermissao = true;
    Loja::Partida partida = loja.inicia();
    EXPECT_EQ(partida.resultado, Resultado::Login) << partida.mensagens.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(partida.mensagens.empty());
    EXPECT_EQ(loja.pinger.calls.size(), 1u);
}

// The start creates the application user with the administrator's credentials when it is missing.
// The same connection is tried before and after: it must fail first and succeed once the program
// has run.
TEST(InicializaPDV, MissingDatabaseUserIsCreatedOnTheServer)
{
    DOLVERO_SKIP_WITHOUT_SERVER(DbMode::Server);
    const test::ServerUserLock usuarioDoServidor(test::ServerUserLock::Mode::Exclusive);
    Loja loja(DbMode::Server);
    test::removeUsuarioDoServidor();
    // Starts from the administrator's parameters to reach the right server, then swaps in this
    // shop's database and the application user's name and password.
    fb::ConnectParams usuario = test::servidorComoAdministrador();
    usuario.path = loja.config().caminho();
    usuario.user = UsuarioAplicacao;
    usuario.password = SenhaAplicacao;
    try {
        fb::Attachment::connect(usuario);
        FAIL() << "the application user should be missing";
    } catch (const fb::FbError &erro) {
        // A failure of another kind, such as an unreachable server or a wrong path, would also
        // throw but would not prove that the user is gone.
        ASSERT_TRUE(erro.isLoginFailure()) << erro.text().toStdString();
    }

    Loja::Partida partida = loja.inicia();
    EXPECT_EQ(partida.resultado, Resultado::Login);
    EXPECT_TRUE(partida.mensagens.empty());
    EXPECT_EQ(partida.inicio->datacliente()->ParametrosIBDolvero.user, UsuarioAplicacao);
    // Connecting with the same password shows that the user was created with the one the program
    // itself uses.
    EXPECT_NO_THROW(fb::Attachment::connect(usuario).disconnect());
}

TEST(InicializaPDV, UserThatCannotBeCreatedEndsTheStartWithTheConnectionError)
{
    DOLVERO_SKIP_WITHOUT_SERVER(DbMode::Server);
    const test::ServerUserLock usuarioDoServidor(test::ServerUserLock::Mode::Exclusive);
    Loja loja(DbMode::Server);
    // With a wrong administrator password the program cannot create the user that is removed next.
    loja.config().writeString(ChaveSenhaAdministrador, QStringLiteral("senha-errada"));
    test::removeUsuarioDoServidor();
    Loja::Partida partida = loja.inicia();
    // Restored before the checks, because a failing ASSERT leaves the function at once and would
    // leave the server without the user that other tests need.
    test::recriaUsuarioDoServidor();
    EXPECT_EQ(partida.resultado, Resultado::Encerrado);
    ASSERT_EQ(partida.mensagens.size(), 1);
    EXPECT_TRUE(partida.mensagens[0].startsWith(FalhaConexao + QStringLiteral("\nDescrição do erro: ")))
        << partida.mensagens[0].toStdString();
    EXPECT_FALSE(partida.inicio->datacliente()->Conectado());
}

// The labels are ready as soon as the splash is constructed, with no shop or start. The texts are
// exact, so a new version or revision number has to be changed here as well.
TEST(TSplash, TitleAndRevisionOfTheBuild)
{
    TSplash splash;
    EXPECT_EQ(splash.Label1->text(), QStringLiteral("Aguarde... Carregando o Sistema"));
    EXPECT_EQ(splash.LabelTitulo->text(), QStringLiteral("KELMOPDV 1.0"));
    EXPECT_EQ(splash.LabelRevisao->text(), QStringLiteral("Revisão: 001"));
}

} // namespace
