/*
 * Types into the quantity dialog as a user would and reads the two quantities it was given by the
 * caller. Enter moves from the second field to the first, and Enter there accepts the dialog and
 * stores both. Closing it in another way leaves the quantities untouched, even after one field was
 * confirmed.
 */
#include "pos/farmaciapopular/TQuantidadeDiaria.h"

#include "common/janelas/CurrencyEdit.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace dolvero::pos {
namespace {

using farmaciapopular::QuantidadeFP;

TEST(QuantidadeDiaria, EnterInTheDailyFieldStoresBothAndClosingOtherwiseStoresNothing)
{
    QuantidadeFP diaria, embalagem;
    {
        QPointer<TQuantidadeDiaria> dialogo = new TQuantidadeDiaria(diaria, embalagem);
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo));
        dialogo->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo->hhfCurrencyEdit2->hasFocus(); }));
        QTest::keyClicks(dialogo->hhfCurrencyEdit2, QStringLiteral("30"));
        QTest::keyClick(dialogo->hhfCurrencyEdit2, Qt::Key_Return);
        EXPECT_TRUE(dialogo->hhfCurrencyEdit1->hasFocus());
        QTest::keyClicks(dialogo->hhfCurrencyEdit1, QStringLiteral("1,5"));
        QTest::keyClick(dialogo->hhfCurrencyEdit1, Qt::Key_Return);
        EXPECT_EQ(dialogo->result(), QDialog::Accepted);
        // Quantities hold four decimals in an integer: 1,5 is 15000 and 30 is 300000.
        EXPECT_EQ(diaria.raw(), 15000);
        EXPECT_EQ(embalagem.raw(), 300000);
        // The dialog deletes itself once accepted; QPointer turns null when that has happened, so
        // the wait needs no delete here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.isNull(); }));
    }
    {
        QuantidadeFP intocadaD, intocadaE;
        QPointer<TQuantidadeDiaria> dialogo = new TQuantidadeDiaria(intocadaD, intocadaE);
        dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo));
        QTest::keyClicks(dialogo->hhfCurrencyEdit2, QStringLiteral("30"));
        QTest::keyClick(dialogo->hhfCurrencyEdit2, Qt::Key_Return);
        QTest::keyClicks(dialogo->hhfCurrencyEdit1, QStringLiteral("2"));
        dialogo->close();
        EXPECT_EQ(intocadaD.raw(), 0);
        EXPECT_EQ(intocadaE.raw(), 0);
    }
}

} // namespace
} // namespace dolvero::pos
