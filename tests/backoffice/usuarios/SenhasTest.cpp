/*
 * Follows a password from the dialogs that set it to the stored text, and on to the login. The
 * employee's password is changed through the register that CadastroDeTeste opens, the manager's
 * through a dialog built straight over PADRAO. Results are read back from the tables and checked
 * with verifyPassword, or put to use by entra, which logs in as either program would. One
 * recorder, mensagens, serves a whole test, so a loop has to clear it before each attempt.
 */
#include "backoffice/usuarios/Senhas.h"
#include "backoffice/usuarios/TAlteraSenha.h"
#include "backoffice/usuarios/TAlteraSenhaGerente.h"
#include "backoffice/usuarios/TCadSenha.h"
#include "common/login/TPasswordDlg.h"
#include "common/processo/Clock.h"
#include "pos/dados/TDatacliente.h"
#include "tests/backoffice/usuarios/CadastroDeTeste.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TAlteraSenha;
using retaguarda::TAlteraSenhaGerente;
using retaguarda::TCadSenha;

namespace {

class SenhasTest : public CadastroDeTeste
{
protected:
    QString senhaGuardada(std::int64_t codigo) { return funcionario(codigo).string(QStringLiteral("SENHA")); }

    // Read from the table and not from the open query, so an unsaved change does not show here.
    // PADRAO must have a row for front() to work.
    QString senhaGerente()
    {
        return db.query(QStringLiteral("SELECT SENHAGERENTE FROM PADRAO")).front().string(QStringLiteral("SENHAGERENTE"));
    }

    // "Alterar Senha" on the register's current employee, the dialog driven by `dirige`.
    void alteraSenha(const std::function<void(TAlteraSenha &)> &dirige)
    {
        // Lends the open dialog to the test. It has run by the time the click returns, so callers
        // can keep what they saw in a local variable. A dialog of another type makes the cast
        // throw.
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
            dirige(dynamic_cast<TAlteraSenha &>(dialogo));
        });
        QTest::mouseClick(form->BtnAlteraSenha, Qt::LeftButton);
    }

    static void preenche(QLineEdit *edit, const QString &texto)
    {
        // Adds to what the edit holds, unlike digita, which selects the old text first so that
        // typing replaces it.
        edit->setFocus();
        QTest::keyClicks(edit, texto);
    }

    // Logs in through the login dialog of a program, over a data module of
    // that program connected anew (as at the program's next start); the
    // texts of the messages shown, or none when the login went through.
    QStringList entra(TPasswordDlg::Programa programa, const QString &nome, const QString &senha)
    {
        // Declared before the module, so it outlives the module built on its path.
        ScratchDir pastaPrograma;
        std::unique_ptr<ModuloDados> modulo;
        if (programa == TPasswordDlg::Programa::Retaguarda)
            modulo = std::make_unique<retaguarda::TDatacliente>(pastaPrograma.path());
        else
            modulo = std::make_unique<pos::TDatacliente>(pastaPrograma.path());
        db.connect(*modulo);

        QWidget janela;
        TPasswordDlg dialogo(*modulo, programa, &janela);
        dialogo.show();
        QCoreApplication::processEvents();
        // A recorder of its own keeps the login's messages out of mensagens.
        MessageRecorder avisos;
        DialogHost::ScopedAnswers respostas(avisos.answerer());
        const int indice = dialogo.DBLookupComboBox1->findText(nome);
        // findText gives -1 for a name that is not in the list. The caller gets a text for it,
        // because an empty list stands for a login that went through.
        if (indice < 0)
            return {QStringLiteral("(não listado)")};
        dialogo.DBLookupComboBox1->setCurrentIndex(indice);
        preenche(dialogo.edit1, senha);
        QTest::keyClick(dialogo.edit1, Qt::Key_Return);
        // Neither a login nor a message would look like success to a caller that expects an empty
        // list, so this case gets a text too.
        if (!dialogo.logado() && avisos.asked.empty())
            return {QStringLiteral("(nada)")};
        return avisos.texts();
    }

    MessageRecorder mensagens;
};

TEST_F(SenhasTest, AWrongCurrentPasswordLeavesThePasswordAsItWas)
{
    const std::int64_t beatriz = cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("velha"));
    const QString antes = senhaGuardada(beatriz);
    abre();
    vaiPara(QStringLiteral("BEATRIZ"));

    // current, new, confirmation: each refused the same way
    struct Caso
    {
        const char *atual, *nova, *confirmacao;
    };
    // In turn: a wrong current password, the right one in capitals, a confirmation that differs,
    // and an empty new password.
    const Caso recusados[] = {{"errada", "nova1", "nova1"},
                              {"VELHA", "nova1", "nova1"},
                              {"velha", "nova1", "nova2"},
                              {"velha", "", ""}};
    for (const Caso &c : recusados) {
        SCOPED_TRACE(c.atual + std::string("/") + c.nova + "/" + c.confirmacao);
        mensagens.asked.clear();
        bool aberto = false;
        alteraSenha([&](TAlteraSenha &dialogo) {
            preenche(dialogo.Edit1, QString::fromUtf8(c.atual));
            preenche(dialogo.Edit2, QString::fromUtf8(c.nova));
            preenche(dialogo.Edit3, QString::fromUtf8(c.confirmacao));
            QTest::mouseClick(dialogo.BtnOK, Qt::LeftButton);
            // Another attempt: the edits empty, the first focused.
            aberto = dialogo.isVisible();
            EXPECT_TRUE(dialogo.Edit1->text().isEmpty() && dialogo.Edit2->text().isEmpty()
                        && dialogo.Edit3->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), dialogo.Edit1);
            dialogo.reject();
        });
        // Set inside the lambda, so this also fails when the dialog did not open at all.
        EXPECT_TRUE(aberto);
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Erro na alteração da Senha !!!")});
        // The stored text itself is compared, which is stricter than asking whether the old
        // password still fits.
        EXPECT_EQ(senhaGuardada(beatriz), antes);
    }
    EXPECT_TRUE(verifyPassword(QStringLiteral("velha"), senhaGuardada(beatriz)));
}

TEST_F(SenhasTest, TheChangedPasswordOpensTheLoginOfBothPrograms)
{
    const std::int64_t beatriz = cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("velha"));
    abre();
    vaiPara(QStringLiteral("BEATRIZ"));
    // The row's pending change is settled before the password changes.
    digita(form->DBEditNome, QStringLiteral("BEATRIZ"));
    // Typing the same name again still puts the row in edit, and that is enough to raise the
    // question. The new recorder answers it with No.
    mensagens = MessageRecorder({ModalResult::No});
    alteraSenha([&](TAlteraSenha &dialogo) {
        preenche(dialogo.Edit1, QStringLiteral("velha"));
        preenche(dialogo.Edit2, QStringLiteral("Nova-12345"));
        preenche(dialogo.Edit3, QStringLiteral("Nova-12345"));
        QTest::mouseClick(dialogo.BtnOK, Qt::LeftButton);
    });
    // The question about the row comes first, and answering No drops the row's change without
    // stopping the password change.
    EXPECT_EQ(mensagens.texts(), (QStringList{QStringLiteral("Deseja salvar as alterações ?"),
                                              QStringLiteral("Senha alterada com sucesso !!!")}));
    const QString guardada = senhaGuardada(beatriz);
    EXPECT_TRUE(verifyPassword(QStringLiteral("Nova-12345"), guardada));
    EXPECT_FALSE(guardada.contains(QStringLiteral("Nova")));

    // BEATRIZ is a checkout user: the back office lists her once she has a right of its own.
    db.execute(QStringLiteral("UPDATE FUNCIONARIOS SET CADASTRO = 'Y' WHERE CODIGO = ?"), {beatriz});
    // entra builds a new module for each attempt, so the login depends on what was saved and not
    // on what the register holds in memory.
    for (auto programa : {TPasswordDlg::Programa::Retaguarda, TPasswordDlg::Programa::PontoDeVenda}) {
        SCOPED_TRACE(int(programa));
        EXPECT_EQ(entra(programa, QStringLiteral("BEATRIZ"), QStringLiteral("velha")),
                  QStringList{QStringLiteral("Senha Incorreta !!!")});
        EXPECT_EQ(entra(programa, QStringLiteral("BEATRIZ"), QStringLiteral("Nova-12345")), QStringList{});
    }
}

TEST_F(SenhasTest, TheExpiryDateTypedInTheRegisterIsHonouredAtTheLogin)
{
    const std::int64_t beatriz = cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("b"));
    // Holds the clock at 14:30 on 10/05/2024 while the test runs, so the dates below do not depend
    // on the real day.
    Clock::Fixed relogio(QDateTime(QDate(2024, 5, 10), QTime(14, 30)));
    abre();
    vaiPara(QStringLiteral("BEATRIZ"));
    // expiry typed; refused at the login on 10/05/2024
    const std::pair<const char *, bool> casos[] = {
        {"09/05/2024", true}, {"10/05/2024", true}, {"11/05/2024", false}, {"", false}};
    // The expiry day itself is already refused: on 10/05 the date 10/05 fails and 11/05 still
    // passes. An empty date means no expiry.
    for (const auto &[data, expirada] : casos) {
        SCOPED_TRACE(data);
        // With an empty text nothing is typed, but digita has left the old date selected, so the
        // Delete key below removes it.
        digita(form->DBEditExpiracao, QString::fromLatin1(data));
        if (!*data)
            QTest::keyClick(form->DBEditExpiracao, Qt::Key_Delete);
        QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
        ASSERT_FALSE(form->consulta().editando());
        // An emptied field has to reach the table as null.
        EXPECT_EQ(funcionario(beatriz).isNull(QStringLiteral("EXPIRACAO")), !*data);
        const QStringList esperado = expirada ? QStringList{QStringLiteral("Tempo Limite do Usuário expirado !!!")}
                                              : QStringList{};
        EXPECT_EQ(entra(TPasswordDlg::Programa::PontoDeVenda, QStringLiteral("BEATRIZ"), QStringLiteral("b")), esperado);
    }
}

TEST_F(SenhasTest, EveryPasswordDialogTakesTheSameLength)
{
    // No register is opened in this test, so the employees' query is opened by hand for the
    // dialogs.
    dm.TBFuncionarios.abre();
    TCadSenha cadastro(dm.TBFuncionarios);
    TAlteraSenha alteracao(dm.TBFuncionarios);
    TAlteraSenhaGerente gerente(dm.TBPadrao);
    const std::vector<QLineEdit *> edits{cadastro.Edit1, cadastro.Edit2, alteracao.Edit1, alteracao.Edit2,
                                         alteracao.Edit3, gerente.Edit1,  gerente.Edit2,   gerente.Edit3};
    for (QLineEdit *edit : edits) {
        EXPECT_EQ(edit->maxLength(), retaguarda::TamanhoMaximoSenha) << edit->objectName().toStdString();
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // Twelve characters are typed and ten are kept. If the limits differed, a password set in
        // one dialog might not fit in the edits of another.
        QTest::keyClicks(edit, QStringLiteral("123456789012"));
        EXPECT_EQ(edit->text(), QStringLiteral("1234567890"));
    }
}

TEST_F(SenhasTest, TheManagerPasswordIsChangedOnlyFromTheRightOne)
{
    // No manager password yet: the current one is the empty text.
    ASSERT_TRUE(senhaGerente().isEmpty());
    struct Caso
    {
        const char *atual, *nova, *confirmacao;
        const char *mensagem;
        const char *senhaDepois; // the manager password after the attempt
    };
    // The cases form a chain and must keep their order, as each starts from the password the one
    // before it left. An empty current password is right until the fourth case stores g1, and
    // wrong in the fifth. The last new password has ten characters, the full length an edit takes.
    const Caso casos[] = {
        // An empty new password would let an empty entry pass the checkout's checks.
        {"", "", "", "A nova Senha-Gerente não pode ficar em branco!!!", ""},
        {"x", "g1", "g1", "Senha-Gerente atual inválida!!!", ""},
        {"", "g1", "g2", "A confirmação da Senha-Gerente difere da nova Senha-Gerente!!!", ""},
        {"", "g1", "g1", "Senha-Gerente alterada com sucesso!!!", "g1"},
        {"", "g2", "g2", "Senha-Gerente atual inválida!!!", "g1"},
        {"G1", "g2", "g2", "Senha-Gerente atual inválida!!!", "g1"},
        {"g1", "", "", "A nova Senha-Gerente não pode ficar em branco!!!", "g1"},
        {"g1", "gerente-10", "gerente-10", "Senha-Gerente alterada com sucesso!!!", "gerente-10"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.atual + std::string("/") + c.nova + "/" + c.confirmacao);
        mensagens.asked.clear();
        TAlteraSenhaGerente dialogo(dm.TBPadrao);
        dialogo.show();
        // The application's focus widget belongs to the active window, so the focus checks below
        // need this dialog to be active.
        QApplication::setActiveWindow(&dialogo);
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        preenche(dialogo.Edit1, QString::fromUtf8(c.atual));
        preenche(dialogo.Edit2, QString::fromUtf8(c.nova));
        preenche(dialogo.Edit3, QString::fromUtf8(c.confirmacao));
        QTest::mouseClick(dialogo.BtnAltera, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // The expected outcome is taken from the message: in this table only the success text
        // contains the word, and only then does the dialog close.
        const bool alterada = QString::fromUtf8(c.mensagem).contains(QStringLiteral("sucesso"));
        EXPECT_EQ(dialogo.isVisible(), !alterada);
        // A blank password leaves no hash to verify, so the stored value is checked for emptiness.
        if (!*c.senhaDepois)
            EXPECT_TRUE(senhaGerente().isEmpty());
        else
            EXPECT_TRUE(verifyPassword(QString::fromUtf8(c.senhaDepois), senhaGerente()));
        // Each refusal leads to the edit at fault. A wrong current password is emptied, while a
        // differing confirmation is kept and selected, so that typing replaces it.
        if (QString::fromUtf8(c.mensagem).startsWith(QStringLiteral("Senha-Gerente atual"))) {
            EXPECT_TRUE(dialogo.Edit1->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), dialogo.Edit1);
        } else if (QString::fromUtf8(c.mensagem).startsWith(QStringLiteral("A confirmação"))) {
            EXPECT_EQ(QApplication::focusWidget(), dialogo.Edit3);
            EXPECT_EQ(dialogo.Edit3->selectedText(), dialogo.Edit3->text());
        } else if (QString::fromUtf8(c.mensagem) == TAlteraSenhaGerente::SenhaEmBranco) {
            EXPECT_EQ(QApplication::focusWidget(), dialogo.Edit2);
        }
    }
}

// A save the dataset's rules refuse (its BeforePost drops the change and
// says why) is no success: no such message, the dialog stays open and the
// password stays as it was; for the employee's password as for the manager's.
TEST_F(SenhasTest, ARefusedSaveOfAPasswordIsNoSuccess)
{
    const std::int64_t beatriz = cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("velha"));
    const QString Recusa = QStringLiteral("Alteração recusada!!!");
    // Plays the part of a dataset rule and fits either query. It cancels the change before it
    // shows the notice.
    const auto recusa = [&](Consulta &dados) {
        dados.cancela();
        showNotice(Recusa);
    };
    abre();
    vaiPara(QStringLiteral("BEATRIZ"));
    form->consulta().BeforePost = recusa;
    bool aberto = false;
    alteraSenha([&](TAlteraSenha &dialogo) {
        preenche(dialogo.Edit1, QStringLiteral("velha"));
        preenche(dialogo.Edit2, QStringLiteral("nova"));
        preenche(dialogo.Edit3, QStringLiteral("nova"));
        QTest::mouseClick(dialogo.BtnOK, Qt::LeftButton);
        aberto = dialogo.isVisible();
        dialogo.reject();
    });
    EXPECT_TRUE(aberto);
    // The refusal is the one text: neither the success message nor the dialog's own error may
    // follow it.
    EXPECT_EQ(mensagens.texts(), QStringList{Recusa});
    EXPECT_TRUE(verifyPassword(QStringLiteral("velha"), senhaGuardada(beatriz)));

    mensagens.asked.clear();
    dm.TBPadrao.BeforePost = recusa;
    TAlteraSenhaGerente gerente(dm.TBPadrao);
    gerente.show();
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    // The first edit stays empty, which is the right current password while the manager has none.
    preenche(gerente.Edit2, QStringLiteral("g1"));
    preenche(gerente.Edit3, QStringLiteral("g1"));
    QTest::mouseClick(gerente.BtnAltera, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{Recusa});
    EXPECT_TRUE(gerente.isVisible());
    EXPECT_TRUE(senhaGerente().isEmpty());
    // The query is back to browsing, with no half-made change for a later save to pick up.
    EXPECT_FALSE(dm.TBPadrao.editando());
}

// The typed text is the first argument and the stored one the second. They are not
// interchangeable, since just the second is read as a hash.
TEST(SenhaConfere, ABlankStoredValueTakesOnlyTheEmptyText)
{
    const QString hash = hashPassword(QStringLiteral("abc"));
    EXPECT_TRUE(retaguarda::senhaConfere(QString(), QString()));
    // A stored value of two spaces counts as blank too.
    EXPECT_TRUE(retaguarda::senhaConfere(QString(), QStringLiteral("  ")));
    // A blank stored value is no wildcard: a typed password does not match it.
    EXPECT_FALSE(retaguarda::senhaConfere(QStringLiteral("abc"), QString()));
    EXPECT_TRUE(retaguarda::senhaConfere(QStringLiteral("abc"), hash));
    EXPECT_FALSE(retaguarda::senhaConfere(QStringLiteral("ABC"), hash));
    // The stored text is never a password of its own.
    EXPECT_FALSE(retaguarda::senhaConfere(hash, hash));
}

} // namespace
