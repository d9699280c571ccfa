/*
 * Exercises opening forms by class name: RegistroFormularios holds a factory per name, and
 * ChamaFormulario makes the form, or finds one already open, and shows it in the mode asked for.
 * The fixture's factory records each form in criados, so a test can tell a reused form from a new
 * one and a freed form from a live one. ScopedAnswers takes the operator's place: its first
 * callable answers message boxes and its second drives a form shown modally. A closed form may
 * still await its deferred deletion, so tests flush that before they expect a null pointer.
 */
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "common/processo/LogPrograma.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace dolvero;
using dolvero::test::MessageRecorder;

namespace dolvero::teste {

class TFormTeste : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;
};

// Has its own Q_OBJECT so that its meta-object carries its own name and names TFormTeste as its
// base, which the derived class test relies on.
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

const QString Classe = QStringLiteral("TFormTeste");
const QString NaoDisponivel = QStringLiteral("Operação não disponível para este módulo!!!");

// Registers TFormTeste for one test, counting the forms made.
class ChamaFormularioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory captures the fixture, so it must not stay registered after the fixture is
        // gone; TearDown takes it out.
        RegistroFormularios::registra(Classe, [this](QWidget *dono) {
            auto *form = new TFormTeste(dono);
            criados.push_back(form);
            return form;
        });
    }
    void TearDown() override
    {
        // Taken out before the forms are deleted, so that nothing can make another one during the
        // cleanup.
        RegistroFormularios::retira(Classe);
        // Covers forms left open or hidden by a test. The pointer of a form already freed is null,
        // and deleting null does nothing.
        for (const QPointer<TFormTeste> &form : criados)
            delete form.data();
        test::deletePendingWindows();
    }

    // One entry per form made, kept even after the form is freed: size() counts creations, and a
    // null entry means that form is gone.
    std::vector<QPointer<TFormTeste>> criados;
    MessageRecorder mensagens;
};

TEST_F(ChamaFormularioTest, ClassWithoutFactoryIsRefusedWithItsMessage)
{
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [](QDialog &) { FAIL() << "no form may show"; });
    EXPECT_FALSE(RegistroFormularios::disponivel(QStringLiteral("TCheque")));
    EXPECT_TRUE(RegistroFormularios::disponivel(Classe));
    // None is also what a form shown modeless gives, so the notice recorded below is what tells a
    // refusal apart.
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
        // The closed form is deleted by a posted event, and no event loop runs here to deliver it.
        test::deletePendingWindows();
        ASSERT_FALSE(criados.empty());
        EXPECT_TRUE(criados.back().isNull()); // freed when it closed
    }
    // Two forms for two rounds: a form that was closed and freed is made anew, not reused.
    EXPECT_EQ(criados.size(), 2u);
}

TEST_F(ChamaFormularioTest, AnOpenFormIsBroughtForwardNeverMadeTwice)
{
    int conduzidos = 0;
    // Starts as Ok, a value the inner call must not return, so finding None at the end proves that
    // call was made and left the form alone.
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
    EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Oculto, nullptr, prepara), ModalResult::None);
    ASSERT_EQ(criados.size(), 1u);
    EXPECT_FALSE(criados[0]->isVisible());
    EXPECT_EQ(criados[0]->property("Modo").toInt(), 1);
    EXPECT_EQ(RegistroFormularios::existente(Classe), criados[0].data());
    // Passes prepara again on purpose: the form already exists, so preparos must stay at 1.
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
    // Built directly and not by the factory, so criados stays empty unless ChamaFormulario wrongly
    // makes a second form.
    TFormDerivado derivado;
    derivado.show();
    // The registry's name has no namespace, although the meta-object's own className() includes
    // dolvero::teste.
    EXPECT_EQ(RegistroFormularios::nomeDaClasse(TFormDerivado::staticMetaObject), QStringLiteral("TFormDerivado"));
    EXPECT_EQ(RegistroFormularios::existente(Classe), &derivado);
    EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Mostra), ModalResult::None);
    EXPECT_TRUE(criados.empty());
}

TEST_F(ChamaFormularioTest, OpenerThatKeepsOpenFormsModelessNeverMakesThemModal)
{
    int conduzidos = 0;
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &form) {
        ++conduzidos;
        // Asked again while it is shown modally: left alone.
        EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Mostra, nullptr, {}, FormularioAberto::NaoModal),
                  ModalResult::None);
        endModal(form, ModalResult::Ok);
    });

    EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Mostra, nullptr, {}, FormularioAberto::NaoModal),
              ModalResult::None);
    ASSERT_EQ(criados.size(), 1u);
    // The open modeless form asked for modally: brought forward as it is.
    EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Modal, nullptr, {}, FormularioAberto::NaoModal),
              ModalResult::None);
    EXPECT_EQ(conduzidos, 0);
    EXPECT_TRUE(criados[0]->isVisible());
    EXPECT_FALSE(criados[0]->isModal());
    EXPECT_EQ(criados.size(), 1u);

    // A new form still takes the mode asked for.
    delete criados[0].data();
    // The form just deleted no longer counts as open, so NaoModal has nothing to keep modeless and
    // the driver runs for the first time.
    EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Modal, nullptr, {}, FormularioAberto::NaoModal),
              ModalResult::Ok);
    EXPECT_EQ(conduzidos, 1);
    EXPECT_EQ(criados.size(), 2u);
    EXPECT_TRUE(mensagens.asked.empty());
}

TEST_F(ChamaFormularioTest, WhatTheModalFormRaisesStaysInsideAndIsLogged)
{
    test::ScratchDir pasta;
    const QString log = pasta.path(QStringLiteral("Programa.log"));
    // Puts the earlier log file back even if an assertion leaves the test early. Declared after
    // pasta, so it is destroyed first and the log no longer points into the scratch folder when
    // that goes.
    struct LogDoTeste
    {
        QString anterior;
        ~LogDoTeste() { LogPrograma::defineArquivo(anterior); }
    } logDoTeste{LogPrograma::defineArquivo(log)};
    const Clock::Fixed relogio(QDateTime(QDate(2024, 3, 25), QTime(14, 5, 9)));
    // An earlier line in the file shows whether the log is appended to or overwritten.
    test::writeBytes(log, "linha anterior\r\n");
    {
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [](QDialog &) {
            // The line break in the message is there to be flattened: the log must show it as a
            // space, keeping one line per failure.
            throw std::runtime_error("falha no formulário\nsegunda linha");
        });
        EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Modal), ModalResult::Cancel);
        // Repeated with NaoModal because the form is new each time and so is shown modally in both
        // calls; this accounts for the second copy of linha in the log.
        EXPECT_EQ(ChamaFormulario(Classe, ModoFormulario::Modal, nullptr, {}, FormularioAberto::NaoModal),
                  ModalResult::Cancel);
    }
    // Appended, one line each, with the moment and the form's class.
    const QByteArray linha =
        QStringLiteral("25/03/2024 14:05:09 Exceção no formulário TFormTeste: falha no formulário segunda linha\r\n")
            .toUtf8();
    EXPECT_EQ(test::readBytes(log), "linha anterior\r\n" + linha + linha);
    EXPECT_TRUE(mensagens.asked.empty());
    test::deletePendingWindows();
    for (const QPointer<TFormTeste> &form : criados)
        EXPECT_TRUE(form.isNull()); // closed and freed all the same

    // A test that cannot answer the form still fails.
    DialogHost::ScopedAnswers semFormularios(mensagens.answerer());
    // Unlike the runtime_error above, UnansweredDialog must pass through and not become Cancel, or
    // a test lacking a form driver would go on with a made-up result.
    EXPECT_THROW(ChamaFormulario(Classe, ModoFormulario::Modal), UnansweredDialog);
}

} // namespace

#include "ChamaFormularioTest.moc"
