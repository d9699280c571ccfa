// The invoice types' register and the CFOP picker by keys on the shop
// database, their boxes and the picker answered through DialogHost.

#include "backoffice/notasfiscais/FormulariosNotasFiscais.h"
#include "backoffice/notasfiscais/TFrmConfigNota.h"
#include "backoffice/notasfiscais/TPesqCFOP.h"
#include "common/consulta/Consulta.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/login/UsuarioSessao.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TFrmConfigNota;
using retaguarda::TPesqCFOP;

namespace {

// Every test starts with the administrator's session open and a new form on screen, and works on
// it through clica, preenche and gravados. Tests that go through several cases call abre again, so
// that no case inherits the state the last one left the form in.
class ConfigNotaTest : public ModuloRetaguarda
{
protected:
    // The order counts: the base prepares the module and the database, the session is opened on
    // them, and only then is the form built over dm.
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        entraComoAdministrador();
        abre();
    }

    void TearDown() override
    {
        // The QPointer empties itself if the form has already been destroyed, and deleting null
        // does nothing, so this holds whether or not the test closed the form. It also goes before
        // principal, its parent.
        delete form.data();
        deletePendingWindows();
    }

    // Replaces the form by a new one. The old one is deleted first, so two registers never stand
    // over the same module at once.
    void abre()
    {
        delete form.data();
        deletePendingWindows();
        form = new TFrmConfigNota(dm, &principal);
        mostraAtiva(*form);
    }

    // A field given a value by keys: a text typed, a list's first item.
    static void preenche(QWidget *controle, const QString &texto = QStringLiteral("1102"))
    {
        // Only a line edit takes the text; for any other control it is ignored. That lets a loop
        // over mixed controls pass one text to them all.
        if (auto *edit = qobject_cast<QLineEdit *>(controle)) {
            retype(edit, texto);
            return;
        }
        // A list still without a choice goes to its first item on one Down key, so the value saved
        // later is the one that item stands for.
        controle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(controle, Qt::Key_Down);
    }

    // Returns the texts of the messages shown during the click, in order; an empty list means the
    // form said nothing. The answers hold only until the return, so each click brings its own.
    QStringList clica(QPushButton *botao, std::vector<ModalResult> respostas = {})
    {
        MessageRecorder mensagens(std::move(respostas));
        DialogHost::ScopedAnswers ativas(mensagens.answerer());
        QTest::mouseClick(botao, Qt::LeftButton);
        return mensagens.texts();
    }

    // Reads the table and not the form's current row, so a type still being inserted does not show
    // up here.
    std::vector<fb::Row> gravados()
    {
        return db.query(QStringLiteral("SELECT DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO,"
                                       " PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, CFOPSTMESMOESTADO, CFOPOUTROESTADO,"
                                       " CFOPSTOUTROESTADO FROM CONFIGURACAONOTASFISCAIS"));
    }

    // The order matters to callers that fill only the first ones: with three filled, the one left
    // blank is CFOPSTOutroEstado.
    std::vector<QLineEdit *> cfops() const
    {
        return {form->DBEditCFOPMesmoEstado, form->DBEditCFOPSTMesmoEstado, form->DBEditCFOPOutroEstado,
                form->DBEditCFOPSTOutroEstado};
    }

    QWidget principal;
    QPointer<TFrmConfigNota> form;
};

// Each blank field of the six is refused in turn, with the focus on it and
// nothing saved; the CFOPs are not asked for.
TEST_F(ConfigNotaTest, GravaRefusesTheSixBlankFieldsInOrderAndSavesWithTheCFOPsBlank)
{
    clica(form->BtnNovo);
    EXPECT_EQ(QApplication::focusWidget(), form->DBEditDescricao);
    // The array's order is the order in which the form must refuse the fields, not just a list of
    // them.
    const std::pair<QString, QWidget *> campos[] = {
        {TFrmConfigNota::MensagemDescricao, form->DBEditDescricao},
        {TFrmConfigNota::MensagemNatureza, form->DBComboNatureza},
        {TFrmConfigNota::MensagemEmissor, form->DBComboEmissor},
        {TFrmConfigNota::MensagemAlterarEstoque, form->DBComboAlterarEstoque},
        {TFrmConfigNota::MensagemTipoPreco, form->DBComboTipoPreco},
        {TFrmConfigNota::MensagemAlteracaoPreco, form->DBComboAlteracaoPreco},
    };
    // Each pass finds the fields of the earlier passes filled, so the next blank one is what gets
    // refused. On the third pass, for example, description and nature are there and the message
    // must be the issuer's.
    for (const auto &[mensagem, controle] : campos) {
        SCOPED_TRACE(mensagem.toStdString());
        EXPECT_EQ(clica(form->BtnGrava), QStringList{mensagem});
        EXPECT_EQ(QApplication::focusWidget(), controle);
        EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Insercao);
        EXPECT_TRUE(gravados().empty());
        // Filled only after its refusal was seen; the description receives the text and the lists
        // their first item.
        preenche(controle, QStringLiteral("COMPRA PARA REVENDA"));
    }
    // With the sixth field filled the same button saves without a word, though no CFOP was typed.
    EXPECT_EQ(clica(form->BtnGrava), QStringList{});
    const std::vector<fb::Row> linhas = gravados();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].string(QStringLiteral("DESCRICAO")), QStringLiteral("COMPRA PARA REVENDA"));
    // The letters here and below are what the first item of each list stores, since preenche
    // pressed Down once on each.
    EXPECT_EQ(linhas[0].string(QStringLiteral("NATUREZA")), QStringLiteral("E"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("EMISSOR")), QStringLiteral("P"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("ALTERARESTOQUE")), QStringLiteral("Y"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("TIPOPRECO")), QStringLiteral("C"));
    EXPECT_EQ(linhas[0].string(QStringLiteral("PERMITIRALTERACAOPRECO")), QStringLiteral("Y"));
    // Blank CFOPs must be stored as NULL, not as zero or an empty text.
    for (const char *cfop : {"CFOPMESMOESTADO", "CFOPSTMESMOESTADO", "CFOPOUTROESTADO", "CFOPSTOUTROESTADO"})
        EXPECT_TRUE(linhas[0].isNull(QLatin1String(cfop))) << cfop;
}

// While a type is being inserted, closing does nothing and says nothing
// until the description, nature, issuer, stock choice and the four CFOPs
// are filled; then the save question comes ("Não" here, which drops it).
TEST_F(ConfigNotaTest, ClosingAnEditedTypeIsSilentlyRefusedUntilItsDescriptionChoicesAndCFOPsAreFilled)
{
    // Each case leaves out one thing from a complete type; fecha tells whether the form may then
    // go on to the save question and close.
    const struct {
        const char *oque;
        bool emissor;
        bool precos; // the price and the price-change choice
        int cfops;
        bool fecha;
    } casos[] = {
        {"no CFOP", true, true, 0, false},
        {"three CFOPs of four", true, true, 3, false},
        {"no issuer", false, true, 4, false},
        {"no price choices, which the rule leaves out", true, false, 4, true},
        {"everything", true, true, 4, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.oque);
        // A refused case leaves its form open and inserting, so the next one needs a new form.
        abre();
        clica(form->BtnNovo);
        preenche(form->DBEditDescricao, QStringLiteral("COMPRA PARA REVENDA"));
        preenche(form->DBComboNatureza);
        if (c.emissor)
            preenche(form->DBComboEmissor);
        preenche(form->DBComboAlterarEstoque);
        if (c.precos) {
            preenche(form->DBComboTipoPreco);
            preenche(form->DBComboAlteracaoPreco);
        }
        for (int i = 0; i < c.cfops; ++i)
            preenche(cfops()[i], QStringLiteral("5102"));
        // Takes the focus away from the last control filled, so it has been left before the exit
        // button is clicked.
        form->DBEditDescricao->setFocus(Qt::TabFocusReason);

        // "Não" is prepared for every case, but a refused one must not use it: the empty list of
        // questions is what shows that the refusal was silent.
        const QStringList perguntas = clica(form->BtnSair, {ModalResult::No});
        EXPECT_EQ(perguntas, c.fecha ? QStringList{QStringLiteral("Deseja salvar as alterações ?")} : QStringList{});
        EXPECT_EQ(form->isVisible(), !c.fecha);
        if (!c.fecha) {
            EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Insercao);
        }
        // Holds on both paths: a refused close saves nothing, and the answer "Não" drops the type.
        EXPECT_TRUE(gravados().empty());
    }
}

// The blank CFOPs keep the form open only while the type is being edited:
// after "Grava" (or "Cancela") it closes at once.
TEST_F(ConfigNotaTest, ATypeWithBlankCFOPsClosesOnceSavedOrCancelled)
{
    for (const bool grava : {true, false}) {
        SCOPED_TRACE(grava ? "Grava" : "Cancela");
        abre();
        clica(form->BtnNovo);
        preenche(form->DBEditDescricao, QStringLiteral("DEVOLUÇÃO"));
        for (QComboBox *lista : {form->DBComboNatureza, form->DBComboEmissor, form->DBComboAlterarEstoque,
                                 form->DBComboTipoPreco, form->DBComboAlteracaoPreco})
            preenche(lista);
        // The first attempt shows that the blank CFOPs do hold the form; without it, the close
        // further down would prove nothing about saving or cancelling.
        EXPECT_EQ(clica(form->BtnSair), QStringList{});
        ASSERT_TRUE(form->isVisible());
        EXPECT_EQ(clica(grava ? form->BtnGrava : form->BtnCancela), QStringList{});
        EXPECT_EQ(clica(form->BtnSair), QStringList{});
        // The form is hidden but not yet destroyed here, so it can still be asked; abre or
        // TearDown deletes it.
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(gravados().size(), grava ? 1u : 0u);
        // The "Cancela" pass expects no rows, so the one saved by the "Grava" pass has to go
        // first.
        db.execute(QStringLiteral("DELETE FROM CONFIGURACAONOTASFISCAIS"));
    }
}

// Each CFOP's button opens the picker: read only, it finds the code by its
// digits and shows its note; nothing reaches the type's edit.
TEST_F(ConfigNotaTest, EachCFOPButtonOpensThePickerThatFinds5102By5102AndShowsItsNote)
{
    const QString nota = QStringLiteral("Classificam-se neste código as vendas a qualquer título de mercadorias"
                                        " adquiridas ou recebidas de terceiros.");
    db.execute(QStringLiteral("UPDATE CFOP SET CFNOTA = ? WHERE CFCOD = 5102"), {nota});
    // Firebird names the column of an unaliased COUNT(*) as COUNT, which is the name read here.
    const std::int64_t todos = *db.query(QStringLiteral("SELECT COUNT(*) FROM CFOP")).front().integer(QStringLiteral("COUNT"));

    QStringList abertos;
    MessageRecorder mensagens;
    // Runs once for each picker opened, while the button's click is still being handled.
    DialogHost::ScopedAnswers ativas(mensagens.answerer(), [&](QDialog &janela) {
        auto *pesquisa = qobject_cast<TPesqCFOP *>(&janela);
        // A failed ASSERT leaves only this lambda, not the test. The title is added after it, so a
        // wrong dialog also makes the list of titles fall short of four.
        ASSERT_NE(pesquisa, nullptr);
        abertos << janela.windowTitle();
        EXPECT_EQ(pesquisa->QCFOP.quantidade(), todos);
        EXPECT_EQ(QApplication::focusWidget(), pesquisa->EditPesquisa);
        // The whole four-digit code is typed, so the list must go from all the codes, checked just
        // above, to a single one.
        QTest::keyClicks(pesquisa->EditPesquisa, QStringLiteral("5102"));
        QStringList codigos;
        for (const fb::Row &linha : pesquisa->QCFOP.linhas())
            codigos << fb::displayText(linha[QStringLiteral("CFCOD")]);
        EXPECT_EQ(codigos, QStringList{QStringLiteral("5102")});
        EXPECT_EQ(pesquisa->DBMemoNota->toPlainText(), nota);
        EXPECT_TRUE(pesquisa->DBMemoNota->isReadOnly());
        EXPECT_EQ(pesquisa->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        QTest::keyClick(pesquisa->EditPesquisa, Qt::Key_Escape);
    });
    for (QPushButton *botao : {form->BtnCFOPMesmoEstado, form->BtnCFOPSTMesmoEstado, form->BtnCFOPOutroEstado,
                               form->BtnCFOPSTOutroEstado})
        QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_EQ(abertos, QStringList(4, QStringLiteral("Pesquisa de CFOP")));
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(form->consulta().estado(), Consulta::Estado::Navegacao);
    for (QLineEdit *cfop : cfops())
        EXPECT_TRUE(cfop->text().isEmpty());
    // The pickers went with their readings.
    EXPECT_TRUE(form->findChildren<TPesqCFOP *>().isEmpty());
}

// The main window's item opens the register modally by its class name.
TEST_F(ConfigNotaTest, TheRegisterIsOpenedByItsClassName)
{
    // The name has to be registered before ChamaFormulario can find the form by it.
    retaguarda::registraFormulariosNotasFiscais();
    QStringList abertos;
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers ativas(mensagens.answerer(), [&](QDialog &janela) {
        // The meta-object gives the class name with its namespaces, while the call below uses the
        // bare name.
        abertos << QString::fromLatin1(janela.metaObject()->className()) + u' ' + janela.windowTitle();
        // The form is opened modally, so it is closed from here to let ChamaFormulario return.
        janela.close();
    });
    ChamaFormulario(QStringLiteral("TFrmConfigNota"), ModoFormulario::Modal, &principal);
    EXPECT_EQ(abertos,
              QStringList{QStringLiteral("dolvero::retaguarda::TFrmConfigNota Configuração de Notas Fiscais")});
    EXPECT_TRUE(mensagens.asked.empty());
}

} // namespace
