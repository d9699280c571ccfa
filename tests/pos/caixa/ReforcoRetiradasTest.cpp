// Cash withdrawals and supplies of the open session, from the cashier menu
// (F4, F5), driven by keys.

#include "common/processo/Clock.h"
#include "pos/caixa/TReforcoRetiradas.h"
#include "tests/pos/caixa/TelaDoCaixa.h"
#include "tests/support/DbTestHelpers.h"

#include <QLabel>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using TelaDoCaixa = test::TelaDoCaixa;

// Shown in a message box after the row is written, so it arrives through textos().
const QString Sucesso = QStringLiteral("Operação realizada com sucesso!!!");

// What differs between the two keys, which share one form. outraTabela is the table that must stay
// empty, to catch a movement written to the wrong side.
struct Modo
{
    Qt::Key tecla;
    const char *tabela;
    const char *outraTabela;
    QString titulo;
    QString botao;
};

const Modo Modos[] = {
    {Qt::Key_F4, "RETIRADAS", "REFORCO", QStringLiteral("Retirada de Caixa"), QStringLiteral("Registrar Retirada")},
    {Qt::Key_F5, "REFORCO", "RETIRADAS", QStringLiteral("Reforço de Caixa"), QStringLiteral("Registrar Reforço")},
};

// Empties the field and puts the cursor at its start before typing, because a masked field fills
// from the cursor on. Digits are enough, as the mask supplies the slashes: 18052024 becomes
// 18/05/2024. With fewer digits, or none, the remaining positions stay blank, which the invalid
// date test depends on.
void digitaData(TReforcoRetiradas &form, const QString &digitos)
{
    form.MaskEdit1->setFocus(Qt::OtherFocusReason);
    form.MaskEdit1->selectAll();
    QTest::keyClick(form.MaskEdit1, Qt::Key_Delete);
    form.MaskEdit1->home(false);
    QTest::keyClicks(form.MaskEdit1, digitos);
}

// Focuses the button first, because ENTER in one of the fields moves to the next one instead of
// recording.
void pressionaBotao(TReforcoRetiradas &form)
{
    form.BitBtn1->setFocus(Qt::OtherFocusReason);
    test::pressKey(form, Qt::Key_Return);
}

TEST_F(TelaDoCaixa, SupplyAndWithdrawalAreRecordedInTheOpenSessionByKeys)
{
    // Fixes the date that the form proposes, so that 20/05/2024 can be expected whatever the day
    // of the run.
    const Clock::Fixed hoje(QDate(2024, 5, 20));
    abreTela();
    for (const Modo &m : Modos) {
        SCOPED_TRACE(m.tabela);
        mensagens.asked.clear();
        bool gravou = false;
        // Registered again in each round, as it captures m and gravou of that round by reference.
        formularios[QStringLiteral("TReforcoRetiradas")] = [&](QDialog &form) {
            auto &movimento = static_cast<TReforcoRetiradas &>(form);
            EXPECT_EQ(movimento.windowTitle(), m.titulo);
            EXPECT_EQ(movimento.BitBtn1->text(), m.botao);
            EXPECT_EQ(movimento.MaskEdit1->text(), QStringLiteral("20/05/2024"));
            EXPECT_EQ(movimento.focusWidget(), movimento.MaskEdit1);
            // The date typed over today's; ENTER moves through the fields to the button.
            digitaData(movimento, QStringLiteral("18052024"));
            // A failed ASSERT leaves this handler and not the test. gravou then stays false and
            // the check after the menu fails as well.
            ASSERT_EQ(movimento.MaskEdit1->text(), QStringLiteral("18/05/2024"));
            test::pressKey(movimento, Qt::Key_Return);
            EXPECT_EQ(movimento.focusWidget(), movimento.Edit1);
            QTest::keyClicks(movimento.Edit1, QString::fromUtf8("TROCO PARA O CAIXA Nº 7"));
            test::pressKey(movimento, Qt::Key_Return);
            EXPECT_EQ(movimento.focusWidget(), movimento.CurrencyEdit1);
            digitaValor(*movimento.CurrencyEdit1, QStringLiteral("35,50"));
            test::pressKey(movimento, Qt::Key_Return);
            EXPECT_EQ(movimento.focusWidget(), movimento.BitBtn1);
            test::pressKey(movimento, Qt::Key_Return);
            gravou = !movimento.isVisible() && movimento.result() == int(ModalResult::Ok);
        };
        abreMenu([&](TFrmMenu &menu) {
            test::pressKey(menu, m.tecla);
            EXPECT_TRUE(menu.isVisible()); // the menu stays
            test::pressKey(menu, Qt::Key_Escape);
        });
        EXPECT_TRUE(gravou);
        EXPECT_EQ(textos(), QStringList{Sucesso});

        const std::vector<fb::Row> linhas =
            db.query(QStringLiteral("SELECT DATA, DATAMOVIMENTO, DESCRICAO, VALOR, NUMEROSERIE, NUMEROCOO, TERMINAL, "
                                    "IDSESSAO FROM %1").arg(QLatin1String(m.tabela)));
        ASSERT_EQ(linhas.size(), 1u);
        const fb::Row &linha = linhas.front();
        EXPECT_EQ(linha.date(QStringLiteral("DATA")), QDate(2024, 5, 18));
        // Both dates take the typed day, the 18th, and not the fixed today of the 20th.
        EXPECT_EQ(linha.date(QStringLiteral("DATAMOVIMENTO")), QDate(2024, 5, 18));
        EXPECT_EQ(linha.string(QStringLiteral("DESCRICAO")), QString::fromUtf8("TROCO PARA O CAIXA Nº 7"));
        EXPECT_EQ(test::decimalText(linha.numeric(QStringLiteral("VALOR"))), "35.50");
        EXPECT_EQ(linha.string(QStringLiteral("NUMEROSERIE")), QStringLiteral("NAOFISCAL"));
        // A null receipt number reads as 0 here and fails the check like a zero would.
        EXPECT_GT(linha.integer(QStringLiteral("NUMEROCOO")).value_or(0), 0);
        EXPECT_EQ(linha.integer(QStringLiteral("TERMINAL")), Caixa);
        EXPECT_EQ(linha.integer(QStringLiteral("IDSESSAO")), 1);
        // The next round uses this table as its outraTabela and expects it empty, so the row has
        // to go before then.
        db.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(m.tabela)));
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(QLatin1String(m.outraTabela))), 0);
    }
}

TEST_F(TelaDoCaixa, AnAmountOfZeroOrLessIsRefusedWithTheWithdrawalWording)
{
    abreTela();
    struct Caso
    {
        Qt::Key tecla;
        const char *valor;
    };
    // Zero and a negative amount for each key. The last one is a single cent below zero, written
    // with the decimal comma that the field takes.
    const Caso casos[] = {{Qt::Key_F5, "0"}, {Qt::Key_F5, "-3"}, {Qt::Key_F4, "0"}, {Qt::Key_F4, "-0,01"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + (c.tecla == Qt::Key_F4 ? " retirada" : " reforco"));
        mensagens.asked.clear();
        formularios[QStringLiteral("TReforcoRetiradas")] = [&](QDialog &form) {
            auto &movimento = static_cast<TReforcoRetiradas &>(form);
            QTest::keyClicks(movimento.Edit1, QStringLiteral("SEM VALOR"));
            digitaValor(*movimento.CurrencyEdit1, QString::fromLatin1(c.valor));
            pressionaBotao(movimento);
            // The same text is expected for both keys, so a refused supply reads like a refused
            // withdrawal.
            EXPECT_EQ(textos(), QStringList{TReforcoRetiradas::ValorNaoPositivo});
            EXPECT_TRUE(movimento.isVisible());
            // After a refusal the button must work again and the focus goes to the amount, so the
            // operator can correct it at once.
            EXPECT_TRUE(movimento.BitBtn1->isEnabled());
            EXPECT_EQ(movimento.focusWidget(), movimento.CurrencyEdit1);
            test::pressKey(movimento, Qt::Key_Escape); // ESC closes the form
            EXPECT_FALSE(movimento.isVisible());
        };
        abreMenu([&](TFrmMenu &menu) {
            test::pressKey(menu, c.tecla);
            test::pressKey(menu, Qt::Key_Escape);
        });
    }
    // Counted after all the cases, so one refused amount that was stored anyway is enough to fail.
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM REFORCO")), 0);
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM RETIRADAS")), 0);
}

TEST_F(TelaDoCaixa, AWithdrawalWithAnInvalidDateIsRefused)
{
    abreTela();
    formularios[QStringLiteral("TReforcoRetiradas")] = [&](QDialog &form) {
        auto &movimento = static_cast<TReforcoRetiradas &>(form);
        // Typed once, before the loop. The refusals must keep both fields, since the valid date at
        // the end is recorded without typing them again.
        QTest::keyClicks(movimento.Edit1, QStringLiteral("DEPOSITO"));
        digitaValor(*movimento.CurrencyEdit1, QStringLiteral("100"));
        // No such day, no such month, a date left half typed, none at all.
        for (const char *digitos : {"31022024", "10132024", "1005", ""}) {
            SCOPED_TRACE(digitos);
            mensagens.asked.clear();
            digitaData(movimento, QString::fromLatin1(digitos));
            pressionaBotao(movimento);
            EXPECT_EQ(textos(), QStringList{TReforcoRetiradas::DataInvalida});
            EXPECT_TRUE(movimento.isVisible());
            EXPECT_TRUE(movimento.BitBtn1->isEnabled());
            EXPECT_EQ(movimento.focusWidget(), movimento.MaskEdit1);
            // Counted while the form is still open, so a row written in spite of the message is
            // tied to the date that caused it.
            EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM RETIRADAS")), 0);
        }
        mensagens.asked.clear();
        // 2024 is a leap year, so 29 February exists and must be accepted in the same form that
        // refused the four dates before.
        digitaData(movimento, QStringLiteral("29022024"));
        pressionaBotao(movimento);
        EXPECT_EQ(textos(), QStringList{Sucesso});
        EXPECT_FALSE(movimento.isVisible());
    };
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F4);
        test::pressKey(menu, Qt::Key_Escape);
    });
    const std::vector<fb::Row> retiradas = db.query(QStringLiteral("SELECT DATA, VALOR FROM RETIRADAS"));
    ASSERT_EQ(retiradas.size(), 1u);
    EXPECT_EQ(retiradas.front().date(QStringLiteral("DATA")), QDate(2024, 2, 29));
}

TEST_F(TelaDoCaixa, AMovementRefusedByTheDatabaseKeepsTheDataForAnotherTry)
{
    abreTela();
    formularios[QStringLiteral("TReforcoRetiradas")] = [&](QDialog &form) {
        auto &movimento = static_cast<TReforcoRetiradas &>(form);
        QTest::keyClicks(movimento.Edit1, QStringLiteral("SANGRIA"));
        digitaValor(*movimento.CurrencyEdit1, QStringLiteral("80"));
        // The session was closed elsewhere in the meantime.
        db.execute(QStringLiteral("UPDATE SESSAOCAIXA SET FECHAMENTO = CURRENT_TIMESTAMP"));
        pressionaBotao(movimento);
        // Needed before front() below, which must not be called on an empty list.
        ASSERT_EQ(textos().size(), 1);
        // Looks for the sentence inside the message, so other text around it does not fail the
        // test.
        EXPECT_TRUE(textos().front().contains(QStringLiteral("Não existe sessão de caixa aberta neste terminal!!!")))
            << textos().front().toStdString();
        EXPECT_TRUE(movimento.isVisible());
        EXPECT_TRUE(movimento.BitBtn1->isEnabled());
        EXPECT_EQ(movimento.Edit1->text(), QStringLiteral("SANGRIA"));
        EXPECT_EQ(movimento.CurrencyEdit1->value(), reais(u"80"));

        // Opens the session again, so the second press goes through with the data already in the
        // form.
        db.execute(QStringLiteral("UPDATE SESSAOCAIXA SET FECHAMENTO = NULL"));
        pressionaBotao(movimento);
        EXPECT_FALSE(movimento.isVisible());
    };
    abreMenu([&](TFrmMenu &menu) {
        test::pressKey(menu, Qt::Key_F4);
        test::pressKey(menu, Qt::Key_Escape);
    });
    // One refusal and one success: the messages are not cleared between the two tries.
    EXPECT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().back(), Sucesso);
    // Exactly one row, so the refused try left nothing behind in the table.
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) AS N FROM RETIRADAS WHERE DESCRICAO = 'SANGRIA'")), 1);
}

} // namespace
