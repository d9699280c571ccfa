/*
 * Starts the whole back-office program in a prepared folder and checks how far it gets: to the
 * login dialog, or to an early end with its message. A start yields a Partida holding the result,
 * the messages shown, the pauses taken and the running program itself, whose windows and data
 * module the tests then inspect or drive with keys. As long as a Partida lives, its program counts
 * as running in that folder, so the lifetime of these objects matters. Further tests cover the
 * terminal's number, a second copy, an unreachable database, a termination during the splash and a
 * missing server user.
 */
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/principal/InicializaOrtiven.h"
#include "backoffice/principal/TF_Menu.h"
#include "backoffice/principal/TSplash.h"
#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/fb/Transaction.h"
#include "common/inicio/InstanciaUnica.h"
#include "common/login/CredenciaisBanco.h"
#include "common/login/TPasswordDlg.h"
#include "common/seguranca/Password.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/PastaDoPrograma.h"
#include "tests/support/ServerUserLock.h"
#include "tests/support/ShopDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>


using namespace dolvero;
using namespace dolvero::retaguarda;
using dolvero::test::DbMode;
using dolvero::test::MessageRecorder;
using Resultado = InicializaOrtiven::Resultado;

namespace {

const QString FalhaConexao = QStringLiteral("Falha na conexão com o Banco de Dados!!!");
const QString JaAberto = QStringLiteral("O programa já está aberto !!!");

// A back-office folder over a fresh copy of the shop database with the
// company data complete.
class Retaguarda : public test::PastaDoPrograma
{
public:
    using PastaDoPrograma::PastaDoPrograma;

    using Partida = test::Partida<InicializaOrtiven>;

    // A start of the program in this folder.
    Partida inicia() const { return test::executa(std::make_unique<InicializaOrtiven>(pasta())); }
};

using InicializaOrtivenTest = test::InicioPorMotor;

// The undisturbed start: no message, a single splash pause, and a main window that already exists
// but stays hidden behind the login.
TEST_P(InicializaOrtivenTest, ReachesTheLoginOverTheHiddenMainWindow)
{
    Retaguarda retaguarda(GetParam());
    Retaguarda::Partida partida = retaguarda.inicia();
    ASSERT_EQ(partida.resultado, Resultado::Login) << partida.mensagens.join(u'|').toStdString();
    EXPECT_TRUE(partida.mensagens.empty());
    EXPECT_EQ(partida.pausas, std::vector<int>{InicializaOrtiven::PausaSplashMs});
    ASSERT_NE(partida.inicio->login(), nullptr);
    EXPECT_TRUE(partida.inicio->login()->isVisible());
    ASSERT_NE(partida.inicio->menu(), nullptr);
    EXPECT_FALSE(partida.inicio->menu()->isVisible());
    // A default-constructed QLocale takes the application's default, so these two lines show that
    // the start has set Brazilian formats: a decimal comma and day/month/year.
    EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat), QStringLiteral("05/03/2024"));

    TDatacliente &dm = *partida.inicio->datacliente();
    fb::Transaction tra(dm.IBDolvero, fb::TransactionOptions::reading());
    // Asked through the program's own connection, because CURRENT_USER and the USER_SESSION
    // context belong to the attachment. Any other connection would report its own values.
    const fb::Row sessao = dm.IBDolvero
                               .query(tra, QStringLiteral("SELECT CURRENT_USER AS QUEM, RDB$GET_CONTEXT('USER_SESSION', "
                                                          "'AUTENTIC') AS TOKEN FROM RDB$DATABASE"))
                               .front();
    EXPECT_EQ(sessao.string(QStringLiteral("QUEM")), UsuarioAplicacao);
    EXPECT_EQ(sessao.string(QStringLiteral("TOKEN")), TokenContexto);
    EXPECT_TRUE(dm.TBPadrao.aberta());
    EXPECT_TRUE(dm.TBECF.aberta());
    EXPECT_TRUE(dm.DataServidor.aberta());
}

TEST_P(InicializaOrtivenTest, NewTerminalDrawsItsNumberOnceAndRegistersItself)
{
    Retaguarda retaguarda(GetParam());
    const std::int64_t antes = retaguarda.geradorKSAut();
    // A precondition: without ConfCaixa.ini the terminal counts as new and must draw a number.
    ASSERT_FALSE(QFile::exists(retaguarda.pasta() + QStringLiteral("ConfCaixa.ini")));
    // With the generator at 41 before the first start, both starts must report terminal 42 and
    // registration S42, and the table must hold that one row.
    const std::vector<std::pair<std::int64_t, QString>> registrado{{antes + 1, QStringLiteral("S%1").arg(antes + 1)}};
    // The Partida is local to the loop body, so the first program is gone before the second
    // starts. Otherwise the second would be refused as already open.
    for (int partidaNumero = 1; partidaNumero <= 2; ++partidaNumero) {
        Retaguarda::Partida partida = retaguarda.inicia();
        ASSERT_EQ(partida.resultado, Resultado::Login) << partidaNumero;
        EXPECT_EQ(partida.inicio->caixa(), antes + 1) << partidaNumero;
        EXPECT_EQ(partida.inicio->registro(), QStringLiteral("S%1").arg(antes + 1)) << partidaNumero;
        EXPECT_EQ(retaguarda.confCaixa().idCaixa(), antes + 1) << partidaNumero;
        EXPECT_EQ(retaguarda.geradorKSAut(), antes + 1) << partidaNumero;
        EXPECT_EQ(retaguarda.terminais(), registrado) << partidaNumero;
    }
}

TEST_P(InicializaOrtivenTest, KnownTerminalMissingFromTheDatabaseGetsItsRowBack)
{
    Retaguarda retaguarda(GetParam());
    // Writing the number beforehand makes this a known terminal: the start has to reuse 7, leave
    // the generator alone and put the missing row back.
    retaguarda.confCaixa().setIdCaixa(7);
    const std::int64_t antes = retaguarda.geradorKSAut();
    Retaguarda::Partida partida = retaguarda.inicia();
    ASSERT_EQ(partida.resultado, Resultado::Login);
    EXPECT_EQ(retaguarda.geradorKSAut(), antes);
    EXPECT_EQ(retaguarda.terminais(), (std::vector<std::pair<std::int64_t, QString>>{{7, QStringLiteral("S7")}}));
    const fb::Row *terminal = partida.inicio->datacliente()->TBKSAut.linhaAtual();
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->integer(QStringLiteral("CAIXA")), 7);
}

// The login lists the back office's employees; after it the employee query
// is the register's search (the code as typed or the beginning of the
// name), positioned on the session user, and the main window shows.
TEST_P(InicializaOrtivenTest, LoginShowsTheMainWindowAndLeavesTheRegistersSearch)
{
    Retaguarda retaguarda(GetParam());
    const test::ShopDatabase &db = retaguarda.db();
    // Has no WHERE, so it renames whoever the shop already employs. The count of four rows after
    // the login, three of them inserted here, shows that this is one person.
    db.execute(QStringLiteral("UPDATE FUNCIONARIOS SET NOME = 'ANA ADMIN'"));
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, SENHA, CADASTRO) VALUES (501, 'CARLA CADASTRO', ?, 'Y')"),
               {hashPassword(QStringLiteral("cad77"))});
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (502, 'CARLOS CAIXA', 'Y')"));
    // 5010 begins with 501, so the search for "501" further down would also find this employee if
    // codes were matched by their beginning.
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, ESTOQUE) VALUES (5010, 'BRUNO ESTOQUE', 'Y')"));
    Retaguarda::Partida partida = retaguarda.inicia();
    ASSERT_EQ(partida.resultado, Resultado::Login);
    TPasswordDlg &login = *partida.inicio->login();
    QStringList nomes;
    for (int i = 0; i < login.DBLookupComboBox1->count(); ++i)
        nomes << login.DBLookupComboBox1->itemText(i);
    // The checkout's operator is not listed.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ANA ADMIN"), QStringLiteral("BRUNO ESTOQUE"),
                                  QStringLiteral("CARLA CADASTRO")}));

    // The list is in name order, which puts CARLA CADASTRO at index 2.
    login.DBLookupComboBox1->setCurrentIndex(2);
    login.edit1->setFocus();
    QTest::keyClicks(login.edit1, QStringLiteral("cad77"));
    MessageRecorder mensagens;
    {
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::keyClick(login.edit1, Qt::Key_Return);
        // Two passes, because work queued while the first one runs is handled in the second. The
        // answers stay installed until both are done.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    TF_Menu *menu = partida.inicio->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(partida.inicio->login(), nullptr); // freed when it closed

    TDatacliente &dm = *partida.inicio->datacliente();
    ASSERT_TRUE(dm.usuarioSessao());
    EXPECT_EQ(dm.usuarioSessao()->codigo, 501);
    // Four rows rather than the login's three: the register's search also includes the checkout's
    // operator.
    EXPECT_EQ(dm.TBFuncionarios.linhas().size(), 4u);
    EXPECT_EQ(dm.TBFuncionarios.linhaAtual()->integer(QStringLiteral("CODIGO")), 501);

    const struct {
        const char *busca;
        QStringList nomes;
    } buscas[] = {
        {"501", {QStringLiteral("CARLA CADASTRO")}},             // the code exactly, not its beginning
        {"CAR", {QStringLiteral("CARLA CADASTRO"), QStringLiteral("CARLOS CAIXA")}},
        {"car", {}},                                              // the name's beginning as stored
        {"5010", {QStringLiteral("BRUNO ESTOQUE")}},
        {"", {QStringLiteral("ANA ADMIN"), QStringLiteral("BRUNO ESTOQUE"), QStringLiteral("CARLA CADASTRO"),
              QStringLiteral("CARLOS CAIXA")}},
    };
    for (const auto &b : buscas) {
        // The query is closed before its parameter changes and opened again afterwards, so that
        // each search runs with its own text.
        dm.TBFuncionarios.fecha();
        dm.TBFuncionarios.parametro(QStringLiteral("NOME"), QString::fromLatin1(b.busca));
        dm.TBFuncionarios.abre();
        QStringList achados;
        for (const fb::Row &linha : dm.TBFuncionarios.linhas())
            achados << linha.string(QStringLiteral("NOME"));
        EXPECT_EQ(achados, b.nomes) << b.busca;
    }
}

// Cancelling ends the program as a whole: the hidden main window goes away and the connection is
// closed, although nobody ever logged in.
TEST_P(InicializaOrtivenTest, CancelledLoginClosesTheMainWindowAndTheDatabase)
{
    Retaguarda retaguarda(GetParam());
    Retaguarda::Partida partida = retaguarda.inicia();
    ASSERT_EQ(partida.resultado, Resultado::Login);
    QTest::keyClick(partida.inicio->login()->CancelBtn, Qt::Key_Space);
    // The closed windows are waiting for deferred deletion. Without this step the main window
    // could still exist at the next check.
    test::deletePendingWindows();
    EXPECT_EQ(partida.inicio->menu(), nullptr);
    EXPECT_FALSE(partida.inicio->datacliente()->Conectado());
}

INSTANTIATE_TEST_SUITE_P(Modos, InicializaOrtivenTest, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

TEST(InicializaOrtiven, SecondCopyInTheSameFolderIsRefusedBeforeAnythingElse)
{
    Retaguarda retaguarda(DbMode::Embedded);
    // Must stay alive during the second start, as it is the running copy that the second one is
    // refused for.
    Retaguarda::Partida primeira = retaguarda.inicia();
    ASSERT_EQ(primeira.resultado, Resultado::Login);

    Retaguarda::Partida segunda = retaguarda.inicia();
    EXPECT_EQ(segunda.resultado, Resultado::Encerrado);
    EXPECT_EQ(segunda.mensagens, QStringList{JaAberto});
    // No data module exists at all, which shows that the refusal comes before any work with the
    // database.
    EXPECT_EQ(segunda.inicio->datacliente(), nullptr);
    EXPECT_EQ(segunda.inicio->menu(), nullptr);
    EXPECT_TRUE(segunda.pausas.empty());

    // Once the first copy ends, the program starts.
    primeira.inicio.reset();
    EXPECT_EQ(retaguarda.inicia().resultado, Resultado::Login);
}

TEST(InicializaOrtiven, CheckoutOfTheSameFolderDoesNotCount)
{
    Retaguarda retaguarda(DbMode::Embedded);
    // Holds the checkout's lock in the same folder throughout the start. The back office must look
    // at its own lock and ignore this one.
    InstanciaUnica pdv(retaguarda.pasta() + QStringLiteral("KelmoPDV.lock"));
    ASSERT_TRUE(pdv.adquire());
    EXPECT_EQ(retaguarda.inicia().resultado, Resultado::Login);
}

TEST(InicializaOrtiven, UnreachableDatabaseEndsTheStartBeforeTheLogin)
{
    const struct {
        const char *nome;
        std::map<QString, QString> chaves;
    } casos[] = {
        {"arquivo inexistente", {{QStringLiteral("Caminho"), QStringLiteral("/nao/existe/DOLVERO.FDB")}}},
        {"servidor que nao responde",
         {{QStringLiteral("Protocolo"), QString()}, {QStringLiteral("Servidor"), QStringLiteral("127.0.0.1")},
          {QStringLiteral("Porta"), QStringLiteral("1")}}},
    };
    for (const auto &c : casos) {
        Retaguarda retaguarda(DbMode::Embedded);
        DolveroConfig config = retaguarda.config();
        // Each case has a fresh folder with a working configuration and overwrites just the keys
        // it names, so one case cannot affect the other.
        for (const auto &[chave, valor] : c.chaves)
            config.writeString(chave, valor);
        Retaguarda::Partida partida = retaguarda.inicia();
        EXPECT_EQ(partida.resultado, Resultado::Encerrado) << c.nome;
        EXPECT_EQ(partida.mensagens, QStringList{FalhaConexao}) << c.nome;
        // Unlike a refused second copy, this start does have a data module; it merely never got
        // connected.
        EXPECT_FALSE(partida.inicio->datacliente()->Conectado()) << c.nome;
        EXPECT_EQ(partida.inicio->login(), nullptr) << c.nome;
        EXPECT_EQ(partida.inicio->menu(), nullptr) << c.nome;
        EXPECT_TRUE(partida.pausas.empty()) << c.nome;
        // A start that fails here must not leave a terminal number behind in the folder.
        EXPECT_FALSE(QFile::exists(retaguarda.pasta() + QStringLiteral("ConfCaixa.ini"))) << c.nome;
    }
}

TEST(InicializaOrtiven, NumberThatCannotBeKeptInConfCaixaNamesTheFileAndEndsTheStart)
{
    Retaguarda retaguarda(DbMode::Embedded);
    const QString confCaixa = retaguarda.pasta() + QStringLiteral("ConfCaixa.ini");
    // A directory in the file's place makes writing it fail whatever permissions the user running
    // the tests has.
    ASSERT_TRUE(QDir().mkdir(confCaixa));
    const std::int64_t antes = retaguarda.geradorKSAut();
    Retaguarda::Partida partida = retaguarda.inicia();
    EXPECT_EQ(partida.resultado, Resultado::Encerrado);
    ASSERT_EQ(partida.mensagens.size(), 1);
    // Just the beginning is compared, up to the line break, because the text goes on after it. The
    // number is antes + 1: it was drawn before the write failed.
    EXPECT_TRUE(partida.mensagens[0].startsWith(
        QStringLiteral("O número deste terminal (%1) não pôde ser gravado no arquivo %2!!!\n").arg(antes + 1).arg(confCaixa)))
        << partida.mensagens[0].toStdString();
    EXPECT_EQ(partida.inicio->menu(), nullptr);
    EXPECT_EQ(partida.inicio->login(), nullptr);
    // The number goes into the file before the database gets its row, so a failed write leaves no
    // terminal registered under a number that no file keeps.
    EXPECT_TRUE(retaguarda.terminais().empty());
}

TEST(InicializaOrtiven, EndAskedForDuringTheSplashStopsBeforeTheWindows)
{
    Retaguarda retaguarda(DbMode::Embedded);
    // Has to exist before run(), so that the request to end arrives during the splash pause. The
    // start then stops without a message and without creating either window.
    const test::PausaComSinal pausa;
    InicializaOrtiven inicio(retaguarda.pasta());
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    EXPECT_EQ(inicio.run(), Resultado::Encerrado);
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_EQ(inicio.menu(), nullptr);
    EXPECT_EQ(inicio.login(), nullptr);
}

TEST(InicializaOrtiven, MissingDatabaseUserIsCreatedOnTheServer)
{
    DOLVERO_SKIP_WITHOUT_SERVER(DbMode::Server);
    // The server user is shared by the databases on that server, so tests that remove it need it
    // for themselves. Declared before the folder, the lock is released after the folder is gone.
    const test::ServerUserLock usuarioDoServidor(test::ServerUserLock::Mode::Exclusive);
    Retaguarda retaguarda(DbMode::Server);
    test::removeUsuarioDoServidor();
    Retaguarda::Partida partida = retaguarda.inicia();
    // Put back right after the start and ahead of the checks, so that the user exists again
    // whatever the start achieved.
    test::recriaUsuarioDoServidor();
    EXPECT_EQ(partida.resultado, Resultado::Login);
    EXPECT_TRUE(partida.mensagens.empty()) << partida.mensagens.join(u'|').toStdString();
    EXPECT_TRUE(partida.inicio->datacliente()->Conectado());
}

TEST(InicializaOrtiven, UserThatCannotBeCreatedEndsTheStart)
{
    DOLVERO_SKIP_WITHOUT_SERVER(DbMode::Server);
    const test::ServerUserLock usuarioDoServidor(test::ServerUserLock::Mode::Exclusive);
    Retaguarda retaguarda(DbMode::Server);
    // With a wrong administrator password the program cannot create the missing user, and the
    // failure appears as the ordinary connection message.
    retaguarda.config().writeString(ChaveSenhaAdministrador, QStringLiteral("senha-errada"));
    test::removeUsuarioDoServidor();
    Retaguarda::Partida partida = retaguarda.inicia();
    test::recriaUsuarioDoServidor();
    EXPECT_EQ(partida.resultado, Resultado::Encerrado);
    EXPECT_EQ(partida.mensagens, QStringList{FalhaConexao});
    EXPECT_FALSE(partida.inicio->datacliente()->Conectado());
}

TEST(TSplashRetaguarda, ShowsTheProgramAndItsVersion)
{
    TSplash splash;
    EXPECT_EQ(splash.Label1->text(), QStringLiteral("Aguarde... Carregando o Sistema"));
    EXPECT_EQ(splash.LabelTitulo->text(), QStringLiteral("Brevatina 1.0.1"));
}

} // namespace
