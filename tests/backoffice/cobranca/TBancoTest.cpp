// The bank accounts' register by keys: DELETE empties a layout list, and the
// e-mail settings keep their own "Grava" and "Cancela" and their own question
// on closing.

#include "backoffice/cobranca/FormulariosCobranca.h"
#include "backoffice/cobranca/MontaBoleto.h"
#include "backoffice/cobranca/TBanco.h"
#include "common/consulta/Consulta.h"
#include "tests/backoffice/dados/CadastrosDeclarados.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/common/janelas/Visibilidade.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TBanco;

namespace {

// Every test starts from one account, 104, with a slip layout, and one row of e-mail settings
// whose subject is "Boletos". The tests act on the window and then read the tables directly, so
// they check what was stored and not only what is shown.
class TBancoTest : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the inserts below need its database.
        ModuloRetaguarda::SetUp();
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, LAYOUTBANCO) "
                                  "VALUES (104, '1234-5', 'CAIXA', 104, ?)"),
                   {retaguarda::LayoutCaixaSemRegistro});
        db.execute(QStringLiteral("INSERT INTO CONFIGURACAOEMAIL (SEQUENCIAL, ASSUNTO, SERVIDOR) "
                                  "VALUES (1, 'Boletos', 'smtp.loja')"));
    }

    void TearDown() override
    {
        // A window already destroyed has left the pointer null, and deleting null does nothing.
        // The window goes before the members, among them the widget that is its parent.
        delete form.data();
        deletePendingWindows();
    }

    TBanco &abre()
    {
        // The pointer is simply replaced, so a test that opens a second window must delete the
        // first one itself.
        form = new TBanco(dm, &principal);
        mostraAtiva(*form);
        return *form;
    }

    QString assunto()
    {
        // The subject comes from the table, not from the window, and taking the first row relies
        // on the one that SetUp stored.
        return db.query(QStringLiteral("SELECT ASSUNTO FROM CONFIGURACAOEMAIL")).front().string(QStringLiteral("ASSUNTO"));
    }

    QWidget principal;
    QPointer<TBanco> form;
};

// The window opens high enough for its list to show several accounts, and
// wide enough for their columns, beside the pages of their settings.
TEST_F(TBancoTest, TheListShowsSeveralAccountsWhole)
{
    // There is no WHERE, so this has to run before the other accounts are inserted, or they would
    // get the same name and branch.
    db.execute(QStringLiteral("UPDATE BANCOS SET NOME = 'CAIXA ECONOMICA FEDERAL', AGENCIA = '0287'"));
    db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, AGENCIA) VALUES (1, '45678-9',"
                              " 'BANCO DO BRASIL', '3344')"));
    db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, AGENCIA) VALUES (237, '0098765-1',"
                              " 'BRADESCO', '1290')"));
    TBanco &banco = abre();
    ASSERT_EQ(banco.DBGrid1->model()->rowCount(), 3);
    EXPECT_GE(linhasVisiveis(*banco.DBGrid1), 3);
    const QStringList cortadas = colunasCortadas(*banco.DBGrid1);
    // The names of the cut columns are joined into the failure's message.
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(u'|').toStdString();
}

TEST_F(TBancoTest, DeleteInALayoutListLeavesTheAccountWithoutThatLayout)
{
    TBanco &banco = abre();
    // The window must stand on the account before its layout can be checked and emptied.
    ASSERT_TRUE(banco.consulta().localiza(QStringLiteral("NOME"), QStringLiteral("CAIXA")));
    EXPECT_EQ(banco.LayoutCobranca->currentText(), retaguarda::LayoutCaixaSemRegistro);
    banco.LayoutCobranca->setFocus();
    QTest::keyClick(banco.LayoutCobranca, Qt::Key_Delete);
    EXPECT_TRUE(banco.BtnGrava->isEnabled());
    // Index -1 means that nothing is chosen, which is different from choosing an empty entry.
    EXPECT_EQ(banco.LayoutCobranca->currentIndex(), -1);
    QTest::mouseClick(banco.BtnGrava, Qt::LeftButton);
    // The column must become NULL, not an empty text.
    EXPECT_TRUE(db.query(QStringLiteral("SELECT LAYOUTBANCO FROM BANCOS")).front().isNull(QStringLiteral("LAYOUTBANCO")));
}

// Closing with the settings changed asks about them: No leaves them as they
// were stored, Sim saves them.
TEST_F(TBancoTest, TheEmailQuestionOnClosingKeepsOrSavesTheSettings)
{
    // No has to come first: it leaves "Boletos" stored for the second round. After a Yes the table
    // would already hold "Sua fatura", and the check for No would fail.
    for (const ModalResult resposta : {ModalResult::No, ModalResult::Yes}) {
        TBanco &banco = abre();
        banco.PageControl1->setCurrentIndex(TBanco::Email);
        EXPECT_FALSE(banco.BtnGravaEmail->isEnabled());
        retype(banco.EdtAssunto, QStringLiteral("Sua fatura"));
        EXPECT_TRUE(banco.BtnGravaEmail->isEnabled());
        EXPECT_TRUE(banco.BtnCancelaEmail->isEnabled());
        MessageRecorder mensagens({resposta});
        {
            // The answers hold only while the window closes, which is when the question is asked.
            DialogHost::ScopedAnswers respostas(mensagens.answerer());
            banco.close();
        }
        // The list must match whole, so a second question, such as one about the account itself,
        // would fail the test.
        EXPECT_EQ(mensagens.texts(), QStringList{TBanco::PerguntaSalvarEmail});
        EXPECT_EQ(assunto(), resposta == ModalResult::Yes ? QStringLiteral("Sua fatura") : QStringLiteral("Boletos"));
        // Each answer gets a new window that loads its settings again.
        delete form.data();
    }
}

TEST_F(TBancoTest, TheEmailPagesOwnButtonsSaveAndDiscard)
{
    TBanco &banco = abre();
    banco.PageControl1->setCurrentIndex(TBanco::Email);
    retype(banco.EdtAssunto, QStringLiteral("Descartado"));
    // Discarding brings back the stored subject and turns the buttons off, so the next typing
    // starts from a clean state.
    QTest::mouseClick(banco.BtnCancelaEmail, Qt::LeftButton);
    EXPECT_EQ(banco.EdtAssunto->text(), QStringLiteral("Boletos"));
    EXPECT_FALSE(banco.BtnGravaEmail->isEnabled());
    retype(banco.EdtAssunto, QStringLiteral("Gravado"));
    QTest::mouseClick(banco.BtnGravaEmail, Qt::LeftButton);
    EXPECT_EQ(assunto(), QStringLiteral("Gravado"));
    EXPECT_FALSE(banco.BtnCancelaEmail->isEnabled());
}

TEST_F(TBancoTest, TheLetterTypesAreARegisterOfDescriptions)
{
    // This register has no window class of its own: the general one is built from its declaration,
    // looked up by name.
    QPointer<FormularioCadastro> cartas = new FormularioCadastro(
        dm, test::registroDeclarado(retaguarda::cadastrosCobranca(), u"TConfigCartaCobranca"), &principal);
    cartas->show();
    QTest::mouseClick(cartas->BtnNovo, Qt::LeftButton);
    // The field is found by its object name, "DBEdit" followed by the column's name.
    QTest::keyClicks(cartas->findChild<QLineEdit *>(QStringLiteral("DBEditDESCRICAO")), QStringLiteral("PRIMEIRO AVISO"));
    QTest::mouseClick(cartas->BtnGrava, Qt::LeftButton);
    EXPECT_EQ(db.query(QStringLiteral("SELECT DESCRICAO FROM CONFIGURACAOCARTACOBRANCA")).front().string(
                  QStringLiteral("DESCRICAO")),
              QStringLiteral("PRIMEIRO AVISO"));
    // TearDown deletes only the window held in form, so this one is deleted here.
    delete cartas.data();
}

} // namespace
