/*
 * Tests an amount field that shows its value in a display format while idle and as a plain number
 * while it has the focus. The first test sets values from code; the second types into a shown
 * window and moves the focus between two widgets, since entering and leaving are what switch the
 * text.
 */
#include "common/ui/CurrencyEdit.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

Money reais(const char16_t *texto)
{
    return Money::parse(texto).value();
}

TEST(CurrencyEdit, ShowsTheAmountInItsDisplayFormat)
{
    // The part after ';' is the form for negative amounts; without it a minus goes before the
    // whole text, as in "-R$ 3,00". The format's point is shown as a comma, and its zeros set the
    // decimals.
    const struct {
        const char16_t *formato;
        const char16_t *valor;
        const char16_t *texto;
    } casos[] = {
        {u"R$ 0.00;(R$ 0.00)", u"12,5", u"R$ 12,50"},
        {u"R$ 0.00;(R$ 0.00)", u"-3", u"(R$ 3,00)"},
        {u"R$ 0.00;(R$ 0.00)", u"0", u"R$ 0,00"},
        {u"R$ 0.00;(R$ 0.00)", u"1234,005", u"R$ 1234,01"}, // two decimals, halves away from zero
        {u"R$ 0.00", u"-3", u"-R$ 3,00"},
        {u"0.000 kg", u"1,5", u"1,500 kg"},
    };
    for (const auto &c : casos) {
        CurrencyEdit edit;
        edit.setDisplayFormat(QString::fromUtf16(c.formato));
        edit.setValue(reais(c.valor));
        EXPECT_EQ(edit.text(), QString::fromUtf16(c.texto)) << QString::fromUtf16(c.formato).toStdString();
    }
}

TEST(CurrencyEdit, TakesWhatWasTypedWhenLeftAndKeepsTheAmountForAnythingElse)
{
    QWidget janela;
    auto *edit = new CurrencyEdit(&janela);
    auto *outro = new QLineEdit(&janela);
    auto *layout = new QVBoxLayout(&janela);
    layout->addWidget(edit);
    layout->addWidget(outro);
    janela.show();
    janela.activateWindow();
    // Focus changes need an active window, so the test stops here if it doesn't become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    edit->setValue(reais(u"10"));
    int saidas = 0;
    QObject::connect(edit, &CurrencyEdit::exited, [&] { ++saidas; });

    // The rows share one field and must keep this order: "abc" expects the -1 left by the row
    // before it.
    const struct {
        const char16_t *digitado;
        const char16_t *valor;
    } casos[] = {
        {u"25,9", u"25,9"}, {u"R$ 7,25", u"7,25"}, {u"(4,5)", u"-4,5"}, {u"-1", u"-1"},
        {u"abc", u"-1"}, // not an amount: the amount stays
        {u"1.250,5", u"1250,5"},
    };
    for (const auto &c : casos) {
        edit->setFocus();
        EXPECT_EQ(edit->text(), edit->value().format(2)); // the plain number while typing
        // Typing replaces the selection; otherwise the keys would be added to the number already
        // there.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf16(c.digitado));
        // The value already follows the typing, before the focus leaves the field.
        EXPECT_EQ(edit->value(), reais(c.valor)) << QString::fromUtf16(c.digitado).toStdString();
        outro->setFocus();
        EXPECT_EQ(edit->value(), reais(c.valor));
        EXPECT_EQ(edit->text(), edit->formatted(reais(c.valor)));
    }
    // One exit per row, including "abc", where the amount didn't change.
    EXPECT_EQ(saidas, 6);
}

} // namespace
