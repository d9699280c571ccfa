#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/HandlerGuard.h"
#include "tests/common/janelas/DialogTesting.h"

#include <QApplication>
#include <QFocusEvent>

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
        {u"0.## %;(0.## %)", u"12,5", u"12,5 %"},   // an optional decimal that is a trailing zero is left out
        {u"0.## %;(0.## %)", u"10", u"10 %"},
        {u"0.## %;(0.## %)", u"9,999", u"10 %"},    // rounded to the two decimals first
        {u"0.## %;(0.## %)", u"-0,25", u"(0,25 %)"},
        {u"0.0# x", u"2", u"2,0 x"},               // the 0s are always shown
    };
    for (const auto &c : casos) {
        CurrencyEdit edit;
        edit.setDisplayFormat(QString::fromUtf16(c.formato));
        edit.setValue(reais(c.valor));
        EXPECT_EQ(edit.text(), QString::fromUtf16(c.texto)) << QString::fromUtf16(c.formato).toStdString();
    }
}

// A window with the edit and another control to leave it for, shown and active.
struct Janela
{
    Janela()
    {
        auto *layout = new QVBoxLayout(&janela);
        layout->addWidget(edit);
        layout->addWidget(outro);
        janela.show();
        janela.activateWindow();
        ativa = QTest::qWaitForWindowActive(&janela);
    }

    QWidget janela;
    CurrencyEdit *edit = new CurrencyEdit(&janela);
    QLineEdit *outro = new QLineEdit(&janela);
    bool ativa = false;
};

TEST(CurrencyEdit, TakesWhatWasTypedWhenLeft)
{
    Janela j;
    ASSERT_TRUE(j.ativa);
    CurrencyEdit *edit = j.edit;
    QLineEdit *outro = j.outro;
    edit->setValue(reais(u"10"));
    int saidas = 0;
    QObject::connect(edit, &CurrencyEdit::exited, [&] { ++saidas; });

    const struct {
        const char16_t *digitado;
        const char16_t *valor;
    } casos[] = {
        {u"25,9", u"25,9"}, {u"R$ 7,25", u"7,25"}, {u"(4,5)", u"-4,5"}, {u"-1", u"-1"},
        {u"1.250,5", u"1250,5"},
        {u"", u"0"}, // emptied: nothing
    };
    for (const auto &c : casos) {
        edit->setFocus();
        EXPECT_EQ(edit->text(), edit->value().format(2)); // the plain number while typing
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf16(c.digitado));
        EXPECT_EQ(edit->value(), reais(c.valor)) << QString::fromUtf16(c.digitado).toStdString();
        outro->setFocus();
        EXPECT_EQ(edit->value(), reais(c.valor));
        EXPECT_EQ(edit->text(), edit->formatted(reais(c.valor)));
    }
    EXPECT_EQ(saidas, 6);
}

// An amount shown with words after it ("10 %", "1,5 kg") reads back as
// itself, entered and left without a notice.
TEST(CurrencyEdit, AnAmountShownWithWordsAroundItReadsBack)
{
    test::MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
    Janela j;
    ASSERT_TRUE(j.ativa);
    for (const char16_t *formato : {u"0.## %;(0.## %)", u"0.000 kg"}) {
        SCOPED_TRACE(QString::fromUtf16(formato).toStdString());
        j.edit->setDisplayFormat(QString::fromUtf16(formato));
        j.edit->setValue(reais(u"10,5"));
        EXPECT_TRUE(j.edit->legivel());
        EXPECT_EQ(j.edit->value(), reais(u"10,5"));
        j.edit->setFocus();
        j.outro->setFocus();
        EXPECT_EQ(j.edit->value(), reais(u"10,5"));
    }
    EXPECT_TRUE(mensagens.asked.empty());
}

// What cannot be read as an amount is never taken, and nothing earlier takes
// its place: leaving is refused with the notice, the edit keeps the focus and
// the text, and the amount cannot be asked for until it is corrected.
TEST(CurrencyEdit, ATextThatIsNotAnAmountIsRefusedNeverReplaced)
{
    test::MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
    Janela j;
    ASSERT_TRUE(j.ativa);
    CurrencyEdit *edit = j.edit;
    QLineEdit *outro = j.outro;
    edit->setValue(reais(u"25,9"));
    int saidas = 0;
    int mudancas = 0;
    QObject::connect(edit, &CurrencyEdit::exited, [&] { ++saidas; });
    QObject::connect(edit, &CurrencyEdit::valueChanged, [&] { ++mudancas; });

    for (const char16_t *digitado : {u"50.00", u"5o", u"abc", u"12,34567", u"R$"}) {
        const QString texto = QString::fromUtf16(digitado);
        SCOPED_TRACE(texto.toStdString());
        mensagens.asked.clear();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, texto);
        EXPECT_FALSE(edit->legivel());
        // Asked before any notice: the error for the handlers' guard to show.
        try {
            (void)edit->value();
            ADD_FAILURE() << "value() of a text that is not an amount";
        } catch (const OperacaoRecusada &) {
            ADD_FAILURE() << "refused silently before any notice";
        } catch (const std::runtime_error &erro) {
            EXPECT_EQ(QString::fromUtf8(erro.what()), CurrencyEdit::ValorInvalido);
        }

        outro->setFocus(); // as ENTER or TAB would move it
        EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Valor inválido!!!")});
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_EQ(edit->text(), texto);
        EXPECT_EQ(edit->selectedText(), texto);
        // Told already: a handler asking now stops without a second word.
        EXPECT_THROW((void)edit->value(), OperacaoRecusada);

        // The window losing the focus neither takes nor replaces the text.
        QFocusEvent saiDaJanela(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &saiDaJanela);
        QFocusEvent voltaAJanela(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &voltaAJanela);
        EXPECT_EQ(edit->text(), texto);
        EXPECT_EQ(mensagens.asked.size(), 1u);
        EXPECT_FALSE(edit->confere()); // asked to take it: refused again
        EXPECT_EQ(mensagens.asked.size(), 2u);
    }
    EXPECT_EQ(saidas, 0);
    EXPECT_EQ(mudancas, 0);

    // Corrected, it is taken and the edit is left.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("50"));
    outro->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), outro);
    EXPECT_EQ(edit->value(), reais(u"50"));
    EXPECT_EQ(edit->text(), QStringLiteral("R$ 50,00"));
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(mudancas, 1);
}

// A program may give the notice its own way (the checkout's message panel).
TEST(CurrencyEdit, TheNoticeMayBeGivenByTheProgram)
{
    Janela j;
    ASSERT_TRUE(j.ativa);
    QStringList avisos;
    j.edit->setAviso([&](const QString &texto) { avisos << texto; });
    j.edit->setFocus();
    QTest::keyClicks(j.edit, QStringLiteral("x"));
    j.outro->setFocus();
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Valor inválido!!!")});
    EXPECT_EQ(QApplication::focusWidget(), j.edit);
}

} // namespace
