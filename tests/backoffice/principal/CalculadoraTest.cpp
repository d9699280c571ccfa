#include "backoffice/principal/Calculadora.h"
#include "backoffice/principal/TCalculadora.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace dolvero::retaguarda;

namespace {

TEST(Calculadora, KeysGiveWhatThePocketCalculatorShows)
{
    const struct {
        const char *teclas;
        const char16_t *visor;
    } casos[] = {
        {"", u"0"},
        {"12,5", u"12,5"},
        {",5", u"0,5"},
        {"007", u"7"},
        {"12+3=", u"15"},
        {"12+3*2=", u"30"},         // each operator ends the one before it
        {"12+3*", u"15"},           // the running result shows after an operator
        {"7+-2=", u"5"},            // a second operator replaces the first
        {"0,1+0,2=", u"0,3"},       // exact decimals
        {"10/4=", u"2,5"},
        {"2/3=", u"0,666667"},      // six places, the last one rounded
        {"1/3*3=", u"0,999999"},
        {"5/0=", u"Erro"},
        {"5/0=7+1=", u"Erro"},      // until cleared
        {"5/0=C7+1=", u"8"},
        {"200+10%", u"20"},         // a percentage of the number before it
        {"200+10%=", u"220"},
        {"50*10%=", u"5"},
        {"12N", u"-12"},
        {"12+3=N", u"-15"},
        {"12,34BB", u"12,"},
        {"12,34BBB", u"12"},
        {"5B", u"0"},
        {"1,1234567", u"1,123456"}, // no seventh place
        {"1234567890123", u"123456789012"},                   // twelve digits at most
        {"999999999999*999999999999=", u"Erro"},              // too big to hold
        {"3x+a2=", u"5"},           // other keys are ignored
    };
    for (const auto &c : casos) {
        Calculadora calculadora;
        calculadora.teclas(QString::fromLatin1(c.teclas));
        EXPECT_EQ(calculadora.visor(), QString::fromUtf16(c.visor)) << c.teclas;
    }
}

TEST(TCalculadora, KeyboardAndButtonsWorkTheDisplay)
{
    TCalculadora calculadora;
    EXPECT_EQ(calculadora.windowTitle(), QStringLiteral("ACBr Calculadora"));
    calculadora.show();
    QTest::keyClicks(&calculadora, QStringLiteral("12.5*2"));
    QTest::keyClick(&calculadora, Qt::Key_Return);
    EXPECT_EQ(calculadora.Visor->text(), QStringLiteral("25"));
    calculadora.botao(u'+')->click();
    calculadora.botao(u'1')->click();
    calculadora.botao(u'=')->click();
    EXPECT_EQ(calculadora.Visor->text(), QStringLiteral("26"));
    QTest::keyClick(&calculadora, Qt::Key_Delete);
    EXPECT_EQ(calculadora.Visor->text(), QStringLiteral("0"));
    QTest::keyClick(&calculadora, Qt::Key_Escape);
    EXPECT_FALSE(calculadora.isVisible());
}

} // namespace
