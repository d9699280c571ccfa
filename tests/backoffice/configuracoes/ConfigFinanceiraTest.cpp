/*
 * Checks how a monthly interest rate becomes a daily one, and how the settings form computes,
 * validates and saves its values. The first test calls the calculation directly; the others type
 * and click in an open form, then read the stored column through padrao to see whether the save
 * took place. Messages and their answers go through the fixture, so an answer must be set with
 * responde before the close that asks for it.
 */
#include "common/cadastro/AlteracoesPendentes.h"
#include "backoffice/configuracoes/TConfigFinanceira.h"
#include "tests/backoffice/configuracoes/FormularioDeTeste.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

using ConfigFinanceira = test::FormularioDeTeste<TConfigFinanceira>;

TEST(MoraDiaria, IsTheMonthlyRateOverThirtyDaysAtFourDecimals)
{
    // Worked rows: 2,50 / 30 = 0,08333 gives 0,0833, and 2,00 / 30 = 0,06667 rounds up to 0,0667.
    const struct
    {
        const char *juros;
        const char *mora;
    } casos[] = {
        {"2,50", "0,0833"}, {"3,00", "0,1000"}, {"1,00", "0,0333"}, {"2,00", "0,0667"},
        // 0,00005 lies halfway: away from zero.
        {"0,0015", "0,0001"}, {"0", "0,0000"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.juros);
        // The parse results are dereferenced unchecked, so a new row must hold valid amounts.
        EXPECT_EQ(moraDiaria(*Money::parse(QString::fromUtf8(caso.juros))), *Money::parse(QString::fromUtf8(caso.mora)));
    }
}

TEST_F(ConfigFinanceira, LeavingTheMonthlyInterestComputesTheDailyOneAndSavesBoth)
{
    const struct
    {
        const char *juros;
        const char *mora;
        const char *gravada;
    } casos[] = {{"2,50", "0,0833", "0,0833"}, {"3,00", "0,1000", "0,1000"}};
    // One form serves both rows, so the second also shows that editing works again after a save.
    TConfigFinanceira &f = abre();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.juros);
        digita(f.DBEJuros, QString::fromUtf8(caso.juros));
        // The daily rate is computed when the field loses focus, so Tab must come before the
        // checks and the save.
        QTest::keyClick(f.DBEJuros, Qt::Key_Tab);
        EXPECT_EQ(f.DBEMora->text(), QString::fromUtf8(caso.mora));
        ASSERT_TRUE(f.BtnGrava->isEnabled());
        clica(f.BtnGrava);
        EXPECT_TRUE(mensagens.texts().isEmpty());
        EXPECT_EQ(padrao("MORA"), QString::fromUtf8(caso.gravada));
        EXPECT_FALSE(f.BtnGrava->isEnabled());
    }
}

TEST_F(ConfigFinanceira, ThePriceOfTheDayNeedsOneOfItsTwoChoices)
{
    TConfigFinanceira &f = abre();
    EXPECT_FALSE(f.GBPrecoDoDia->isVisible());
    clica(f.DBCBPrecoDoDia);
    EXPECT_TRUE(f.GBPrecoDoDia->isVisible());

    clica(f.BtnGrava);
    ASSERT_EQ(mensagens.texts(), QStringList{TConfigFinanceira::EscolhaPrecoDoDia});
    EXPECT_EQ(mensagens.asked.front().kind, MessageKind::Information);
    // The refused save leaves the stored value at N and the edit pending, so the user can choose
    // and press the button again.
    EXPECT_EQ(padrao("PRECODODIA"), QStringLiteral("N"));
    EXPECT_TRUE(f.BtnGrava->isEnabled());

    clica(f.DBRGPrecoDoDia->button(1));
    clica(f.BtnGrava);
    // Still the one message from the refused attempt: the second save raised none.
    EXPECT_EQ(mensagens.texts().size(), 1);
    EXPECT_EQ(padrao("PRECODODIA"), QStringLiteral("Y"));
    EXPECT_EQ(padrao("PRECODODIATODOSPROD"), QStringLiteral("N"));
}

TEST_F(ConfigFinanceira, ClosingWithPendingChangesAsksToSaveThem)
{
    TConfigFinanceira &primeiro = abre();
    responde({ModalResult::No});
    digita(primeiro.DBEDesconto, QStringLiteral("5,00"));
    EXPECT_TRUE(fecha());
    EXPECT_EQ(mensagens.texts(), QStringList{SalvarAlteracoes});
    EXPECT_EQ(padrao("DESCONTO"), QStringLiteral("<null>"));
    // The edit must be dropped along with the form, because the second window works on the same
    // data module.
    EXPECT_FALSE(dm.TBPadrao.editando());

    TConfigFinanceira &segundo = abre();
    responde({ModalResult::Yes});
    digita(segundo.DBEDesconto, QStringLiteral("5,00"));
    EXPECT_TRUE(fecha());
    EXPECT_EQ(mensagens.texts(), QStringList{SalvarAlteracoes});
    EXPECT_EQ(padrao("DESCONTO"), QStringLiteral("5,0000"));

    // Sim, and the rules refuse the save: no save, the form stays.
    fechaComGravacaoRecusada([](TConfigFinanceira &f) { digita(f.DBEDesconto, QStringLiteral("7,00")); });
    // 7,00 never reached the table; the value is the one saved by the second window.
    EXPECT_EQ(padrao("DESCONTO"), QStringLiteral("5,0000"));
}

} // namespace
