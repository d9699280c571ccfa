/*
 * Types into the password prompt as a cashier would and checks the result it ends with. The prompt
 * gets a function that returns the stored hash for a mode; Senhas supplies one and logs the modes
 * asked for, which shows whether and how often the stored password was read. The keys are sent
 * from a callback that runs while the modal prompt is open, since exec returns only after one of
 * them has ended it.
 */
#include "common/seguranca/Password.h"
#include "pos/dialogos/TSenhaGerente.h"
#include "tests/common/janelas/DialogTesting.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace dolvero;
using namespace dolvero::pos;
using dolvero::test::MessageRecorder;

namespace {

using Modo = TSenhaGerente::Modo;

// The stored passwords of the company settings and of the session user.
class Senhas
{
public:
    // The returned function captures this, so a Senhas must outlive the prompt built from it. Each
    // call is logged before the hash is returned.
    TSenhaGerente::SenhaGuardada fonte()
    {
        return [this](Modo modo) {
            pedidos.push_back(modo);
            return modo == Modo::Gerente ? gerente_ : operador_;
        };
    }

    std::vector<Modo> pedidos;

private:
    // Kept as hashes, as the prompt expects: it has to check the typed text against the hash, and
    // comparing the two as strings would fail even for the right password.
    QString gerente_ = hashPassword(QStringLiteral("Gerente1"));
    QString operador_ = hashPassword(QStringLiteral("op99"));
};

ModalResult typeAndPress(TSenhaGerente &prompt, const QString &typed, Qt::Key key)
{
    DialogHost::ScopedAnswers answers(nullptr, [&](QDialog &form) {
        // The text is sent to the form, not to the edit, so it arrives only if Edit1 has the focus
        // from the start.
        EXPECT_EQ(QApplication::focusWidget(), prompt.Edit1);
        dolvero::test::typeText(form, typed);
        dolvero::test::pressKey(form, key);
    });
    return DialogHost::exec(prompt);
}

TEST(TSenhaGerente, EnterChecksTheTypedTextAgainstThePasswordOfTheMode)
{
    struct Case
    {
        Modo modo;
        const char *typed;
        ModalResult expected;
    };
    const Case cases[] = {
        {Modo::Gerente, "Gerente1", ModalResult::Ok},
        {Modo::Gerente, "gerente1", ModalResult::No},   // case counts
        {Modo::Gerente, "Gerente1 ", ModalResult::No},  // so do blanks
        {Modo::Gerente, "op99", ModalResult::No},       // the operator's own password is not the manager's
        {Modo::Gerente, "", ModalResult::No},
        {Modo::Operador, "op99", ModalResult::Ok},
        {Modo::Operador, "Gerente1", ModalResult::No},
    };
    for (const Case &c : cases) {
        // A new Senhas for each row keeps its log to that row: exactly one request, in the mode
        // set, even when nothing was typed.
        Senhas senhas;
        TSenhaGerente prompt(senhas.fonte());
        prompt.setModo(c.modo);
        EXPECT_EQ(typeAndPress(prompt, QString::fromUtf8(c.typed), Qt::Key_Return), c.expected) << c.typed;
        EXPECT_EQ(senhas.pedidos, std::vector<Modo>{c.modo}) << c.typed;
    }
}

TEST(TSenhaGerente, EscCancelsWithoutCheckingAndEnterOfTheKeypadConfirms)
{
    Senhas senhas;
    {
        TSenhaGerente prompt(senhas.fonte());
        // The right password is typed, so Cancel together with an empty log shows that Esc ends
        // the prompt before any check.
        EXPECT_EQ(typeAndPress(prompt, QStringLiteral("Gerente1"), Qt::Key_Escape), ModalResult::Cancel);
        EXPECT_TRUE(senhas.pedidos.empty());
    }
    TSenhaGerente prompt(senhas.fonte());
    EXPECT_EQ(typeAndPress(prompt, QStringLiteral("Gerente1"), Qt::Key_Enter), ModalResult::Ok);
}

TEST(TSenhaGerente, CaptionLabelAndMaskedEdit)
{
    Senhas senhas;
    TSenhaGerente prompt(senhas.fonte());
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Senha-Gerente"));
    EXPECT_EQ(prompt.Label1->text(), QStringLiteral("Digite a Senha-Gerente"));
    // No mode has been set yet: a new prompt asks for the manager's password.
    EXPECT_EQ(prompt.modo(), Modo::Gerente);
    prompt.show();
    QTest::keyClicks(prompt.Edit1, QStringLiteral("12ab"));
    EXPECT_EQ(prompt.Edit1->text(), QStringLiteral("12ab"));
    EXPECT_EQ(prompt.Edit1->displayText(), QStringLiteral("****"));
}

TEST(TSenhaGerente, FailureReadingThePasswordIsShownAndThePromptStaysOpen)
{
    MessageRecorder recorder;
    // Throws while Enter is being handled, inside the modal loop, so the prompt itself has to
    // catch it and show its text.
    TSenhaGerente prompt([](Modo) -> QString { throw std::runtime_error("Falha na conexão com o servidor!!!"); });
    DialogHost::ScopedAnswers answers(recorder.answerer(), [&](QDialog &form) {
        dolvero::test::typeText(form, QStringLiteral("x"));
        dolvero::test::pressKey(form, Qt::Key_Return);
        // The failure is not taken as a wrong password: the prompt stays open for another try, and
        // it takes the Esc below to end it, with Cancel.
        EXPECT_TRUE(form.isVisible());
        dolvero::test::pressKey(form, Qt::Key_Escape);
    });
    EXPECT_EQ(DialogHost::exec(prompt), ModalResult::Cancel);
    ASSERT_EQ(recorder.asked.size(), 1u);
    EXPECT_EQ(recorder.asked[0].text, QStringLiteral("Falha na conexão com o servidor!!!"));
}

} // namespace
