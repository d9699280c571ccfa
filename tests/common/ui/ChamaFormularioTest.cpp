/*
 * Tests opening forms by class name: a factory is registered under the name, and ChamaFormulario
 * finds the form already open or has the factory make one, then shows it modally, modeless or not
 * at all. The fixture registers a small dialog for each test and keeps a guarded pointer to every
 * form made, so tests can count forms and see when one is freed. DialogHost::ScopedAnswers stands
 * in for the user, answering message boxes and driving modal forms while it's in scope.
 */
#include "common/ui/ChamaFormulario.h"
#include "tests/common/ui/DialogTesting.h"

#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace dolvero;
using dolvero::test::MessageRecorder;

namespace dolvero::teste {

// Q_OBJECT gives the class its own meta-object, through which forms are recognised; without it the
// meta-object would be QDialog's. As it's declared in a .cpp, the .moc include at the end of the
// file is needed too.
class TFormTeste : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
};

// Never registered, so it can be found only through its base class.
class TFormDerivado : public TFormTeste
{
    Q_OBJECT

public:
    using TFormTeste::TFormTeste;
};

} // namespace dolvero::teste

namespace {

using dolvero::teste::TFormDerivado;
using dolvero::teste::TFormTeste;

// The name is given without its namespace, although the meta-object's own name is
// dolvero::teste::TFormTeste.
const QString Classe = QStringLiteral("TFormTeste");
const QString NaoDisponivel = QStringLiteral("Operação não disponível para este módulo!!!");

// Registers TFormTeste for one test, counting the forms made.
class ChamaFormularioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory captures this fixture, so it has to be withdrawn before the fixture goes
        // away; TearDown does that.
        RegistroFormularios::registra(Classe, [this](QWidget *dono) {
            auto *form = new TFormTeste(dono);
            criados.push_back(form);
            return form;
        });
    }
    void TearDown() override
    {
        // Forms that a test left open are deleted directly; those already freed have null
        // pointers, and deleting null does nothing. Deletions still pending are then carried out,
        // so no form reaches the next test, where it would count as open.
        RegistroFormularios::retira(Classe);
        for (const QPointer<TFormTeste> &form : criados)
            delete form.data();
        test::deletePendingWindows();
    }

    // QPointer turns null when its form is destroyed, which is how the tests see that a form was
    // freed.
    std::vector<QPointer<TFormTeste>> criados;
    MessageRecorder mensagens;
};

TEST_F(ChamaFormularioTest, ClassWithoutFactoryIsRefusedWithItsMessage)
{
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [](QDialog &) { FAIL() << "no form may show"; });
    EXPECT_FALSE(RegistroFormularios::disponivel(QStringLiteral("TCheque")));
    EXPECT_TRUE(RegistroFormularios::disponivel(Classe));
    // A refused call returns None, not Cancel, so a caller can tell it from a form the user
    // cancelled.
    EXPECT_EQ(ChamaFormulario(QStringLiteral("TCheque"), ModoFormulario::Modal), ModalResult::None);
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_EQ(mensagens.asked[0].text, NaoDisponivel);
    EXPECT_EQ(mensagens.asked[0].kind, MessageKind::Notice);
    EXPECT_EQ(RegistroFormularios::existente(QStringLiteral("TCheque")), nullptr);
}

TEST_F(ChamaFormularioTest, ModalFormTellsHowItEndedAndIsFreed)
{
    for (const ModalResult fim : {ModalResult::Ok, ModalResult::Cancel}) {
        int conduzidos = 0;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
            ++conduzidos;
            EXPECT_TRUE(form.isModal());
            endModal(form, fim);
        });
        EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Modal), fim);
        EXPECT_EQ(conduzidos, 1);
        // Closing only schedules the deletion, so it has to be carried out before the pointer is
        // looked at.
        test::deletePendingWindows();
        ASSERT_FALSE(criados.empty());
        EXPECT_TRUE(criados.back().isNull()); // freed when it closed
    }
    // One form per round: a freed form isn't reused, the factory is called again.
    EXPECT_EQ(criados.size(), 2u);
}

TEST_F(ChamaFormularioTest, AnOpenFormIsBroughtForwardNeverMadeTwice)
{
    int conduzidos = 0;
    // Starts as Ok so that the None expected below must come from the inner call.
    ModalResult dentro = ModalResult::Ok;
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
        ++conduzidos;
        // Asked again while it is shown modally: left alone.
        dentro = ChamaFormulario(Classe, ModoFormulario::Modal);
        endModal(form, ModalResult::Ok);
    });

    // Created hidden, prepared before anything else; then shown modeless by
    // any other call, which prepares nothing.
    int preparos = 0;
    const auto prepara = [&](QWidget &form) {
        ++preparos;
        form.setProperty("Modo", 1);
    };
    // Returns None because no modal run has ended; the form exists but stays hidden, and
    // existente() already finds it.
    EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Oculto, nullptr, prepara), ModalResult::None);
    ASSERT_EQ(criados.size(), 1u);
    EXPECT_FALSE(criados[0]->isVisible());
    EXPECT_EQ(criados[0]->property("Modo").toInt(), 1);
    EXPECT_EQ(RegistroFormularios::existente(Classe), criados[0].data());
    // The same preparation is passed again, yet the count stays at 1 because the form already
    // exists.
    EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Mostra, nullptr, prepara), ModalResult::None);
    EXPECT_EQ(preparos, 1);
    EXPECT_TRUE(criados[0]->isVisible());
    EXPECT_FALSE(criados[0]->isModal());

    // The open modeless form is shown modally.
    EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Modal), ModalResult::Ok);
    EXPECT_EQ(conduzidos, 1);
    EXPECT_EQ(dentro, ModalResult::None);
    EXPECT_EQ(criados.size(), 1u);
    EXPECT_TRUE(mensagens.asked.empty());
}

TEST_F(ChamaFormularioTest, FormOfADerivedClassCountsAsOpen)
{
    // Made directly, not by the factory, so an empty criados proves that the call for the base
    // class used this form.
    TFormDerivado derivado;
    derivado.show();
    EXPECT_EQ(RegistroFormularios::nomeDaClasse(TFormDerivado::staticMetaObject), QStringLiteral("TFormDerivado"));
    EXPECT_EQ(RegistroFormularios::existente(Classe), &derivado);
    EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Mostra), ModalResult::None);
    EXPECT_TRUE(criados.empty());
}

TEST_F(ChamaFormularioTest, WhatTheModalFormRaisesStaysInside)
{
    {
        // An ordinary exception from the modal form becomes Cancel for the caller. The inner block
        // takes these answers away before the next set is installed.
        DialogHost::ScopedAnswers respostas(mensagens.answerer(),
                                            [](QDialog &) { throw std::runtime_error("falha no formulário"); });
        EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Modal), ModalResult::Cancel);
    }
    // A test that cannot answer the form still fails.
    DialogHost::ScopedAnswers semFormularios(mensagens.answerer());
    // UnansweredDialog has to pass through ChamaFormulario; turned into Cancel like other
    // exceptions, it would let a test with an unexpected form go on unnoticed.
    EXPECT_THROW(ChamaFormulario(Classe, ModoFormulario::Modal), UnansweredDialog);
}

} // namespace

#include "ChamaFormularioTest.moc"
