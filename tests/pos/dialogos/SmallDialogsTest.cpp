/*
 * Shows the checkout's small forms one by one and checks their keys, results, texts and window
 * flags. Most tests are tables whose rows hold a factory, so a row builds its own form just before
 * it is used and no state passes between rows. Where a form runs modally, the keys are sent from a
 * callback during exec, ending with one that closes it. Timers and focus changes are driven by
 * hand, through the timer's handler and passes of the event loop.
 */
#include "pos/dialogos/TAguarde.h"
#include "pos/dialogos/TAguardeAviso.h"
#include "pos/dialogos/TAniversario.h"
#include "pos/dialogos/TFrmMensagem.h"
#include "pos/dialogos/TFrmPoucoPapel.h"
#include "pos/dialogos/TFrmTentarNovamente.h"
#include "tests/common/janelas/DialogTesting.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using Factory = std::function<std::unique_ptr<QDialog>()>;

// Puts off construction until the row is run, for forms that need no constructor argument.
template <class Form>
Factory make()
{
    return [] { return std::make_unique<Form>(); };
}

// One class plays two parts: with true it is the error panel that ENTER ends, with false the
// waiting window that refuses to close. The flag is set before the form is shown.
Factory mensagem(bool podeFechar)
{
    return [podeFechar] {
        auto form = std::make_unique<TFrmMensagem>();
        form->setPodeFechar(podeFechar);
        return form;
    };
}

// Needs its own factory because the form takes the shop's name in its constructor.
Factory aniversario()
{
    return [] { return std::make_unique<TAniversario>(QStringLiteral("Drogaria Modelo")); };
}

struct KeyCase
{
    const char *name;
    Factory factory;
    // Pressed in this order before closingKey; the form must still be visible after each.
    std::vector<Qt::Key> keysThatKeepItOpen;
    Qt::Key closingKey;
    ModalResult expected;
};

// Each form's keys: the keys that do nothing, then the one that ends it.
TEST(PosDialogs, KeysEndEachFormWithItsResult)
{
    // The result matters as much as the key: the error panel ends on ENTER but with Cancel, not
    // Ok. The birthday form has no keys that leave it open, so a letter, Esc and even Shift alone
    // are tried as closing keys.
    const std::vector<KeyCase> cases = {
        {"TAguarde ENTER", make<TAguarde>(), {Qt::Key_A, Qt::Key_Space, Qt::Key_F1}, Qt::Key_Return, ModalResult::Yes},
        {"TAguarde ESC", make<TAguarde>(), {Qt::Key_Tab}, Qt::Key_Escape, ModalResult::No},
        {"TAguardeAviso", make<TAguardeAviso>(), {Qt::Key_Escape, Qt::Key_A}, Qt::Key_Return, ModalResult::Ok},
        {"TFrmTentarNovamente ENTER", make<TFrmTentarNovamente>(), {Qt::Key_A, Qt::Key_F5}, Qt::Key_Enter,
         ModalResult::Yes},
        {"TFrmTentarNovamente ESC", make<TFrmTentarNovamente>(), {Qt::Key_Space}, Qt::Key_Escape, ModalResult::No},
        {"TFrmPoucoPapel", make<TFrmPoucoPapel>(), {Qt::Key_Escape, Qt::Key_A}, Qt::Key_Return, ModalResult::Ok},
        {"TFrmMensagem error panel", mensagem(true), {Qt::Key_Escape, Qt::Key_A}, Qt::Key_Return,
         ModalResult::Cancel},
        {"TAniversario letter", aniversario(), {}, Qt::Key_X, ModalResult::Cancel},
        {"TAniversario ESC", aniversario(), {}, Qt::Key_Escape, ModalResult::Cancel},
        {"TAniversario shift", aniversario(), {}, Qt::Key_Shift, ModalResult::Cancel},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> form = c.factory();
        // Runs while exec has the form open. If closingKey did not end it, exec would not return.
        DialogHost::ScopedAnswers answers(nullptr, [&](QDialog &shown) {
            for (Qt::Key key : c.keysThatKeepItOpen) {
                dolvero::test::pressKey(shown, key);
                EXPECT_TRUE(shown.isVisible()) << key;
            }
            dolvero::test::pressKey(shown, c.closingKey);
        });
        EXPECT_EQ(DialogHost::exec(*form), c.expected);
        EXPECT_FALSE(form->isVisible());
    }
}

TEST(PosDialogs, FormsThatEndOnlyByTheirKeysRefuseToCloseOtherwise)
{
    struct Case
    {
        const char *name;
        Factory factory;
        bool refuses;
    };
    const std::vector<Case> cases = {
        {"TAguarde", make<TAguarde>(), true},
        {"TAguardeAviso", make<TAguardeAviso>(), true},
        {"TFrmTentarNovamente", make<TFrmTentarNovamente>(), true},
        {"TFrmMensagem waiting", mensagem(false), true},
        {"TFrmMensagem error panel", mensagem(true), false},
        {"TFrmPoucoPapel", make<TFrmPoucoPapel>(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> form = c.factory();
        form->show();
        form->close();
        // close() only asks, so a form that refuses is still visible afterwards and the others are
        // hidden.
        EXPECT_EQ(form->isVisible(), c.refuses);
        // Ends the form from the program, which works even where close() was refused; otherwise
        // the refusing forms would stay open until destroyed.
        endModal(*form, ModalResult::None);
        EXPECT_FALSE(form->isVisible());
    }
}

TEST(PosDialogs, TentarNovamenteOtherKeysClearTheResult)
{
    TFrmTentarNovamente form;
    form.show();
    // Set to Yes first, so that None afterwards can come only from the key. Without the clearing,
    // an answer left from before could be read as this one.
    form.setResult(static_cast<int>(ModalResult::Yes));
    QTest::keyClick(&form, Qt::Key_B);
    EXPECT_EQ(form.result(), static_cast<int>(ModalResult::None));
    EXPECT_TRUE(form.isVisible());
}

TEST(PosDialogs, TextsOfTheForms)
{
    struct Case
    {
        const char *name;
        std::function<QString()> text;
        QString expected;
    };
    TAguarde aguarde;
    TAguardeAviso aviso;
    TFrmTentarNovamente tentar;
    TFrmPoucoPapel papel;
    // This local and the next hide the factory functions of the same names for the rest of the
    // test.
    TFrmMensagem mensagem;
    TAniversario aniversario(QStringLiteral("Drogaria Modelo"));
    // The row functions read the labels when called in the loop and hold references to the forms
    // above, which therefore have to be declared first. The runs of blanks between the two keys
    // are part of the texts.
    const std::vector<Case> cases = {
        {"TAguarde", [&] { return aguarde.Label2->text(); },
         QStringLiteral("ENTER = SIM                               ESC = NÃO")},
        {"TAguardeAviso", [&] { return aviso.Label2->text(); }, QStringLiteral("TECLE ENTER PARA CONTINUAR")},
        {"TFrmTentarNovamente question", [&] { return tentar.Label1->text(); },
         QStringLiteral("A impressora não responde !!! \nTentar novamente ?")},
        {"TFrmTentarNovamente keys", [&] { return tentar.Label2->text(); },
         QStringLiteral("ENTER PARA SIM                    ESC PARA NÃO")},
        {"TFrmPoucoPapel title", [&] { return papel.Label1->text(); }, QStringLiteral("Atenção!!! Pouco Papel!!!")},
        {"TFrmPoucoPapel keys", [&] { return papel.Label2->text(); }, QStringLiteral("Pressione ENTER para continuar")},
        {"TFrmMensagem caption", [&] { return mensagem.Panel1->text(); }, QStringLiteral("Aguarde... Imprimindo Dados")},
        {"TAniversario title", [&] { return aniversario.Label1->text(); }, QStringLiteral("FELIZ ANIVERSÁRIO !!!")},
        {"TAniversario wishes", [&] { return aniversario.Label2->text(); },
         QStringLiteral("São os mais sinceros votos de ")},
        {"TAniversario shop", [&] { return aniversario.Label3->text(); }, QStringLiteral("Drogaria Modelo")},
        {"TAniversario friend", [&] { return aniversario.Label4->text(); },
         QStringLiteral("para o amigo de hoje e sempre")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.text(), c.expected) << c.name;
}

TEST(PosDialogs, StayOnTopFormsAreKeptAboveTheOthers)
{
    TAguarde aguarde;
    TAguardeAviso aviso;
    TFrmTentarNovamente tentar;
    TFrmPoucoPapel papel;
    // Pointers, since dialogs cannot be copied into a list. The message window and the birthday
    // form are left out, as nothing is required of their flags here.
    for (QDialog *form : std::initializer_list<QDialog *>{&aguarde, &aviso, &tentar, &papel}) {
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << form->metaObject()->className();
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint)) << form->metaObject()->className();
    }
}

TEST(PosDialogs, AniversarioShowsTheCustomerAndBlinksEveryHalfSecond)
{
    TAniversario form(QStringLiteral("Drogaria Modelo"));
    form.Label5->setText(QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(form.Timer1.interval(), 500);
    // Already running before the form is shown; show() does not start it.
    EXPECT_TRUE(form.Timer1.isActive());
    form.show();
    // A label counts as visible only once its form is shown, so the form must be shown before the
    // blinking can be observed.
    ASSERT_TRUE(form.Label1->isVisible());
    // Calling the handler stands for half a second passing: the first call hides the title and the
    // second brings it back.
    form.Timer1Timer();
    EXPECT_FALSE(form.Label1->isVisible());
    form.Timer1Timer();
    EXPECT_TRUE(form.Label1->isVisible());
    EXPECT_EQ(form.Label5->text(), QStringLiteral("MARIA DA SILVA"));
}

TEST(PosDialogs, TentarNovamenteTakesTheFocusBack)
{
    TFrmTentarNovamente form;
    QWidget other;
    form.show();
    other.show();
    form.activateWindow();
    QCoreApplication::processEvents();
    // If the form were not active to begin with, being active at the end would not show that it
    // had taken the focus back.
    ASSERT_TRUE(form.isActiveWindow());

    other.activateWindow();
    // Activation is delivered by the event loop and the form's request is itself an event, hence
    // three passes; with fewer the check could come before the form is active again.
    QCoreApplication::processEvents();  // the other window becomes active
    QCoreApplication::processEvents();  // the form asks back
    QCoreApplication::processEvents();  // and is active again
    EXPECT_TRUE(form.isActiveWindow());
    EXPECT_FALSE(other.isActiveWindow());
}

} // namespace
