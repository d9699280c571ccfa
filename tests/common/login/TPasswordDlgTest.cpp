/*
 * Drives the login dialog by keys and clicks against a copy of the shop database, checking who is
 * listed, who may enter and what becomes of the main window. A test registers employees, builds
 * the data module over the database, opens the dialog, picks a name and types a password. The data
 * module then records the session the dialog starts, or throws in its place. Messages go to a
 * recorder, so a refusal is seen as one recorded text with the dialog still open. The main window
 * outlives each dialog and notes whether it was closed.
 */
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/login/TPasswordDlg.h"
#include "common/seguranca/Password.h"
#include "common/processo/Clock.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/ShopDatabase.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

using namespace dolvero;
using dolvero::test::MessageRecorder;

namespace {

using Programa = TPasswordDlg::Programa;

// The employee query of a data module over a copy of the shop database.
class DadosDaLoja : public DadosLogin
{
public:
    explicit DadosDaLoja(const test::ShopDatabase &db) : conexao_(db.connectAdmin()) {}

    // The conditions are put straight after the table name, one to a line, so the caller's list
    // has to bring the WHERE keyword itself. Both places are filled by a single arg call, so a
    // percent sign inside the conditions is not taken for another placeholder.
    std::vector<fb::Row> abreFuncionariosLogin(const QStringList &where) override
    {
        const QString sql = QStringLiteral("SELECT CODIGO, NOME, SENHA, EXPIRACAO, %1 FROM FUNCIONARIOS\n%2\nORDER BY NOME")
                                .arg(UsuarioSessao::colunasDireitos().join(QStringLiteral(", ")), where.join(QLatin1Char('\n')));
        fb::Transaction leitura(conexao_, fb::TransactionOptions::reading());
        return conexao_.query(leitura, sql);
    }

    void iniciaSessao(const UsuarioSessao &usuario) override
    {
        // Thrown before the user is recorded, so sessoes holds only sessions that did start.
        if (conexaoPerdida)
            throw fb::FbError(QStringLiteral("Conexão com o servidor perdida"));
        sessoes.push_back(usuario);
    }

    std::vector<UsuarioSessao> sessoes;
    bool conexaoPerdida = false;

private:
    fb::Attachment conexao_;
};

// The program's main window: records whether it was shown and closed.
class JanelaPrincipal : public QWidget
{
public:
    bool fechada = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        fechada = true;
        QWidget::closeEvent(event);
    }
};

struct Funcionario
{
    const char *nome;
    const char *senha;
    std::optional<QDateTime> expiracao;
    // The defaults describe a cashier whom the point of sale admits, so most tests give only name,
    // password and expiry. A null pointer is stored as a database NULL, which is a different case
    // from "N".
    const char *administrador = "N";
    const char *pdv = "Y";
    const char *cadastro = "N";
};

class LoginTest : public ::testing::Test
{
protected:
    // Employees that come with the database copy would upset the exact lists and choices below.
    void SetUp() override { db.execute(QStringLiteral("DELETE FROM FUNCIONARIOS")); }

    // Stores the password as its hash and returns the new code, counted up from 101, so that a
    // test can tell which employee the session belongs to.
    std::int64_t cadastra(const Funcionario &f)
    {
        const std::int64_t codigo = ++ultimoCodigo_;
        db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, SENHA, EXPIRACAO, ADMINISTRADOR, PDV, "
                                  "CADASTRO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {codigo, QString::fromUtf8(f.nome), hashPassword(QString::fromUtf8(f.senha)),
                    f.expiracao ? fb::Value(*f.expiracao) : fb::Value(),
                    f.administrador ? fb::Value(QString::fromLatin1(f.administrador)) : fb::Value(),
                    f.pdv ? fb::Value(QString::fromLatin1(f.pdv)) : fb::Value(),
                    f.cadastro ? fb::Value(QString::fromLatin1(f.cadastro)) : fb::Value()});
        return codigo;
    }

    // Shows the dialog as the start-up does.
    std::unique_ptr<TPasswordDlg> abre(Programa programa = Programa::PontoDeVenda)
    {
        auto dialogo = std::make_unique<TPasswordDlg>(*dados, programa, &principal);
        test::mostraAtiva(*dialogo);
        return dialogo;
    }

    static void escolhe(TPasswordDlg &dialogo, const QString &nome)
    {
        dialogo.DBLookupComboBox1->setCurrentIndex(dialogo.DBLookupComboBox1->findText(nome));
    }

    // The keys are added to whatever the field holds, nothing is cleared first; a second attempt
    // therefore works only if the dialog emptied the field after refusing the first.
    static void confirma(TPasswordDlg &dialogo, const QString &senha)
    {
        dialogo.edit1->setFocus();
        QTest::keyClicks(dialogo.edit1, senha);
        QTest::keyClick(dialogo.edit1, Qt::Key_Return);
    }

    test::ShopDatabase db;
    // Empty until the test calls emplace, which must come before abre, since abre dereferences it.
    // Declared after db, so its connection is released before the database copy goes.
    std::optional<DadosDaLoja> dados;
    JanelaPrincipal principal;
    MessageRecorder mensagens;

private:
    std::int64_t ultimoCodigo_ = 100;
};

QStringList nomesListados(const TPasswordDlg &dialogo)
{
    QStringList nomes;
    for (int i = 0; i < dialogo.DBLookupComboBox1->count(); ++i)
        nomes << dialogo.DBLookupComboBox1->itemText(i);
    return nomes;
}

TEST_F(LoginTest, EachProgramListsOnlyTheEmployeesItsRightsAdmit)
{
    // name, ADMINISTRADOR, PDV, CADASTRO; listed by the point of sale, by the back office
    struct Caso
    {
        const char *nome;
        const char *administrador;
        const char *pdv;
        const char *cadastro;
        bool pontoDeVenda;
        bool retaguarda;
    };
    // An administrator is listed by both programs even without the program's own right, and rights
    // left NULL count as not given.
    const Caso casos[] = {
        {"ANA ADMIN", "Y", "N", "N", true, true},
        {"BRUNO CAIXA", "N", "Y", "N", true, false},
        {"CARLA CADASTRO", "N", "N", "Y", false, true},
        {"DIEGO SEM DIREITOS", "N", "N", "N", false, false},
        {"EVA NULOS", nullptr, nullptr, nullptr, false, false},
    };
    QStringList pontoDeVenda, retaguarda;
    // The expected lists grow in the order of the cases, while the query sorts by name. They agree
    // because the cases are in alphabetical order, which a new case has to keep.
    for (const Caso &c : casos) {
        cadastra({c.nome, "x", std::nullopt, c.administrador, c.pdv, c.cadastro});
        if (c.pontoDeVenda)
            pontoDeVenda << QString::fromUtf8(c.nome);
        if (c.retaguarda)
            retaguarda << QString::fromUtf8(c.nome);
    }
    dados.emplace(db);
    EXPECT_EQ(nomesListados(*abre(Programa::PontoDeVenda)), pontoDeVenda);
    EXPECT_EQ(nomesListados(*abre(Programa::Retaguarda)), retaguarda);
}

TEST_F(LoginTest, WrongPasswordIsRefusedAndTheDialogWaitsForAnother)
{
    cadastra({"BRUNO CAIXA", "Senha1", std::nullopt});
    dados.emplace(db);
    auto dialogo = abre();
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    // The password must match exactly: another case of the first letter or a blank at the end is
    // refused.
    for (const char *errada : {"senha1", "Senha1 ", ""}) {
        // The recorder keeps adding, so it is emptied for each attempt; a size of one then means
        // one message for this password.
        mensagens.asked.clear();
        escolhe(*dialogo, QStringLiteral("BRUNO CAIXA"));
        confirma(*dialogo, QString::fromUtf8(errada));
        ASSERT_EQ(mensagens.asked.size(), 1u) << errada;
        EXPECT_EQ(mensagens.asked[0].text, QStringLiteral("Senha Incorreta !!!"));
        EXPECT_TRUE(dialogo->edit1->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), dialogo->edit1);
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_FALSE(dialogo->logado());
    }
    EXPECT_TRUE(dados->sessoes.empty());
    EXPECT_FALSE(principal.isVisible());

    mensagens.asked.clear();
    // The employee is not chosen again: the refusals must leave the choice as it was, and the same
    // dialog must still accept the right password.
    confirma(*dialogo, QStringLiteral("Senha1"));
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_TRUE(dialogo->logado());
}

TEST_F(LoginTest, AnAccountExpiresAtTheStartOfItsExpiryDay)
{
    const QDateTime agora(QDate(2024, 5, 10), QTime(14, 30));
    // With the clock fixed at 14:30 the time of the expiry counts, not only its day: 14:00 today
    // is refused and 18:00 today is admitted. An expiry at 00:00 today has passed already, so it
    // shuts the account for the whole day. The 30/12/1899 row is admitted just as a NULL expiry
    // is.
    Clock::Fixed relogio(agora);
    struct Caso
    {
        const char *nome;
        std::optional<QDateTime> expiracao;
        bool entra;
    };
    const Caso casos[] = {
        {"SEM EXPIRACAO", std::nullopt, true},
        {"DATA ZERO", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), true},
        {"ONTEM", QDateTime(QDate(2024, 5, 9), QTime(0, 0)), false},
        {"HOJE", QDateTime(QDate(2024, 5, 10), QTime(0, 0)), false},
        {"HOJE MAIS CEDO", QDateTime(QDate(2024, 5, 10), QTime(14, 0)), false},
        {"HOJE MAIS TARDE", QDateTime(QDate(2024, 5, 10), QTime(18, 0)), true},
        {"AMANHA", QDateTime(QDate(2024, 5, 11), QTime(0, 0)), true},
    };
    for (const Caso &c : casos)
        cadastra({c.nome, "abc", c.expiracao});
    dados.emplace(db);
    for (const Caso &c : casos) {
        // A successful login shows this window, and it is shared by all rounds, so each starts
        // with it hidden.
        principal.hide();
        mensagens.asked.clear();
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        auto dialogo = abre();
        escolhe(*dialogo, QString::fromUtf8(c.nome));
        confirma(*dialogo, QStringLiteral("abc"));
        EXPECT_EQ(dialogo->logado(), c.entra) << c.nome;
        if (c.entra) {
            EXPECT_TRUE(mensagens.asked.empty()) << c.nome;
        } else {
            ASSERT_EQ(mensagens.asked.size(), 1u) << c.nome;
            EXPECT_EQ(mensagens.asked[0].text, QStringLiteral("Tempo Limite do Usuário expirado !!!"));
            EXPECT_TRUE(dialogo->edit1->text().isEmpty());
            EXPECT_TRUE(dialogo->isVisible());
        }
    }
}

TEST_F(LoginTest, NoEmployeeChosenIsRefused)
{
    cadastra({"BRUNO CAIXA", "x", std::nullopt});
    dados.emplace(db);
    auto dialogo = abre();
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    // Nobody is preselected, even with a single employee in the list; the refusal below depends on
    // that.
    ASSERT_EQ(dialogo->DBLookupComboBox1->currentIndex(), -1);
    confirma(*dialogo, QStringLiteral("x"));
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_EQ(mensagens.asked[0].text, QStringLiteral("Nenhum usuário foi selecionado!!!"));
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_FALSE(dialogo->logado());
    EXPECT_TRUE(dados->sessoes.empty());
}

TEST_F(LoginTest, LoginByKeysMakesTheEmployeeTheSessionUserAndShowsTheMainWindow)
{
    // This second employee sorts before the chosen one, so a dialog that took the first row
    // instead of the chosen one would start the session with the wrong code and rights.
    cadastra({"ANA ADMIN", "outra", std::nullopt, "Y", "N"});
    const std::int64_t codigo = cadastra({"BRUNO CAIXA", "op99", std::nullopt, "N", "Y"});
    dados.emplace(db);
    auto dialogo = abre();
    DialogHost::ScopedAnswers respostas(mensagens.answerer());

    // The list takes the name; ENTER goes on to the password, whose ENTER is OK.
    dialogo->DBLookupComboBox1->setFocus();
    escolhe(*dialogo, QStringLiteral("BRUNO CAIXA"));
    // ENTER in the list must only move the focus. Were it to press the default button, the login
    // would be tried before a password was typed.
    QTest::keyClick(dialogo->DBLookupComboBox1, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), dialogo->edit1);
    EXPECT_TRUE(dialogo->OKBtn->isDefault());
    QTest::keyClicks(dialogo->edit1, QStringLiteral("op99"));
    QTest::keyClick(dialogo->edit1, Qt::Key_Return);

    EXPECT_TRUE(mensagens.asked.empty());
    ASSERT_EQ(dados->sessoes.size(), 1u);
    const UsuarioSessao &usuario = dados->sessoes[0];
    EXPECT_EQ(usuario.codigo, codigo);
    EXPECT_EQ(usuario.nome, QStringLiteral("BRUNO CAIXA"));
    EXPECT_TRUE(usuario.direito(QStringLiteral("PDV")));
    EXPECT_FALSE(usuario.direito(QStringLiteral("ADMINISTRADOR")));
    EXPECT_TRUE(principal.isVisible());
    EXPECT_FALSE(principal.fechada);
    EXPECT_FALSE(dialogo->isVisible());
    // OK stays disabled after a login that worked; the test of the failed session expects it
    // enabled, so the user can try again.
    EXPECT_FALSE(dialogo->OKBtn->isEnabled());
}

TEST_F(LoginTest, ASessionThatCannotStartLeavesTheDialogOpenAndEscStillEndsTheProgram)
{
    cadastra({"BRUNO CAIXA", "op99", std::nullopt});
    dados.emplace(db);
    // Set after emplace, which builds a new object with the flag off. The password is right in
    // this test, so the login fails only at the start of the session.
    dados->conexaoPerdida = true;
    auto dialogo = abre();
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    escolhe(*dialogo, QStringLiteral("BRUNO CAIXA"));
    confirma(*dialogo, QStringLiteral("op99"));

    ASSERT_EQ(mensagens.asked.size(), 1u);
    // Looks for the text inside the message, which leaves room for other words around it.
    EXPECT_TRUE(mensagens.asked[0].text.contains(QStringLiteral("Conexão com o servidor perdida")));
    EXPECT_FALSE(dialogo->logado());
    EXPECT_TRUE(dialogo->OKBtn->isEnabled());
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_FALSE(principal.isVisible());

    QTest::keyClick(dialogo.get(), Qt::Key_Escape);
    // The main window was never shown here, yet closing it still delivers the close event that
    // sets the flag.
    EXPECT_TRUE(principal.fechada);
    EXPECT_FALSE(dialogo->isVisible());
}

TEST_F(LoginTest, LeavingWithoutALoginClosesTheMainWindow)
{
    cadastra({"BRUNO CAIXA", "x", std::nullopt});
    dados.emplace(db);
    struct Caso
    {
        const char *como;
        std::function<void(TPasswordDlg &)> sai;
    };
    const Caso casos[] = {
        {"Cancelar", [](TPasswordDlg &d) { QTest::mouseClick(d.CancelBtn, Qt::LeftButton); }},
        {"caixa de fechar", [](TPasswordDlg &d) { d.close(); }},
        {"ESC", [](TPasswordDlg &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const Caso &c : casos) {
        // The window serves all three rounds, so the mark left by the round before has to be
        // cleared.
        principal.fechada = false;
        auto dialogo = abre();
        c.sai(*dialogo);
        EXPECT_TRUE(principal.fechada) << c.como;
        EXPECT_FALSE(dialogo->isVisible()) << c.como;
        EXPECT_FALSE(dialogo->logado()) << c.como;
    }
    EXPECT_TRUE(dados->sessoes.empty());
}

} // namespace
