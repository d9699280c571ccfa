// The slip return window driven by keys on the shop database: the account's
// return folder listed with its mask, a return applied and shown, a bad file
// refused and kept, ESC in the list closing the window.

#include "backoffice/cobranca/RetornoCnab240.h"
#include "backoffice/cobranca/TRetCnab.h"
#include "backoffice/dialogos/TProgresso.h"
#include "tests/backoffice/cobranca/RetornoCnab240Exemplo.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace dolvero;
using namespace dolvero::test;
using namespace dolvero::test::cnab240;
using retaguarda::TRetCnab;

namespace {

// Builds a temporary return folder and matching bank, customer, charge and instalment rows, then
// drives a return window over them and checks three results together: the report text, the
// database and the place of the file on disk. SetUp must run first, because the folder path is
// stored in the bank row that the window reads. A test then opens the window with abre, picks an
// account, picks a file and presses BitBtn1. Dialog answers and the progress observer have to be
// installed before that press, since the run happens inside it.
class TRetCnabTest : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the inserts below need the database it provides.
        ModuloRetaguarda::SetUp();
        // The extension is stored in lower case while the file written below ends in ".RET", so
        // listing it proves that the mask ignores case.
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, LAYOUTRETORNO, "
                                  "DIRETORIORECEPCAO, EXTENSAORECEPCAO) VALUES (104, '1234-5', 'CAIXA', 104, ?, ?, 'ret')"),
                   {retaguarda::LayoutCnab240, retornos.path()});
        // The layout here is two blanks rather than null or empty, so the account is left out of
        // the combo only if a blank layout counts as none.
        db.execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, LAYOUTRETORNO) "
                                  "VALUES (1, '99', 'SEM RETORNO', 1, '  ')"));
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
        // The charge total is 123.45 but its instalment below is 120.00. The different amounts let
        // the report test tell "Valor" from "Pago".
        db.execute(QStringLiteral("INSERT INTO COBRANCAS (CODIGO, BOLETO, BANCO, EMISSAO, VALORTOTAL, QUITADO) "
                                  "VALUES (12, '104B012345', 104, '2008-06-20', 123.45, 'N')"));
        db.execute(QStringLiteral("INSERT INTO PARCELADECOMPRA (CODIGOCLIENTE, CODIGOVENDA, DESCRICAO, VENCIMENTO, "
                                  "VALOR, VALORPAGO, VALORRESTANTE, BOLETO) VALUES (12, 1, 'VENDA', '2008-07-04', "
                                  "120.00, 0, 120.00, '104B012345')"));
        grava(QStringLiteral("RET0001.RET"), retornoExemplo());
        // A file outside the mask: it must not show up in the list.
        grava(QStringLiteral("leiame.txt"), "nada");
    }

    void TearDown() override
    {
        // A window already destroyed has left its QPointer null, and deleting null does nothing,
        // so no form is freed twice. The forms go here, before the fixture's members, because
        // principal is their parent.
        for (QPointer<TRetCnab> &f : janelas)
            delete f.data();
        deletePendingWindows();
    }

    // The folder in nome must already exist, since QFile does not create directories. The file is
    // closed when f leaves scope, so its content is complete before a window reads it. A failed
    // ASSERT leaves only this helper, not the calling test.
    void grava(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(retornos.path(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    TRetCnab &abre()
    {
        QPointer<TRetCnab> form = new TRetCnab(dm, &principal);
        janelas.push_back(form);
        mostraAtiva(*form);
        return *form;
    }

    static QStringList itens(const QListWidget *lista)
    {
        QStringList r;
        for (int i = 0; i < lista->count(); ++i)
            r << lista->item(i)->text();
        return r;
    }

    // Chooses the file of the list by keys, as the user does.
    static void escolhe(TRetCnab &form, int linha)
    {
        // The row must exist in the list. visualItemRect answers in viewport coordinates, which is
        // why the click goes to the viewport and not to the list widget itself.
        QListWidget *lista = form.FileListBox1;
        const QRect onde = lista->visualItemRect(lista->item(linha));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, onde.center());
    }

    // The progress window is gone once the run is over: closed, and freed
    // when the window messages are pumped.
    static void semProgresso()
    {
        // Pending deletions have to be processed first, otherwise a progress window waiting to be
        // freed could still be found by the checks below.
        deletePendingWindows();
        EXPECT_EQ(retaguarda::Progresso, nullptr);
        for (QWidget *janela : QApplication::topLevelWidgets())
            EXPECT_FALSE(janela->isVisible() && qobject_cast<retaguarda::TProgresso *>(janela));
    }

    // What the progress window shows while the file is applied: noted at
    // the first pump of window messages of the run.
    struct Vista
    {
        bool visivel = false;
        QString texto;
        // -1 marks a value that was not sampled, which keeps it apart from a gauge standing at 0.
        int valor = -1;
        int maximo = -1;
    };
    static std::shared_ptr<Vista> observaProgresso()
    {
        // Shared between the test and the timer's lambda, so the lambda still writes to live
        // memory if it runs after the test has returned.
        auto vista = std::make_shared<Vista>();
        // A zero timer fires only when events are next processed. Call this right before starting
        // the run: if events are pumped earlier, Progresso is still null, the defaults stay and
        // the visibility check fails.
        QTimer::singleShot(0, [vista] {
            if (retaguarda::TProgresso *p = retaguarda::Progresso) {
                vista->visivel = p->isVisible();
                vista->texto = p->Label1->text();
                vista->valor = p->Gauge1->value();
                vista->maximo = p->Gauge1->maximum();
            }
        });
        return vista;
    }

    ScratchDir retornos;
    QWidget principal;
    std::vector<QPointer<TRetCnab>> janelas;
};

TEST_F(TRetCnabTest, AReturnChosenFromTheAccountsFolderIsAppliedShownAndPutAside)
{
    TRetCnab &form = abre();
    ASSERT_EQ(form.DBLookupComboBox1->count(), 1); // an account without a return layout is not offered
    EXPECT_EQ(form.DBLookupComboBox1->itemText(0), QStringLiteral("104 - CAIXA - 1234-5"));
    // Until an account is chosen, the window points at the program's own folder.
    EXPECT_EQ(form.pasta(), dm.pastaPrograma());
    EXPECT_FALSE(form.BitBtn1->isEnabled());

    form.DBLookupComboBox1->setFocus();
    // From no selection, Down lands on the first account, and that change alone refills the list
    // from the account's folder.
    QTest::keyClick(form.DBLookupComboBox1, Qt::Key_Down);
    EXPECT_EQ(form.pasta(), retornos.path());
    EXPECT_EQ(itens(form.FileListBox1), QStringList{QStringLiteral("RET0001.RET")}); // "*.ret" in any case
    // Listing a file does not choose it, so the button waits for a row to be selected.
    EXPECT_FALSE(form.BitBtn1->isEnabled());
    escolhe(form, 0);
    ASSERT_TRUE(form.BitBtn1->isEnabled());

    QTest::mouseClick(form.Visualizacao, Qt::LeftButton);
    // The recorder is declared before the object that uses its answerer, so it is destroyed after
    // it. An empty list of texts at the end means that no message was raised.
    MessageRecorder avisos;
    DialogHost::ScopedAnswers respostas(avisos.answerer());
    const auto progresso = observaProgresso();
    QTest::keyClick(form.BitBtn1, Qt::Key_Space);
    EXPECT_EQ(avisos.texts(), QStringList{});
    // The progress window showed the run, a step per payment.
    EXPECT_TRUE(progresso->visivel);
    EXPECT_EQ(progresso->texto, QStringLiteral("Processando Retorno..."));
    EXPECT_EQ(progresso->valor, 1);
    EXPECT_EQ(progresso->maximo, 1);
    semProgresso();
    EXPECT_EQ(form.Richedit1->toPlainText(),
              QStringLiteral("Retorno Automático de Pagamentos              Banco: 104\n\n"
                             "Boleto 104B012345 - 12 - MARIA DA SILVA - Vencimento: 04/07/2008 - Valor: 123,45 - "
                             "Pago: 120,00 em 10/07/2008 - Baixado\n\nTotal de Registros: 1"));
    EXPECT_TRUE(form.Richedit1->isVisible());
    // The charge is settled although 120,00 was paid against a total of 123,45.
    EXPECT_EQ(db.query(QStringLiteral("SELECT QUITADO FROM COBRANCAS")).front().string(QStringLiteral("QUITADO")),
              QStringLiteral("Y"));
    // The applied file moves to the Baixados subfolder with its name unchanged. The list is then
    // read again, which empties it and disables the button, so the same file can't be applied
    // twice from here.
    EXPECT_TRUE(QFile::exists(retornos.path(QStringLiteral("Baixados/RET0001.RET"))));
    EXPECT_TRUE(itens(form.FileListBox1).isEmpty());
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

TEST_F(TRetCnabTest, ABadFileIsRefusedNamingItsLineAndStaysInTheList)
{
    QByteArray curto = retornoExemplo();
    curto.truncate(curto.indexOf("\r\n", curto.indexOf("\r\n") + 2) + 2 + 95); // segment T up to position 95
    grava(QStringLiteral("RET0002.RET"), curto + "\r\n");
    TRetCnab &form = abre();
    form.DBLookupComboBox1->setCurrentIndex(0);
    ASSERT_EQ(itens(form.FileListBox1), (QStringList{QStringLiteral("RET0001.RET"), QStringLiteral("RET0002.RET")}));
    escolhe(form, 1);
    MessageRecorder avisos;
    DialogHost::ScopedAnswers respostas(avisos.answerer());
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(avisos.texts(),
              QStringList{QStringLiteral("Linha 3 do arquivo de retorno: a linha tem 95 caracteres e deveria ter pelo "
                                         "menos 96!!!")});
    semProgresso(); // a refused file closes it too
    EXPECT_EQ(itens(form.FileListBox1).size(), 2);
    // The refusal leaves no receipt behind, and the good RET0001.RET beside it is not touched
    // either.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM RECIBOS")).front().integer(QStringLiteral("COUNT")), 0);

    // ESC in the list closes the window.
    form.FileListBox1->setFocus();
    QTest::keyClick(form.FileListBox1, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

// The account and the file chosen by keys: the file chosen enables "Dar
// Baixa" as a click does, and is the one applied.
TEST_F(TRetCnabTest, AFileChosenByKeysEnablesDarBaixaAndIsTheOneApplied)
{
    QByteArray curto = retornoExemplo();
    curto.truncate(curto.indexOf("\r\n", curto.indexOf("\r\n") + 2) + 2 + 95);
    grava(QStringLiteral("RET0002.RET"), curto + "\r\n");
    TRetCnab &form = abre();
    form.DBLookupComboBox1->setFocus();
    pressKey(form, Qt::Key_Down);
    ASSERT_EQ(itens(form.FileListBox1), (QStringList{QStringLiteral("RET0001.RET"), QStringLiteral("RET0002.RET")}));
    pressKey(form, Qt::Key_Tab);
    // Focus is asserted before going on because the next key is meant for the list.
    ASSERT_EQ(QApplication::focusWidget(), form.FileListBox1);
    EXPECT_FALSE(form.BitBtn1->isEnabled()); // nothing chosen yet
    pressKey(form, Qt::Key_End);
    EXPECT_TRUE(form.BitBtn1->isEnabled());

    MessageRecorder avisos;
    DialogHost::ScopedAnswers respostas(avisos.answerer());
    pressKey(form, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.BitBtn1);
    pressKey(form, Qt::Key_Space);
    EXPECT_EQ(avisos.texts(),
              QStringList{QStringLiteral("Linha 3 do arquivo de retorno: a linha tem 95 caracteres e deveria ter pelo "
                                         "menos 96!!!")});
}

// "Débito automático" offers the accounts with the debit return's layout and
// lists their debit return folder; a debit of the file is settled.
TEST_F(TRetCnabTest, ADebitReturnIsAppliedFromTheDebitFolder)
{
    // The subfolder must exist before grava writes into it.
    QDir(retornos.path()).mkdir(QStringLiteral("debito"));
    db.execute(QStringLiteral("UPDATE BANCOS SET DEBAUTLAYOUTRETORNO = ?, DEBAUTDIRETORIORETORNO = ?, "
                              "DEBAUTEXTENSAORETORNO = 'deb' WHERE CODIGO = 104"),
               {retaguarda::LayoutFebraban04, retornos.path(QStringLiteral("debito"))});
    // The charge and its instalment are renamed together because BOLETO links them. The new number
    // is the one the file leads to: bank 104 in the first record and 777 at position 70 of the
    // second give 104D000777.
    db.execute(QStringLiteral("UPDATE COBRANCAS SET BOLETO = '104D000777'"));
    db.execute(QStringLiteral("UPDATE PARCELADECOMPRA SET BOLETO = '104D000777'"));
    // Positions count from 1. In the middle record, 000000000012000 is read with two decimals as
    // 120,00, and 20240410 becomes 10/04/2024; both appear in the report in place of the charge's
    // own 123,45 and the instalment's 2008 due date. The last record's 000003 equals the number of
    // lines.
    grava(QStringLiteral("debito/RET.DEB"),
          arquivoDeLinhas({linhaComCampos(150, {{1, "A2"}, {43, "104"}, {66, "20240412"}, {80, "04"}}),
                           linhaComCampos(150, {{1, "F"}, {2, "12"}, {45, "20240410"}, {53, "000000000012000"},
                                                {68, "00"}, {70, "777"}}),
                           linhaComCampos(150, {{1, "Z"}, {2, "000003"}})}));
    TRetCnab &form = abre();
    QTest::mouseClick(form.Debito, Qt::LeftButton);
    ASSERT_EQ(form.DBLookupComboBox1->count(), 1);
    form.DBLookupComboBox1->setCurrentIndex(0);
    EXPECT_EQ(itens(form.FileListBox1), QStringList{QStringLiteral("RET.DEB")});
    escolhe(form, 0);
    QTest::mouseClick(form.Visualizacao, Qt::LeftButton);
    MessageRecorder avisos;
    DialogHost::ScopedAnswers respostas(avisos.answerer());
    const auto progresso = observaProgresso();
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(avisos.texts(), QStringList{});
    EXPECT_TRUE(progresso->visivel);
    EXPECT_GE(progresso->valor, 1);
    semProgresso();
    EXPECT_EQ(form.Richedit1->toPlainText(),
              QStringLiteral("Retorno de Cadastramento e Pagamentos em Débito Automático - Banco: 104\n\n"
                             "Débito 104D000777 - 12 - MARIA DA SILVA - Vencimento: 10/04/2024 - Valor: 120,00 - "
                             "Pago: 120,00 em 10/04/2024 - Baixado\n\nTotal de Registros: 1"));
    EXPECT_TRUE(QFile::exists(retornos.path(QStringLiteral("debito/Baixados/RET.DEB"))));

    // Switching the kind of return drops the chosen account, so the folder falls back to the
    // program's and nothing can be applied until a new choice is made.
    QTest::mouseClick(form.Boletos, Qt::LeftButton);
    EXPECT_EQ(form.pasta(), dm.pastaPrograma());
    EXPECT_FALSE(form.BitBtn1->isEnabled());
}

} // namespace
