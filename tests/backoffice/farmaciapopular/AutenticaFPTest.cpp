// The salesperson's identification for the Farmácia Popular service, driven
// by keys over the data module of each program: a CPF typed, or an
// employee's code that brings that employee's CPF and own password.

#include "backoffice/dados/TDatacliente.h"
#include "common/farmaciapopular/TFrmAutenticaFP.h"
#include "pos/dados/TDatacliente.h"
#include "tests/backoffice/farmaciapopular/LojaFarmaciaPopular.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace dolvero;
using namespace dolvero::test;
using farmaciapopular::TFrmAutenticaFP;

namespace {

// The two programs whose data modules the window has to work with; each test runs once for each of
// them.
enum class Programa { Retaguarda, Caixa };

// The window takes its data module as the common base ModuloDados, so the same tests run over
// either program's module, chosen by the test's parameter.
class AutenticaFPTest : public ::testing::TestWithParam<Programa>
{
protected:
    void SetUp() override
    {
        cadastraVendasFarmaciaPopular(db);
        if (GetParam() == Programa::Retaguarda)
            dm = std::make_unique<retaguarda::TDatacliente>(pasta.path());
        else
            dm = std::make_unique<pos::TDatacliente>(pasta.path());
        // The shop's rows are in before this, and no user is logged in; a test that needs a
        // session starts it itself.
        db.connect(*dm);
    }

    // What the window leaves behind: how it ended and the two values a caller would read. None as
    // the starting value keeps an ending that was not set from passing as Ok or Cancel.
    struct Resultado
    {
        ModalResult fim = ModalResult::None;
        QString usuario;
        QString senha;
    };

    // Shows the window and drives it; `conduz` types into it.
    Resultado identifica(const std::function<void(TFrmAutenticaFP &)> &conduz)
    {
        // The window outlives the inner block, since its Usuario and Senha are read after it has
        // ended.
        TFrmAutenticaFP form(*dm);
        Resultado r;
        {
            // The callback does not close the window: conduz has to end it with ENTER or ESC, or
            // exec would not return.
            DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &janela) {
                auto &autentica = dynamic_cast<TFrmAutenticaFP &>(janela);
                // Every test types without choosing a field, so the window must open with the
                // focus on the user.
                EXPECT_EQ(QApplication::focusWidget(), autentica.EdtUsuario);
                conduz(autentica);
            });
            r.fim = DialogHost::exec(form);
        }
        r.usuario = form.Usuario;
        r.senha = form.Senha;
        return r;
    }

    ShopDatabase db;
    // Declared before the module that works in this folder, so the module is gone before the
    // folder is.
    ScratchDir pasta;
    std::unique_ptr<ModuloDados> dm;
    MessageRecorder mensagens;
};

// ENTER on the user field formats eleven digits as a CPF and goes on to the password, which stays
// empty because no employee was looked up. The second ENTER accepts.
TEST_P(AutenticaFPTest, ElevenDigitsShowAsACpfAndThePasswordTypedIsGivenBack)
{
    const Resultado r = identifica([&](TFrmAutenticaFP &form) {
        typeText(form, QStringLiteral("12345678909"));
        pressKey(form, Qt::Key_Return);
        EXPECT_EQ(form.EdtUsuario->text(), QStringLiteral("123.456.789-09"));
        EXPECT_EQ(QApplication::focusWidget(), form.EdtSenha);
        EXPECT_EQ(form.EdtSenha->text(), QString());
        EXPECT_EQ(form.EdtSenha->echoMode(), QLineEdit::Password);
        typeText(form, QStringLiteral("minha senha"));
        pressKey(form, Qt::Key_Return);
    });
    EXPECT_EQ(r.fim, ModalResult::Ok);
    // The value given back keeps the points and the dash, as the field shows it.
    EXPECT_EQ(r.usuario, QStringLiteral("123.456.789-09"));
    EXPECT_EQ(r.senha, QStringLiteral("minha senha"));
    EXPECT_TRUE(mensagens.asked.empty());
}

// The code of an employee brings that employee's CPF and that employee's own
// password for the service, not the password of whoever is logged in.
TEST_P(AutenticaFPTest, AnEmployeeCodeBringsThatEmployeesCpfAndPassword)
{
    // The session is opened as employee 1 and the code typed is 50, so a window that took the data
    // of the logged-in user would fail here.
    dm->iniciaSessao(UsuarioSessao{.codigo = 1, .nome = QStringLiteral("ADMINISTRADOR"), .direitos = {}});
    const Resultado r = identifica([&](TFrmAutenticaFP &form) {
        typeText(form, QStringLiteral("50"));
        pressKey(form, Qt::Key_Return);
        EXPECT_EQ(form.EdtUsuario->text(), QStringLiteral("987.654.321-00"));
        EXPECT_EQ(form.EdtSenha->text(), QStringLiteral("senha-da-maria"));
        // One ENTER is enough to accept: the password has been filled in, so there is nothing more
        // to type.
        pressKey(form, Qt::Key_Return);
    });
    EXPECT_EQ(r.fim, ModalResult::Ok);
    EXPECT_EQ(r.usuario, QStringLiteral("987.654.321-00"));
    EXPECT_EQ(r.senha, QStringLiteral("senha-da-maria"));
    EXPECT_TRUE(mensagens.asked.empty());
}

// What cannot identify anyone is refused and the field keeps the focus; ESC
// then gives nothing back.
TEST_P(AutenticaFPTest, WhatIdentifiesNobodyIsRefusedAndEscGivesNothingBack)
{
    struct Caso
    {
        QString digitado;
        QString mensagem;
    };
    // What does not have eleven digits is looked up as a code, whether it is one digit short of a
    // CPF, too long, letters or nothing. Employee 51 exists but has no CPF, which gives a message
    // of its own with the name.
    const std::vector<Caso> casos = {
        {QStringLiteral("99"), TFrmAutenticaFP::CodigoNaoCadastrado},
        {QStringLiteral("abc"), TFrmAutenticaFP::CodigoNaoCadastrado},
        {QString(), TFrmAutenticaFP::CodigoNaoCadastrado},
        {QStringLiteral("1234567890"), TFrmAutenticaFP::CodigoNaoCadastrado},
        {QStringLiteral("99999999999999"), TFrmAutenticaFP::CodigoNaoCadastrado},
        {QStringLiteral("51"), TFrmAutenticaFP::semCpf(QStringLiteral("JOSE SEM CPF"))},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        // The recorder belongs to the fixture and would carry the messages of the earlier cases
        // into this one.
        mensagens.asked.clear();
        const Resultado r = identifica([&](TFrmAutenticaFP &form) {
            typeText(form, c.digitado);
            pressKey(form, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), form.EdtUsuario);
            // The text refused stays as it was typed, not emptied and not formatted, so it can be
            // corrected.
            EXPECT_EQ(form.EdtUsuario->text(), c.digitado);
            EXPECT_EQ(form.EdtSenha->text(), QString());
            pressKey(form, Qt::Key_Escape);
        });
        EXPECT_EQ(r.fim, ModalResult::Cancel);
        EXPECT_EQ(r.usuario, QString());
        EXPECT_EQ(r.senha, QString());
        EXPECT_EQ(mensagens.texts(), QStringList{c.mensagem});
    }
}

// Both fields can hold something when ESC is pressed, and still neither value may reach the
// caller.
TEST_P(AutenticaFPTest, AnEmptyPasswordIsRefusedAndEscAfterAnIdentificationGivesNothingBack)
{
    const Resultado r = identifica([&](TFrmAutenticaFP &form) {
        typeText(form, QStringLiteral("12345678909"));
        pressKey(form, Qt::Key_Return);
        // The first ENTER identified the CPF; this one tries to accept with the password still
        // empty and must leave the window open.
        pressKey(form, Qt::Key_Return);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), form.EdtSenha);
        typeText(form, QStringLiteral("x"));
        pressKey(form, Qt::Key_Escape);
    });
    EXPECT_EQ(r.fim, ModalResult::Cancel);
    EXPECT_EQ(r.usuario, QString());
    EXPECT_EQ(r.senha, QString());
    EXPECT_EQ(mensagens.texts(), QStringList{TFrmAutenticaFP::SenhaEmBranco});
}

// Runs every test above over both modules. The last argument names each run.
INSTANTIATE_TEST_SUITE_P(Programas, AutenticaFPTest, ::testing::Values(Programa::Retaguarda, Programa::Caixa),
                         [](const ::testing::TestParamInfo<Programa> &info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they have to differ from one another.
                             return info.param == Programa::Retaguarda ? "Retaguarda" : "Caixa";
                         });

} // namespace
