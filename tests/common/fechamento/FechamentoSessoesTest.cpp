/*
 * Checks how the closing form finds, lists and chooses cash sessions, and how it opens and closes
 * as a window. A session's description is tested alone first, then sessions are written to the
 * database and read back through the form's combo box. What is listed depends on the period, the
 * session user and whether the form is limited to that user or covers every operator. The chosen
 * entry in turn drives the values shown. The remaining tests cover invalid dates, opening by class
 * name, the ESC key and the width of the cash book grid.
 */
#include "common/fechamento/SessaoCaixa.h"
#include "common/janelas/ChamaFormulario.h"
#include "tests/common/fechamento/FechamentoDeTeste.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

using namespace dolvero;

namespace {

using Fechamento = test::FechamentoDeTeste;

// Returns the entries in list order, so a comparison also checks how the sessions are sorted.
QStringList itens(const QComboBox &lista)
{
    QStringList textos;
    for (int i = 0; i < lista.count(); ++i)
        textos << lista.itemText(i);
    return textos;
}

TEST(SessaoCaixa, DescribesClosedAndOpenSessions)
{
    SessaoCaixa s;
    s.nome = QStringLiteral("BRUNO CAIXA");
    s.abertura = QDateTime(QDate(2024, 3, 5), QTime(8, 5));
    s.fechamento = QDateTime(QDate(2024, 3, 6), QTime(0, 9));
    EXPECT_EQ(s.descricao(), QStringLiteral("BRUNO CAIXA DE 05/03/2024 08:05 ATÉ 06/03/2024 00:09"));
    // Emptying the closing time is what makes the session open. The description then leaves out
    // the opening time too, although it is still set.
    s.fechamento.reset();
    EXPECT_EQ(s.descricao(), QStringLiteral("BRUNO CAIXA - CAIXA ATUAL ABERTO"));
}

TEST_F(Fechamento, ListsTheSessionUsersSessionsOfThePeriodAndTheOpenOnes)
{
    sessao(Terminal, 10001, dia(10, 8), dia(10, 18, 30), u"100", Bruno);
    sessao(Terminal, 10002, dia(9, 20), dia(10, 2, 5), u"50", Bruno);  // closed inside the period
    sessao(Terminal, 10003, dia(1, 7), std::nullopt, u"70", Bruno);    // open: whatever the period
    sessao(8, 10004, dia(10, 9), dia(10, 17), u"30", Ana);             // another operator
    sessao(8, 10005, dia(2, 9), dia(2, 17), u"30", Bruno);             // out of the period
    sessao(9, 10006, dia(3, 9), std::nullopt, u"30", Ana);             // open, another operator

    // No period is typed in here, so the form's starting one applies. It must take in 10 May and
    // leave out 2 May, the day of session 10005.
    auto form = abreFormulario();
    EXPECT_EQ(form->LblOperador->text(), QStringLiteral("BRUNO CAIXA"));
    // Closed sessions come before the open one, and the one opened later comes first.
    EXPECT_EQ(itens(*form->CBSessao),
              (QStringList{QStringLiteral("BRUNO CAIXA DE 10/05/2024 08:00 ATÉ 10/05/2024 18:30"),
                           QStringLiteral("BRUNO CAIXA DE 09/05/2024 20:00 ATÉ 10/05/2024 02:05"),
                           QStringLiteral("BRUNO CAIXA - CAIXA ATUAL ABERTO")}));
    // Opening the form already chooses the first entry and loads its values, with no action by the
    // user.
    EXPECT_EQ(form->sessaoEscolhida()->idsessao, 10001);
    EXPECT_EQ(form->LblTroco->text(), QStringLiteral("100,00"));

    // Changing the entry must be enough to load the other session, whose opening change is 70,00.
    form->CBSessao->setCurrentIndex(2);
    EXPECT_EQ(form->sessaoEscolhida()->idsessao, 10003);
    EXPECT_EQ(form->LblTroco->text(), QStringLiteral("70,00"));

    // The back office: every operator.
    auto todos = abreFormulario(true);
    EXPECT_EQ(todos->LblOperador->text(), QStringLiteral("TODOS OS OPERADORES"));
    periodo(*todos, QStringLiteral("10/05/2024"), QStringLiteral("10/05/2024"));
    // Ana's session stands before Bruno's because it opened later, 09:00 against 08:00, even
    // though it closed earlier. Session 10005 is still out of the period.
    EXPECT_EQ(itens(*todos->CBSessao),
              (QStringList{QStringLiteral("ANA CAIXA DE 10/05/2024 09:00 ATÉ 10/05/2024 17:00"),
                           QStringLiteral("BRUNO CAIXA DE 10/05/2024 08:00 ATÉ 10/05/2024 18:30"),
                           QStringLiteral("BRUNO CAIXA DE 09/05/2024 20:00 ATÉ 10/05/2024 02:05"),
                           QStringLiteral("ANA CAIXA - CAIXA ATUAL ABERTO"),
                           QStringLiteral("BRUNO CAIXA - CAIXA ATUAL ABERTO")}));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(Fechamento, AnInvalidDateStopsTheSearch)
{
    sessao(Terminal, Sessao, dia(10, 8), dia(10, 18), u"100", Bruno);
    auto form = abreFormulario();
    ASSERT_EQ(form->CBSessao->count(), 1);
    struct Caso
    {
        const char *nome;
        QString de, ate, mensagem;
        // Pointer to the form's field that must receive the focus, so each case can name the edit
        // box of its wrong date.
        QLineEdit *TFechaCaixa::*foco;
    };
    // 31/02 is a day that does not exist, and 10/13 has 13 as its month because dates are read day
    // first. In each case the other date is valid, so only one message can be due.
    const Caso casos[] = {
        {"inicial", QStringLiteral("31/02/2024"), QStringLiteral("10/05/2024"), QStringLiteral("Data Inicial inválida!!!"),
         &TFechaCaixa::MaskEdit1},
        {"inicial em branco", QString(), QStringLiteral("10/05/2024"), QStringLiteral("Data Inicial inválida!!!"),
         &TFechaCaixa::MaskEdit1},
        {"final", QStringLiteral("01/04/2024"), QStringLiteral("10/13/2024"), QStringLiteral("Data Final inválida!!!"),
         &TFechaCaixa::MaskEdit2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // One form serves all the cases, so the messages of the previous case have to go before
        // the next search.
        mensagens.asked.clear();
        periodo(*form, c.de, c.ate);
        EXPECT_EQ(textos(), QStringList{c.mensagem});
        EXPECT_EQ(form->focusWidget(), form.get()->*c.foco);
        EXPECT_EQ(form->CBSessao->count(), 1); // the list as it was
    }
}

TEST_F(Fechamento, WithoutASessionUserTheLimitedFormListsNothing)
{
    // The session is open and would be listed in any period, so an empty list can only come from
    // the absence of a user.
    sessao(Terminal, Sessao, dia(10, 8), std::nullopt, u"100", Bruno);
    TFechaCaixa form(conexao, std::nullopt, pasta.path());
    form.show();
    EXPECT_EQ(form.CBSessao->count(), 0);
    EXPECT_FALSE(form.BtnSintetico->isEnabled());
}

TEST_F(Fechamento, TheBackOfficeOpensTheFormForEveryOperatorThroughItsClassName)
{
    sessao(Terminal, Sessao, dia(10, 8), dia(10, 18), u"100", Bruno);
    // The same session number on another terminal. The form must list two entries, so the number
    // alone does not identify a session.
    sessao(8, Sessao, dia(10, 9), dia(10, 17), u"30", Ana);
    // The form is created for Ana, yet both operators' sessions are expected, because the callback
    // below turns off flag.
    RegistroFormularios::registra(QStringLiteral("TFechaCaixa"), [this](QWidget *dono) -> QWidget * {
        return new TFechaCaixa(conexao, usuario(Ana), pasta.path(), dono);
    });
    ChamaFormulario(QStringLiteral("TFechaCaixa"), ModoFormulario::Mostra, nullptr,
                    [](QWidget &f) { static_cast<TFechaCaixa &>(f).flag = false; });
    // The factory captures this test object, so it is removed before any assertion can end the
    // test early. The window already created is still found by its class name.
    RegistroFormularios::retira(QStringLiteral("TFechaCaixa"));
    auto *form = qobject_cast<TFechaCaixa *>(RegistroFormularios::existente(QStringLiteral("TFechaCaixa")));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->LblOperador->text(), QStringLiteral("TODOS OS OPERADORES"));
    EXPECT_EQ(form->CBSessao->count(), 2);

    // ESC closes it and closes its datasets.
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->TBSessao.aberta());
    EXPECT_FALSE(form->QMovimentoCaixa.aberta());
    test::deletePendingWindows();
    EXPECT_EQ(RegistroFormularios::existente(QStringLiteral("TFechaCaixa")), nullptr);
}

TEST_F(Fechamento, OpensWideEnoughToShowEveryColumnOfTheCashBook)
{
    casoResolvido();
    // Forty entries one minute apart, from 11:00 to 11:39, are enough to overflow the grid's
    // height.
    for (int i = 0; i < 40; ++i)
        caixa(Terminal, Sessao, 100 + i, QStringLiteral("Venda à Vista"), u"10", u"0", u"0", u"0", u"10",
              QTime(11, 0).addSecs(60 * i));
    auto form = abreFormulario();
    // Lets the pending layout and resize events run, as the positions and widths read below depend
    // on them.
    QCoreApplication::processEvents();
    const QTableView &grade = *form->DBGrid1;
    // Rows enough for the vertical scroll bar, and beside it every column,
    // "Total" whole at the right, with no horizontal scroll bar.
    EXPECT_TRUE(grade.verticalScrollBar()->isVisible());
    EXPECT_FALSE(grade.horizontalScrollBar()->isVisible());
    const int total = grade.horizontalHeader()->count() - 1;
    EXPECT_EQ(grade.model()->headerData(total, Qt::Horizontal).toString(), QStringLiteral("Total"));
    // The left edge of the last column plus its width is its right edge. The viewport does not
    // include the vertical scroll bar, so this shows that the bar covers no part of the column.
    EXPECT_LE(grade.columnViewportPosition(total) + grade.columnWidth(total), grade.viewport()->width());
    // Keeps the column from passing the check above merely by being squeezed.
    EXPECT_GE(grade.columnWidth(total), 80);
    // And the window fits a 1280-pixel screen.
    EXPECT_LE(form->frameGeometry().width(), 1280);
}

} // namespace
