/*
 * Drives the employee register through simulated clicks and keys, then checks the outcome in the
 * form's widgets, in its query and in the FUNCIONARIOS table. Tests add rows with cadastra, open
 * the form with abre and pick a row with vaiPara. Before a step that raises a message or a dialog,
 * a MessageRecorder and a DialogHost::ScopedAnswers must be in scope, because the answer is needed
 * while the click is still being handled. The recorder keeps the texts in the order shown, so
 * comparing the whole list also proves that nothing was asked twice.
 */
#include "backoffice/dialogos/TCapFoto.h"
#include "backoffice/usuarios/FormulariosFuncionarios.h"
#include "backoffice/usuarios/TAlteraSenhaGerente.h"
#include "backoffice/usuarios/TCadSenha.h"
#include "common/janelas/ChamaFormulario.h"
#include "tests/backoffice/usuarios/CadastroDeTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TCapFoto;
using retaguarda::TCadSenha;
using retaguarda::TFuncionarios;

namespace {

class FuncionariosTest : public CadastroDeTeste
{
protected:
    // Enabled state of the four buttons. Values are given by position, so {true, false, false,
    // true} means that Novo and Exclui are on; changing the order of the fields changes what these
    // lists mean.
    struct Botoes
    {
        bool novo, grava, cancela, exclui;
        // Compares the four fields, which EXPECT_EQ needs to take two Botoes.
        bool operator==(const Botoes &) const = default;
    };

    // The widgets are read in the order of the fields and anew at each call, so a result taken
    // before a click does not follow the form.
    Botoes botoes() const
    {
        return {form->BtnNovo->isEnabled(), form->BtnGrava->isEnabled(), form->BtnCancela->isEnabled(),
                form->BtnExclui->isEnabled()};
    }

    // Turns the rights of a row into texts, in the order of the column names. A null column
    // becomes the text NULL, which keeps a right that was not written apart from one set to 'N'.
    static std::vector<QString> direitos(const fb::Row &linha, const QStringList &colunas)
    {
        std::vector<QString> valores;
        for (const QString &coluna : colunas)
            valores.push_back(linha.string(coluna, QStringLiteral("NULL")));
        return valores;
    }
};

TEST_F(FuncionariosTest, ButtonsFollowTheStateOfTheRow)
{
    abre();
    const Botoes navegando{true, false, false, true};
    // Edit and insertion share this state: Novo and Exclui stay off until the row is saved or
    // cancelled.
    const Botoes editando{false, true, true, false};
    EXPECT_EQ(botoes(), navegando);

    // Typing into a field puts the row in edit; Cancela gives it back.
    digita(form->DBEditNome, QStringLiteral("X"));
    EXPECT_EQ(botoes(), editando);
    QTest::mouseClick(form->BtnCancela, Qt::LeftButton);
    EXPECT_EQ(botoes(), navegando);
    // The typing had replaced the whole name with X, so the old name shows that the change was
    // dropped, not just that the buttons went back.
    EXPECT_EQ(form->DBEditNome->text(), QStringLiteral("ADMINISTRADOR"));

    // A right checked does the same; Novo inserts.
    form->PageControl1->setCurrentIndex(2);
    form->CheckDireitos[1]->setFocus();
    // The space key works the box as a user does and emits clicked; setChecked would not.
    QTest::keyClick(form->CheckDireitos[1], Qt::Key_Space);
    EXPECT_EQ(botoes(), editando);
    QTest::mouseClick(form->BtnCancela, Qt::LeftButton);
    QTest::mouseClick(form->BtnNovo, Qt::LeftButton);
    EXPECT_EQ(botoes(), editando);
    // The rights page was still in front, so Novo itself has to bring back the first page and put
    // the cursor in the name.
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->DBEditNome);

    // With no row at all there is nothing to delete.
    QTest::mouseClick(form->BtnCancela, Qt::LeftButton);
    form->EditPesquisa->setFocus();
    // No name starts with this text, so the filter empties the query while the administrator stays
    // in the table.
    QTest::keyClicks(form->EditPesquisa, QStringLiteral("NINGUÉM"));
    EXPECT_TRUE(form->consulta().vazia());
    EXPECT_EQ(botoes(), (Botoes{true, false, false, false}));
}

// Leaving a changed row, by each way out, with each answer.
TEST_F(FuncionariosTest, LeavingAChangedRowAsksWhetherToSaveIt)
{
    // (Novo is off while the row is in edit.)
    enum class Saida { Fecha, Esc, MoveNaGrade, Pesquisa };
    const std::pair<Saida, const char *> saidas[] = {{Saida::Fecha, "Sair"},
                                                     {Saida::Esc, "ESC"},
                                                     {Saida::MoveNaGrade, "grade"},
                                                     {Saida::Pesquisa, "pesquisa"}};
    for (const auto &[saida, nomeSaida] : saidas) {
        // Four ways out times three answers give twelve rounds, each with a form and a BEATRIZ row
        // of its own.
        for (ModalResult resposta : {ModalResult::Yes, ModalResult::No, ModalResult::Cancel}) {
            SCOPED_TRACE(testing::Message() << nomeSaida << " " << int(resposta));
            // Earlier rounds leave a BEATRIZ or a BEATRIZ SOUZA behind, and vaiPara or the key in
            // the grid could then land on the wrong row. The new row gets the next code: 101 in
            // the first round, 102 in the second.
            db.execute(QStringLiteral("DELETE FROM FUNCIONARIOS WHERE CODIGO <> ?"), {administrador});
            const std::int64_t beatriz = cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("b"));
            abre();
            vaiPara(QStringLiteral("BEATRIZ"));
            digita(form->DBEditNome, QStringLiteral("BEATRIZ SOUZA"));

            MessageRecorder mensagens({resposta});
            DialogHost::ScopedAnswers respostas(mensagens.answerer());
            switch (saida) {
            case Saida::Fecha:
                QTest::mouseClick(form->BtnSair, Qt::LeftButton);
                break;
            case Saida::Esc:
                QTest::keyClick(form->DBEditNome, Qt::Key_Escape);
                break;
            case Saida::MoveNaGrade:
                form->DBGrid1->setFocus();
                QTest::keyClick(form->DBGrid1, Qt::Key_Up); // ADMINISTRADOR comes before BEATRIZ
                break;
            case Saida::Pesquisa:
                form->EditPesquisa->setFocus();
                // BEATRIZ does not start with A, so this filter would take the row being edited
                // out of the list.
                QTest::keyClicks(form->EditPesquisa, QStringLiteral("A"));
                break;
            }
            QCoreApplication::processEvents();

            // An ASSERT, since the next check reads asked[0].
            ASSERT_EQ(mensagens.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
            EXPECT_EQ(mensagens.asked[0].buttons,
                      (std::vector<ModalResult>{ModalResult::Yes, ModalResult::No, ModalResult::Cancel}));
            // Read from the table by code, because the form could show a name that was not saved.
            const QString gravado = funcionario(beatriz).string(QStringLiteral("NOME"));
            // These two close the form unless the answer is Cancel; the other two leave it open
            // whatever the answer.
            const bool fechou = saida == Saida::Fecha || saida == Saida::Esc;
            if (resposta == ModalResult::Cancel) {
                // Nothing happens: the row stays in edit, with what was typed.
                EXPECT_EQ(gravado, QStringLiteral("BEATRIZ"));
                EXPECT_TRUE(form->isVisible());
                EXPECT_TRUE(form->consulta().editando());
                EXPECT_EQ(form->DBEditNome->text(), QStringLiteral("BEATRIZ SOUZA"));
                EXPECT_EQ(form->consulta().campo(QStringLiteral("CODIGO")), fb::Value(beatriz));
                // Ends the edit, so that the form is not deleted with a change pending.
                QTest::mouseClick(form->BtnCancela, Qt::LeftButton);
            } else {
                EXPECT_EQ(gravado, resposta == ModalResult::Yes ? QStringLiteral("BEATRIZ SOUZA") : QStringLiteral("BEATRIZ"));
                EXPECT_EQ(form->isVisible(), !fechou);
                EXPECT_FALSE(form->consulta().editando());
                // The up key has a known target, so the move held back by the question must have
                // been carried out after the answer.
                if (saida == Saida::MoveNaGrade) {
                    EXPECT_EQ(form->consulta().campo(QStringLiteral("CODIGO")), fb::Value(administrador));
                }
            }
            // TearDown deletes just the last form that abre stored, so each round deletes its own.
            // The QPointer then turns null, and a later delete of it does nothing.
            delete form.data();
        }
    }
}

TEST_F(FuncionariosTest, DeletingAsksFirstAndOnlyYesDeletes)
{
    const std::int64_t beatriz = cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("b"));
    abre();
    vaiPara(QStringLiteral("BEATRIZ"));
    // Both answers are given on the same row, No first, as after Yes there is no row left to ask
    // about.
    for (ModalResult resposta : {ModalResult::No, ModalResult::Yes}) {
        MessageRecorder mensagens({resposta});
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form->BtnExclui, Qt::LeftButton);
        ASSERT_EQ(mensagens.texts(), QStringList{QStringLiteral("Deseja excluir este registro ?")});
        EXPECT_EQ(mensagens.asked[0].kind, MessageKind::Question);
        const auto linhas = db.query(QStringLiteral("SELECT CODIGO FROM FUNCIONARIOS WHERE CODIGO = ?"), {beatriz});
        EXPECT_EQ(linhas.size(), resposta == ModalResult::Yes ? 0u : 1u);
    }
    // BEATRIZ has left the open query too, not just the table; the administrator is the one row
    // that remains.
    EXPECT_EQ(form->consulta().quantidade(), 1);
}

TEST_F(FuncionariosTest, ARefusedFieldShowsItsPageAndTakesTheFocus)
{
    abre();
    const std::int64_t antes = quantos();
    QTest::mouseClick(form->BtnNovo, Qt::LeftButton);
    // The name is on page 0. Starting from page 2 makes the return visible, since a form that
    // stayed where it was would fail the check below.
    form->PageControl1->setCurrentIndex(2);
    QTest::mouseClick(form->BtnMarcaTodos, Qt::LeftButton);

    MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Digite o nome do funcionário!!!")});
    EXPECT_EQ(form->PageControl1->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->DBEditNome);
    // The refused row stays in insertion and nothing reaches the table, so the user can fill in
    // the name and save again.
    EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Insercao);
    EXPECT_EQ(quantos(), antes);
}

TEST_F(FuncionariosTest, EnterMovesToTheNextFieldAndClearsTheSearch)
{
    cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("b"));
    abre();
    QTest::mouseClick(form->BtnNovo, Qt::LeftButton);
    QTest::keyClicks(form->DBEditNome, QStringLiteral("CARLOS"));
    QTest::keyClick(form->DBEditNome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("DBEditENDERECO"));
    // ENTER has to carry the typed text into the query as well as move the focus, and this shows
    // it before any save.
    EXPECT_EQ(form->consulta().campo(QStringLiteral("NOME")), fb::Value(QStringLiteral("CARLOS")));
    QTest::mouseClick(form->BtnCancela, Qt::LeftButton);

    // The search finds by the start of the name; ENTER clears it and keeps the row found.
    form->EditPesquisa->setFocus();
    QTest::keyClicks(form->EditPesquisa, QStringLiteral("BEA"));
    EXPECT_EQ(form->consulta().quantidade(), 1);
    QTest::keyClick(form->EditPesquisa, Qt::Key_Return);
    EXPECT_TRUE(form->EditPesquisa->text().isEmpty());
    // Clearing the search brings the administrator back, so the count goes from one to two. The
    // query must still stand on BEATRIZ and not return to the first row.
    EXPECT_EQ(form->consulta().quantidade(), 2);
    EXPECT_EQ(form->consulta().campo(QStringLiteral("NOME")), fb::Value(QStringLiteral("BEATRIZ")));
}

// Follows the rights from the check boxes to the columns twice: through an insertion, then through
// an update of the same row.
TEST_F(FuncionariosTest, MarcaTodosSetsTheEightRightsAndNoOthers)
{
    abre();
    QTest::mouseClick(form->BtnNovo, Qt::LeftButton);
    QTest::keyClicks(form->DBEditNome, QStringLiteral("CARLOS"));
    form->PageControl1->setCurrentIndex(2);
    QTest::mouseClick(form->BtnMarcaTodos, Qt::LeftButton);
    for (QCheckBox *caixa : form->CheckDireitos)
        EXPECT_TRUE(caixa->isChecked()) << caixa->text().toStdString();

    // Saving a new employee opens the password dialog, so the second argument fills it in while it
    // is open. The cast to a reference throws if another dialog comes up.
    DialogHost::ScopedAnswers respostas(MessageRecorder().answerer(), [](QDialog &dialogo) {
        auto &senha = dynamic_cast<TCadSenha &>(dialogo);
        QTest::keyClicks(senha.Edit1, QStringLiteral("c123"));
        QTest::keyClicks(senha.Edit2, QStringLiteral("c123"));
        QTest::mouseClick(senha.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
    const fb::Row linha = db.query(QStringLiteral("SELECT * FROM FUNCIONARIOS WHERE NOME = 'CARLOS'")).front();
    // Columns that the two buttons must leave alone: they stay null and do not become 'N'.
    const QStringList outros{QStringLiteral("BACKUP"), QStringLiteral("EXCLUSAO"), QStringLiteral("XML"),
                             QStringLiteral("ABCFARMA"), QStringLiteral("MOVIMENTACAO")};
    // The lists are compared with their lengths, so a ninth column or a missing one fails as well.
    EXPECT_EQ(direitos(linha, TFuncionarios::colunasDireitos()), std::vector<QString>(8, QStringLiteral("Y")));
    EXPECT_EQ(direitos(linha, outros), std::vector<QString>(5, QStringLiteral("NULL")));

    // Desmarca Todos, on the saved row: the eight back to 'N'.
    QTest::mouseClick(form->BtnDesmarcaTodos, Qt::LeftButton);
    EXPECT_TRUE(form->consulta().editando());
    QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
    // Fetched again by code, since linha is a copy from before the second save and still holds the
    // eight 'Y'.
    const fb::Row depois = funcionario(*linha.integer(QStringLiteral("CODIGO")));
    EXPECT_EQ(direitos(depois, TFuncionarios::colunasDireitos()), std::vector<QString>(8, QStringLiteral("N")));
    EXPECT_EQ(direitos(depois, outros), std::vector<QString>(5, QStringLiteral("NULL")));
}

// Takes the password step of a first save through each outcome: abandoned, refused twice, then
// accepted.
TEST_F(FuncionariosTest, ANewEmployeeIsSavedOnlyWithAPassword)
{
    abre();
    const std::int64_t antes = quantos();
    QTest::mouseClick(form->BtnNovo, Qt::LeftButton);
    QTest::keyClicks(form->DBEditNome, QStringLiteral("CARLOS"));
    form->PageControl1->setCurrentIndex(2);
    QTest::mouseClick(form->BtnMarcaTodos, Qt::LeftButton);

    // Closed without OK: nothing is saved, the row waits in edit.
    int vezes = 0;
    {
        // The inner block ends this handler before the next one is set up, so the two openings of
        // the dialog are answered differently.
        DialogHost::ScopedAnswers respostas(MessageRecorder().answerer(), [&](QDialog &dialogo) {
            ++vezes;
            // A pointer cast gives null for another dialog, which fails the check without
            // throwing, and ESC is still sent.
            EXPECT_NE(dynamic_cast<TCadSenha *>(&dialogo), nullptr);
            QTest::keyClick(&dialogo, Qt::Key_Escape);
        });
        QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
    }
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(quantos(), antes);
    EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Insercao);
    EXPECT_TRUE(form->BtnGrava->isEnabled());

    // An empty password and a confirmation that differs are refused; then two equal texts.
    MessageRecorder mensagens;
    // One opening of the dialog takes three attempts: two empty edits, then segredo against
    // segredx, then two equal texts. The first two must leave it open, or the later keys would
    // have no dialog to act on.
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
        auto &senha = dynamic_cast<TCadSenha &>(dialogo);
        QTest::mouseClick(senha.BtnOK, Qt::LeftButton);
        EXPECT_TRUE(senha.isVisible());
        QTest::keyClicks(senha.Edit1, QStringLiteral("segredo"));
        QTest::keyClicks(senha.Edit2, QStringLiteral("segredx"));
        QTest::mouseClick(senha.BtnOK, Qt::LeftButton);
        // keyClicks adds to what an edit holds, so leftovers from the mismatch would be joined to
        // the third attempt.
        EXPECT_TRUE(senha.Edit1->text().isEmpty());
        EXPECT_TRUE(senha.Edit2->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), senha.Edit1);
        QTest::keyClicks(senha.Edit1, QStringLiteral("segredo"));
        // ENTER in the first edit must not confirm while the second is empty, or a third message
        // would join the two expected below.
        QTest::keyClick(senha.Edit1, Qt::Key_Return);
        QTest::keyClicks(senha.Edit2, QStringLiteral("segredo"));
        QTest::mouseClick(senha.BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
    EXPECT_EQ(mensagens.texts(),
              (QStringList{QStringLiteral("A senha para este funcionário ainda não foi cadastrada. Digite uma senha e "
                                          "repita no campo de confirmação."),
                           QStringLiteral("A Confirmação não confere com a senha digitada.")}));
    // An ASSERT, as front() below needs the row to exist.
    ASSERT_EQ(quantos(), antes + 1);
    const fb::Row linha = db.query(QStringLiteral("SELECT SENHA, PDV FROM FUNCIONARIOS WHERE NOME = 'CARLOS'")).front();
    // The stored text accepts the typed password without being that password.
    EXPECT_TRUE(verifyPassword(QStringLiteral("segredo"), linha.string(QStringLiteral("SENHA"))));
    EXPECT_NE(linha.string(QStringLiteral("SENHA")), QStringLiteral("segredo"));
    EXPECT_FALSE(form->consulta().editando());

    // A saved employee with a password is saved without the dialog.
    digita(form->DBEditNome, QStringLiteral("CARLOS LIMA"));
    QTest::mouseClick(form->BtnGrava, Qt::LeftButton);
    EXPECT_EQ(db.query(QStringLiteral("SELECT NOME FROM FUNCIONARIOS WHERE NOME = 'CARLOS LIMA'")).size(), 1u);
}

TEST_F(FuncionariosTest, DeletingTheSessionUserEndsTheProgramWhenTheRegisterCloses)
{
    cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("b"));
    abre();
    vaiPara(QStringLiteral("ADMINISTRADOR"));
    MessageRecorder mensagens({ModalResult::Yes});
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    QTest::mouseClick(form->BtnExclui, Qt::LeftButton);
    // The deletion alone must not end the program; the notice and the end wait until the register
    // closes.
    EXPECT_FALSE(principal.fechada);
    QTest::mouseClick(form->BtnSair, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens.texts(), (QStringList{QStringLiteral("Deseja excluir este registro ?"),
                                              QStringLiteral("O usuário atual foi apagado por isso o sistema será fechado...")}));
    // The flag is set in closeEvent, so a main window that was merely hidden would not count.
    EXPECT_TRUE(principal.fechada);
}

TEST_F(FuncionariosTest, ClosingWithTheSessionUserInPlaceLeavesTheProgramRunning)
{
    const std::int64_t beatriz = cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("b"));
    abre();
    vaiPara(QStringLiteral("BEATRIZ"));
    MessageRecorder mensagens({ModalResult::Yes});
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    QTest::mouseClick(form->BtnExclui, Qt::LeftButton);
    QTest::mouseClick(form->BtnSair, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Deseja excluir este registro ?")});
    EXPECT_FALSE(principal.fechada);
    // Confirms that a deletion did take place; otherwise the missing notice would prove nothing.
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM FUNCIONARIOS WHERE CODIGO = ?"), {beatriz}).empty());
    // The shared query is left on every employee, on the session user.
    EXPECT_EQ(dm.TBFuncionarios.campo(QStringLiteral("CODIGO")), fb::Value(administrador));
}

// The photo shown is always the current employee's, so that "Busca a Foto"
// and "Exclui a Foto" act on the one the user sees.
TEST_F(FuncionariosTest, ThePhotoFollowsTheEmployeeAndItsButtonsActOnIt)
{
    const QString fotos = pasta.path(QStringLiteral("fotos"));
    ASSERT_TRUE(QDir().mkpath(fotos));
    // The form looks for the photos in the directory named in PADRAO, so it is set before abre.
    db.execute(QStringLiteral("UPDATE PADRAO SET DIRETORIOFOTOS = ?"), {fotos});
    // The pictures differ by width: 30 for BEATRIZ, 20 for the placeholder and 40 for the chosen
    // file. The width of the pixmap then tells which one is shown, even after a lossy format such
    // as JPG.
    const auto imagem = [](int largura, const QString &arquivo, const char *formato) {
        QImage foto(largura, 10, QImage::Format_RGB32);
        foto.fill(Qt::darkGreen);
        return foto.save(arquivo, formato);
    };
    const std::int64_t beatriz = cadastra(QStringLiteral("BEATRIZ"), QStringLiteral("b"));
    const std::int64_t carlos = cadastra(QStringLiteral("CARLOS"), QStringLiteral("c"));
    // The code is padded with zeros to six digits. BEATRIZ is the first row added in this test,
    // with code 101, so her file is F000101.jpg.
    const QString fotoBeatriz = fotos + QStringLiteral("/F%1.jpg").arg(beatriz, 6, 10, QLatin1Char('0'));
    ASSERT_TRUE(imagem(30, fotoBeatriz, "JPG"));

    // Without the placeholder the form says so when it shows.
    {
        MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        abre();
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Arquivo Nada.Bmp não existe")});
    }
    // Written only now, because the message above depends on the placeholder being absent.
    ASSERT_TRUE(imagem(20, fotos + QStringLiteral("/nada.bmp"), "BMP"));

    vaiPara(QStringLiteral("BEATRIZ"));
    EXPECT_EQ(form->ImageFoto->pixmap().width(), 30);
    // A photo in place turns Busca off and Exclui on; for CARLOS, who has none yet, it is the
    // other way round.
    EXPECT_FALSE(form->BtnBuscaFoto->isEnabled());
    EXPECT_TRUE(form->BtnExcluiFoto->isEnabled());

    vaiPara(QStringLiteral("CARLOS"));
    EXPECT_EQ(form->ImageFoto->pixmap().width(), 20); // the placeholder
    EXPECT_TRUE(form->BtnBuscaFoto->isEnabled());
    EXPECT_FALSE(form->BtnExcluiFoto->isEnabled());

    // "Busca a Foto" takes a picture for Carlos through the capture dialog.
    const QString escolhida = pasta.path(QStringLiteral("carlos.bmp"));
    ASSERT_TRUE(imagem(40, escolhida, "BMP"));
    {
        MessageRecorder mensagens({ModalResult::Yes});
        // The same handler receives the capture dialog and the file dialog, so the type decides
        // what to do.
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &janela) {
            if (auto *captura = qobject_cast<TCapFoto *>(&janela)) {
                QTest::mouseClick(captura->BitBtn1, Qt::LeftButton);
                QTest::mouseClick(captura->BitBtn2, Qt::LeftButton);
            } else if (auto *arquivos = qobject_cast<QFileDialog *>(&janela)) {
                // fileNameEdit is the edit in Qt's own file dialog. A native dialog has no such
                // child, and the ASSERT stops before a null pointer is used.
                auto *nome = arquivos->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(nome, nullptr);
                nome->setFocus();
                QTest::keyClicks(nome, escolhida);
                QTest::keyClick(nome, Qt::Key_Return);
            }
        });
        QTest::mouseClick(form->BtnBuscaFoto, Qt::LeftButton);
        deletePendingWindows();
    }
    EXPECT_TRUE(QFile::exists(fotos + QStringLiteral("/F%1.bmp").arg(carlos, 6, 10, QLatin1Char('0'))));
    // The new picture, stored under code 102 as F000102.bmp, must show at once, without leaving
    // the row and coming back.
    EXPECT_EQ(form->ImageFoto->pixmap().width(), 40);
    EXPECT_TRUE(form->BtnExcluiFoto->isEnabled());

    // "Exclui a Foto" asks; Não keeps the file, Sim deletes Beatriz's only.
    vaiPara(QStringLiteral("BEATRIZ"));
    // No comes first because Yes removes the file that the first pass still has to find.
    for (ModalResult resposta : {ModalResult::No, ModalResult::Yes}) {
        MessageRecorder mensagens({resposta});
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        QTest::mouseClick(form->BtnExcluiFoto, Qt::LeftButton);
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Confirma a exclusão da fotografia ?")});
        EXPECT_EQ(QFile::exists(fotoBeatriz), resposta == ModalResult::No);
    }
    EXPECT_EQ(form->ImageFoto->pixmap().width(), 20);
    EXPECT_TRUE(form->BtnBuscaFoto->isEnabled());
    EXPECT_TRUE(QFile::exists(fotos + QStringLiteral("/F%1.bmp").arg(carlos, 6, 10, QLatin1Char('0'))));
}

TEST_F(FuncionariosTest, TheFormsOpenByTheirClassNames)
{
    retaguarda::registraFormulariosFuncionarios();
    QStringList abertos;
    DialogHost::ScopedAnswers respostas(MessageRecorder().answerer(), [&](QDialog &dialogo) {
        // metaObject gives the dialog's real class with its namespace, so the text differs from
        // the short name used to open it.
        abertos << QString::fromLatin1(dialogo.metaObject()->className());
        // A dialog closed this way counts as rejected, which ChamaFormulario reports as Cancel.
        dialogo.close();
    });
    for (const char *classe : {"TFuncionarios", "TAlteraSenhaGerente"})
        EXPECT_EQ(ChamaFormulario(QString::fromLatin1(classe), ModoFormulario::Modal, &principal), ModalResult::Cancel);
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("dolvero::retaguarda::TFuncionarios"),
                                    QStringLiteral("dolvero::retaguarda::TAlteraSenhaGerente")}));
    // The registry outlives the test, so both names are taken out before other tests in the same
    // process run.
    RegistroFormularios::retira(QStringLiteral("TFuncionarios"));
    RegistroFormularios::retira(QStringLiteral("TAlteraSenhaGerente"));
}

} // namespace
