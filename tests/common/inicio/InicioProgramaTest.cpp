// The start-up both programs share, run with steps that only say what they do.

#include "common/inicio/InicioPrograma.h"
#include "common/processo/Wait.h"
#include "tests/common/janelas/DialogTesting.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace dolvero;

namespace {

// A program whose steps are written down as they run; each step does what
// the test sets.
class ProgramaDeTeste : public InicioPrograma
{
public:
    // The lock file's name is the same for every instance, so two programs given the same folder
    // compete for one lock.
    explicit ProgramaDeTeste(const QString &pasta) : InicioPrograma(pasta, QStringLiteral("Teste.lock")) {}

    // Gives the tests a public way into the inherited start-up sequence.
    bool executa() { return inicia(); }

    bool conectaResponde = true;
    QString recusa;
    bool prepararLanca = false;
    QStringList passos;
    // A QPointer turns null when the widget is deleted, which lets a test tell a closed splash
    // from a destroyed one.
    QPointer<QWidget> splash;

private:
    QString nomePrograma() const override { return QStringLiteral("TESTE"); }
    QWidget *criaSplash() override
    {
        passos << QStringLiteral("splash");
        splash = new QWidget;
        return splash;
    }
    bool conecta() override
    {
        // The step is noted with "+splash" if the splash is on screen at that moment, so the list
        // of steps also records when it was visible.
        passos << QStringLiteral("conecta") + (splash && splash->isVisible() ? QStringLiteral("+splash") : QString());
        return conectaResponde;
    }
    // An empty text lets the start-up go on; any other text ends it and is shown to the user. An
    // exception ends it too, with its own message.
    QString prepara() override
    {
        passos << QStringLiteral("prepara");
        if (prepararLanca)
            throw std::runtime_error("Falha ao registrar o terminal");
        return recusa;
    }
    void abreJanelas() override
    {
        passos << QStringLiteral("janelas") + (splash && splash->isVisible() ? QStringLiteral("+splash") : QString());
    }
    // Expected in the steps only after prepara throws, not after a refusal or a failed connection.
    void desconecta() override { passos << QStringLiteral("desconecta"); }
};

// Each case sets how the steps answer, then compares the result, the order of the steps and the
// messages shown.
TEST(InicioPrograma, TheStepsRunInOrderAndAnEndAtAnyOfThemLeavesNoSplashNorWindow)
{
    const struct
    {
        const char *nome;
        bool conecta;
        QString recusa;
        bool lanca;
        bool abre;
        QStringList passos;
        QStringList mensagens;
    } casos[] = {
        {"completo", true, {}, false, true,
         {QStringLiteral("splash"), QStringLiteral("conecta+splash"), QStringLiteral("prepara"), QStringLiteral("janelas")},
         {}},
        {"sem conexao", false, {}, false, false, {QStringLiteral("splash"), QStringLiteral("conecta+splash")}, {}},
        {"recusa", true, QStringLiteral("Nenhum usuário foi cadastrado!!!"), false, false,
         {QStringLiteral("splash"), QStringLiteral("conecta+splash"), QStringLiteral("prepara")},
         {QStringLiteral("Nenhum usuário foi cadastrado!!!")}},
        {"falha", true, {}, true, false,
         {QStringLiteral("splash"), QStringLiteral("conecta+splash"), QStringLiteral("prepara"),
          QStringLiteral("desconecta")},
         {QStringLiteral("Falha ao registrar o terminal")}},
    };
    for (const auto &c : casos) {
        // Reset on every pass, so the decimal comma expected below must come from this start-up
        // and not from an earlier case.
        QLocale::setDefault(QLocale::c());
        QTemporaryDir pasta;
        test::MessageRecorder mensagens;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        // Stands in for the real waiting and keeps the lengths asked for, so the splash pause can
        // be checked without spending the time.
        Wait::Instant pausa;
        ProgramaDeTeste programa(pasta.path());
        programa.conectaResponde = c.conecta;
        programa.recusa = c.recusa;
        programa.prepararLanca = c.lanca;
        EXPECT_EQ(programa.executa(), c.abre) << c.nome;
        EXPECT_EQ(programa.passos, c.passos) << c.nome;
        EXPECT_EQ(mensagens.texts(), c.mensagens) << c.nome;
        EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("TESTE")) << c.nome;
        // The splash is closed once the program goes on, and gone when it ends.
        if (c.abre) {
            // On success the splash still exists but is hidden. The ASSERT guards the dereference
            // that follows.
            ASSERT_TRUE(programa.splash) << c.nome;
            EXPECT_FALSE(programa.splash->isVisible()) << c.nome;
            // Exactly one pause, of the splash's length; the ended start-ups below must have none.
            EXPECT_EQ(pausa.pauses(), std::vector<int>{InicioPrograma::PausaSplashMs}) << c.nome;
            EXPECT_EQ(QLocale().toString(1.5), QStringLiteral("1,5")) << c.nome;
        } else {
            EXPECT_FALSE(programa.splash) << c.nome;
            EXPECT_TRUE(pausa.pauses().empty()) << c.nome;
        }
    }
}

// The second copy must stop before even the splash, with one message. The first one has to stay
// alive meanwhile, because it holds the folder's lock.
TEST(InicioPrograma, ASecondCopyInTheSameFolderIsRefusedBeforeAnyStep)
{
    QTemporaryDir pasta;
    test::MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    Wait::Instant pausa;
    // Held by pointer so that the test can end this program midway, while the folder and the
    // recorder live on.
    auto primeiro = std::make_unique<ProgramaDeTeste>(pasta.path());
    ASSERT_TRUE(primeiro->executa());
    ProgramaDeTeste segundo(pasta.path());
    EXPECT_FALSE(segundo.executa());
    EXPECT_TRUE(segundo.passos.isEmpty());
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("O programa já está aberto !!!")});

    // Once the first has ended, a copy starts again.
    primeiro.reset();
    // A new object in the same folder succeeds, so destroying the first one released the lock.
    ProgramaDeTeste terceiro(pasta.path());
    EXPECT_TRUE(terceiro.executa());
}

} // namespace
