/*
 * Opens the till closing form on sessions recorded in a test database and checks the money it
 * shows. Each test first writes its rows through the fixture or the database's own procedures,
 * then opens the form, because the form reads its figures on opening, on a change of period or on
 * a click of its refresh button. The same amounts are followed through totais(), the labels and
 * the cash book grid. Expected sums rest on one worked case: float 100, supply 10, cash sale 30,
 * card sale 25, withdrawal 40.
 */
#include "common/consulta/Consulta.h"
#include "tests/common/fechamento/FechamentoDeTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace dolvero;

namespace {

using Fechamento = test::FechamentoDeTeste;

// One expected label text. The table of these can be written before any form is involved, since it
// names a member of the form class and not a widget.
struct Rotulo
{
    const char *nome;
    // A pointer to a data member: it yields a QLabel only once combined with a particular
    // TFechaCaixa.
    QLabel *TFechaCaixa::*rotulo;
    QString texto;
};

// Compares the labels one by one with EXPECT, so a wrong sum does not hide the state of the labels
// after it.
void confere(const TFechaCaixa &form, const std::vector<Rotulo> &esperados)
{
    for (const Rotulo &r : esperados) {
        // Every row fails at the same source line, so the trace is what tells which label was
        // wrong.
        SCOPED_TRACE(r.nome);
        // The parentheses are required, because -> binds tighter than .* does.
        EXPECT_EQ((form.*r.rotulo)->text(), r.texto);
    }
}

// The decoy rows use amounts that would show up in the sums if the form filtered by only one half
// of the key, terminal or session number.
TEST_F(Fechamento, WorkedCaseGivesTheCashPositionOfTheSession)
{
    casoResolvido();
    // Another terminal's session with the same number, and another session of
    // the same terminal: none of their rows count.
    sessao(8, Sessao, dia(10, 7), dia(10, 12), u"60", Ana);
    // Counted by mistake, this item would raise the cash-and-card sales from 55,00 to 62,00.
    item(8, Sessao, {.venda = 3, .produto = QStringLiteral("AGUA"), .total = u"7"});
    // The amounts are cash, cheque, card, change and total, in the order of the grid's columns: 10
    // handed over less 3 change leaves 7, which would turn the cash of 30,00 into 37,00.
    caixa(8, Sessao, 3, QStringLiteral("Venda à Vista"), u"10", u"0", u"0", u"3", u"7", QTime(9, 30));
    // Matching by session number alone would make the withdrawals 45,00.
    movimento(QStringLiteral("RETIRADAS"), 8, Sessao, QStringLiteral("SANGRIA"), u"5");
    sessao(Terminal, Sessao + 1, dia(9, 8), dia(9, 18), u"80", Bruno);
    // Matching by terminal alone would make the supply 43,00 instead of 10,00.
    movimento(QStringLiteral("REFORCO"), Terminal, Sessao + 1, QStringLiteral("REFORÇO"), u"33");

    auto form = abreFormulario();
    // Stops the test here on failure, since the sums below only make sense for the one expected
    // session.
    ASSERT_EQ(form->CBSessao->count(), 1); // 10/05 only, and only BRUNO's
    const TotaisCaixa &t = form->totais();
    EXPECT_EQ(t.troco, reais(u"100"));
    EXPECT_EQ(t.reforco, reais(u"10"));
    EXPECT_EQ(t.dinheiro, reais(u"30")); // 50,00 handed over, 20,00 given back
    EXPECT_EQ(t.cheque, Money());
    EXPECT_EQ(t.cartao, reais(u"25"));
    EXPECT_EQ(t.retiradas, reais(u"40"));
    // Float, supply, cash and cheques: 100 + 10 + 30 + 0. The card sale is not part of it.
    EXPECT_EQ(t.totalBruto(), reais(u"140"));
    // The gross total less the withdrawals: 140 - 40.
    EXPECT_EQ(t.valorEmCaixa(), reais(u"100"));
    // The card sales come back in only here: 100 + 25.
    EXPECT_EQ(t.totalRealizado(), reais(u"125"));
    // The labels repeat the totals above as text with a decimal comma, and add the sales figures:
    // cash and card sales both count as "vista", 30 + 25 = 55.
    confere(*form, {{"troco", &TFechaCaixa::LblTroco, QStringLiteral("100,00")},
                    {"reforco", &TFechaCaixa::LblReforco, QStringLiteral("10,00")},
                    {"dinheiro", &TFechaCaixa::LblDinheiro, QStringLiteral("30,00")},
                    {"cheque", &TFechaCaixa::LblCheque, QStringLiteral("0,00")},
                    {"bruto", &TFechaCaixa::LblTotalBruto, QStringLiteral("140,00")},
                    {"retiradas", &TFechaCaixa::LblRetiradas, QStringLiteral("40,00")},
                    {"em caixa", &TFechaCaixa::LblValorEmCaixa, QStringLiteral("100,00")},
                    {"cartao", &TFechaCaixa::LblCartao, QStringLiteral("25,00")},
                    {"realizado", &TFechaCaixa::LblTotalRealizado, QStringLiteral("125,00")},
                    {"vista", &TFechaCaixa::LblVendasVista, QStringLiteral("55,00")},
                    {"prazo", &TFechaCaixa::LblVendasPrazo, QStringLiteral("0,00")},
                    {"total vendas", &TFechaCaixa::LblTotalVendas, QStringLiteral("55,00")},
                    {"recebimentos", &TFechaCaixa::LblRecebimentos, QStringLiteral("0,00")},
                    {"cancelamentos", &TFechaCaixa::LblCancelamentos, QStringLiteral("0,00")}});

    // The cash book of the session in the grid.
    QAbstractItemModel &grade = *form->DBGrid1->model();
    // The titles are checked before the cells because they fix the column order in which the first
    // row is then read.
    QStringList titulos;
    for (int c = 0; c < grade.columnCount(); ++c)
        titulos << grade.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Descrição"),
                                    QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartão"),
                                    QStringLiteral("Troco"), QStringLiteral("Total")}));
    // An ASSERT, so that row 0 is known to exist before its cells are read.
    ASSERT_EQ(grade.rowCount(), 2);
    QStringList primeira;
    for (int c = 0; c < grade.columnCount(); ++c)
        primeira << grade.data(grade.index(0, c)).toString();
    // The row keeps the 50,00 handed over and the 20,00 change apart; its total is the net 30,00.
    EXPECT_EQ(primeira, (QStringList{QStringLiteral("10/05/2024"), QStringLiteral("09:00:00"),
                                     QStringLiteral("Venda à Vista"), QStringLiteral("50,00"), QStringLiteral("0,00"),
                                     QStringLiteral("0,00"), QStringLiteral("20,00"), QStringLiteral("30,00")}));
}

// Reaches the same figures as the previous worked case without the fixture's direct inserts, so
// what the procedures store and what the form reads have to agree.
TEST_F(Fechamento, TheTillAndSaleProceduresGiveTheWorkedCashPosition)
{
    // The worked case written as the checkout writes it: the float, supply and
    // withdrawal through the till procedure, the sales through the sale one.
    sessao(Terminal, Sessao, dia(10, 8), std::nullopt, u"100", Bruno);
    // The kind decides what is recorded: 2 is the opening float, 1 a supply and 0 a withdrawal.
    // The amount is passed as positive for all three, a withdrawal included.
    const auto movimentoDeCaixa = [this](int tipo, const QString &descricao, const char16_t *valor) {
        db.execute(QStringLiteral("EXECUTE PROCEDURE PROC_REFORCO_RETIRADA(?, '2024-05-10', '2024-05-10', ?, ?, "
                                  "'NAOFISCAL', 0, 0, ?, ?)"),
                   {std::int64_t(tipo), descricao, fb::toValue(reais(valor)), std::int64_t(Terminal),
                    std::int64_t(Sessao)});
    };
    // A sale takes two steps in this order: the item is placed in AUXVENDAS under the terminal,
    // then the procedure turns it into sale number "numero". The item row carries no sale number,
    // so the terminal is what links the two.
    const auto venda = [this](int numero, const QString &produto, const char16_t *total, const char16_t *dinheiro) {
        db.execute(QStringLiteral("INSERT INTO AUXVENDAS (CAIXA, ITEM, CODIGOPRODUTO, PRODUTO, UNIDADE, QUANTIDADE, "
                                  "VALORUNITARIO, SUBTOTAL, DESCONTO, VALORTOTAL) VALUES (?, 1, 'P1', ?, 'UN', 1, ?, ?, 0, ?)"),
                   {std::int64_t(Terminal), produto, fb::toValue(reais(total)), fb::toValue(reais(total)),
                    fb::toValue(reais(total))});
        // The cash handed over is passed apart from the item's total. With 50 against an item of
        // 30, the change is 20 and the cash kept is 30.
        db.execute(QStringLiteral("EXECUTE PROCEDURE PROC_EXECVENDAVISTA(?, 0, '1899-12-30', ?, 0, '', '', ?, ?, 'N', 0, "
                                  "0, 'NAOFISCAL', 0, ?, '', '', '', '', '', 0, 0, '')"),
                   {std::int64_t(numero), std::int64_t(Terminal), std::int64_t(Bruno), fb::toValue(reais(dinheiro)),
                    std::int64_t(Sessao)});
    };
    // The session was already opened with 100, yet the float label must read 100,00 and not
    // 200,00.
    movimentoDeCaixa(2, QStringLiteral("Troco Inicial"), u"100");
    movimentoDeCaixa(1, QStringLiteral("REFORÇO DE TROCO"), u"10");
    venda(1, QStringLiteral("DIPIRONA 500 MG"), u"30", u"50");
    // The card payment has to be waiting under the terminal before the sale is executed. It covers
    // the whole 25, so the sale that follows passes no cash.
    db.execute(QStringLiteral("INSERT INTO AUXCARTAO (CAIXA, BANDEIRA, NSU, VALORTOTAL) VALUES (?, 'VISA', '000123', 25)"),
               {std::int64_t(Terminal)});
    // Expected sales of 55,00 also show that the first sale's item is not taken again, which would
    // give 30 + 55 = 85,00.
    venda(2, QStringLiteral("PROTETOR SOLAR"), u"25", u"0");
    movimentoDeCaixa(0, QStringLiteral("SANGRIA"), u"40");

    auto form = abreFormulario();
    ASSERT_EQ(form->CBSessao->count(), 1);
    confere(*form, {{"troco", &TFechaCaixa::LblTroco, QStringLiteral("100,00")},
                    {"reforco", &TFechaCaixa::LblReforco, QStringLiteral("10,00")},
                    {"dinheiro", &TFechaCaixa::LblDinheiro, QStringLiteral("30,00")},
                    {"bruto", &TFechaCaixa::LblTotalBruto, QStringLiteral("140,00")},
                    {"retiradas", &TFechaCaixa::LblRetiradas, QStringLiteral("40,00")},
                    {"em caixa", &TFechaCaixa::LblValorEmCaixa, QStringLiteral("100,00")},
                    {"cartao", &TFechaCaixa::LblCartao, QStringLiteral("25,00")},
                    {"realizado", &TFechaCaixa::LblTotalRealizado, QStringLiteral("125,00")},
                    {"vista", &TFechaCaixa::LblVendasVista, QStringLiteral("55,00")}});
    // The float opens the cash book without counting in its cash.
    QAbstractItemModel &grade = *form->DBGrid1->model();
    // Five movements were recorded but three rows are expected: the float and the two sales. The
    // supply and the withdrawal appear in the labels only.
    ASSERT_EQ(grade.rowCount(), 3);
    EXPECT_EQ(grade.data(grade.index(0, 2)).toString(), QStringLiteral("Troco Inicial"));
}

// The amounts are chosen so that a row put under the wrong kind changes a label: sales for cash or
// on credit, each also as farmaciaPopular, receipts of kinds R, C and E, and cancelled rows of
// several sorts.
TEST_F(Fechamento, SalesAndReceiptsCountByKindAndCancelledOnesOnlyAsCancellations)
{
    // Set before the form opens; the test then expects the LblFarmPopular label to be present.
    db.execute(QStringLiteral("UPDATE PADRAO SET MODULO = 'BREVATINA'"));
    sessao(Terminal, Sessao, dia(10, 8), dia(10, 18), u"0", Bruno);
    // A row given this date counts as cancelled; rows without one stay valid.
    const QDate cancelada(2024, 5, 10);
    item(Terminal, Sessao, {.venda = 1, .produto = QStringLiteral("A"), .total = u"30"});
    // A second item of sale 1, so the sale has to be summed over its items: 30 + 2,50 = 32,50.
    item(Terminal, Sessao, {.venda = 1, .produto = QStringLiteral("B"), .total = u"2,5"});
    item(Terminal, Sessao, {.venda = 2, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("C"),
                            .total = u"40", .cliente = 31});
    item(Terminal, Sessao, {.venda = 3, .produto = QStringLiteral("FP"), .total = u"12", .farmaciaPopular = true});
    item(Terminal, Sessao, {.venda = 4, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("FP2"),
                            .total = u"8", .cliente = 31, .farmaciaPopular = true});
    item(Terminal, Sessao, {.venda = 5, .produto = QStringLiteral("D"), .total = u"18", .cancelamento = cancelada});
    // Cancelled, on credit and farmaciaPopular at once: it must reach the cancellations alone.
    // Counted elsewhere it would make "prazo" 49,00 or "farmacia popular" 29,00.
    item(Terminal, Sessao, {.venda = 6, .natureza = QStringLiteral("Prazo"), .produto = QStringLiteral("E"),
                            .total = u"9", .cliente = 32, .farmaciaPopular = true, .cancelamento = cancelada});
    recebimento(Terminal, Sessao, 31, "R", u"15");
    recebimento(Terminal, Sessao, 32, "C", u"12,5");
    recebimento(Terminal, Sessao, 31, "E", u"5");
    recebimento(Terminal, Sessao, 31, "R", u"7", cancelada);
    recebimento(Terminal, Sessao, 32, "E", u"1", cancelada);

    auto form = abreFormulario();
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false merely
    // because the window is not shown.
    EXPECT_FALSE(form->LblFarmPopular->isHidden());
    // Valid farmaciaPopular sales leave "vista" and "prazo" and form their own sum, 12 + 8 = 20,
    // so the total is 32,50 + 40 + 20 = 92,50. Receipts R and C give 15 + 12,50 and E stands
    // alone. Cancellations add sales and receipts: 18 + 9 + 7 + 1 = 35.
    confere(*form, {{"vista", &TFechaCaixa::LblVendasVista, QStringLiteral("32,50")},
                    {"prazo", &TFechaCaixa::LblVendasPrazo, QStringLiteral("40,00")},
                    {"farmacia popular", &TFechaCaixa::LblFarmPopular, QStringLiteral("20,00")},
                    {"total vendas", &TFechaCaixa::LblTotalVendas, QStringLiteral("92,50")},
                    {"recebimentos R e C", &TFechaCaixa::LblRecebimentos, QStringLiteral("27,50")},
                    {"entradas", &TFechaCaixa::LblEntradas, QStringLiteral("5,00")},
                    {"canceladas: vendas e recebimentos", &TFechaCaixa::LblCancelamentos, QStringLiteral("35,00")}});
}

// Looks for the numbers in the SQL text itself, then for the same numbers among the bound
// parameters.
TEST_F(Fechamento, TheSessionGoesToEveryStatementAsParameters)
{
    // Numbers that cannot be told from other text of the statements.
    const int terminal = 4321;
    const int id = 98765;
    casoResolvido(terminal, id);
    casoResolvido(terminal, id + 1); // the same rows in a neighbouring session
    // Moves the neighbour to day 3 so that the form lists one session. Its rows remain, and would
    // double the total to 250,00 if the session number were ignored.
    db.execute(QStringLiteral("UPDATE SESSAOCAIXA SET ABERTURA = ?, FECHAMENTO = ? WHERE IDSESSAO = ?"),
               {dia(3, 8), dia(3, 18), std::int64_t(id + 1)});

    auto form = abreFormulario();
    ASSERT_EQ(form->CBSessao->count(), 1);
    EXPECT_EQ(form->totais().totalRealizado(), reais(u"125"));
    EXPECT_EQ(form->totais().vendasVista, reais(u"55"));
    // The detail queries must be open before their counts and parameters are examined.
    form->AbreDetalhes();
    EXPECT_EQ(form->QResumoVista.quantidade(), 2);
    EXPECT_EQ(form->QResumoCartao.quantidade(), 1);
    // Finds the queries through Qt's parent-child tree, so a query later added as a child of the
    // form is checked as well.
    for (Consulta *consulta : form->findChildren<Consulta *>()) {
        SCOPED_TRACE(consulta->nome().toStdString());
        EXPECT_FALSE(consulta->sql().contains(QString::number(terminal)));
        EXPECT_FALSE(consulta->sql().contains(QString::number(id)));
        // TBSessao is exempt from the parameter check only; its text has already been searched for
        // both numbers.
        if (consulta == &form->TBSessao)
            continue;
        EXPECT_EQ(fb::toInteger(consulta->valorParametro(QStringLiteral("TERMINAL"))), terminal);
        EXPECT_EQ(fb::toInteger(consulta->valorParametro(QStringLiteral("IDSESSAO"))), id);
    }
}

// Goes from a period with a session to an empty one and back, because leftovers of the first state
// would otherwise pass unnoticed.
TEST_F(Fechamento, WithoutSessionsEverythingIsZeroAndTheSessionButtonsAreDisabled)
{
    casoResolvido();
    auto form = abreFormulario();
    const std::vector<QPushButton *> botoes{form->BtnAtualizarValores, form->BtnAnalitico, form->BtnSintetico};
    for (QPushButton *b : botoes)
        EXPECT_TRUE(b->isEnabled());

    // April holds no session, so the list, the grid and the labels must all be emptied, not left
    // with the May figures.
    periodo(*form, QStringLiteral("01/04/2024"), QStringLiteral("30/04/2024"));
    EXPECT_EQ(form->CBSessao->count(), 0);
    for (QPushButton *b : botoes) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_FALSE(b->isEnabled());
    }
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 0);
    for (QLabel *rotulo : {form->LblTroco, form->LblDinheiro, form->LblTotalBruto, form->LblValorEmCaixa,
                           form->LblTotalRealizado, form->LblVendasVista, form->LblCancelamentos})
        EXPECT_EQ(rotulo->text(), QStringLiteral("0,00"));

    // Returning to the day of the session must enable the buttons again and restore the sums
    // without opening a new form.
    periodo(*form, QStringLiteral("10/05/2024"), QStringLiteral("10/05/2024"));
    for (QPushButton *b : botoes)
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(form->LblTotalRealizado->text(), QStringLiteral("125,00"));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(Fechamento, AtualizarValoresReadsWhatWasRecordedSince)
{
    casoResolvido();
    auto form = abreFormulario();
    EXPECT_EQ(form->LblRetiradas->text(), QStringLiteral("40,00"));
    // Recorded while the form is open: the withdrawals go from 40 to 60.
    movimento(QStringLiteral("RETIRADAS"), Terminal, Sessao, QStringLiteral("SANGRIA"), u"20");
    // A sale paid wholly by cheque, 12 with no change, which moves the cheque label and leaves the
    // cash at 30.
    caixa(Terminal, Sessao, 9, QStringLiteral("Venda à Vista"), u"0", u"12", u"0", u"0", u"12", QTime(17, 0));
    form->BtnAtualizarValores->click();
    EXPECT_EQ(form->LblRetiradas->text(), QStringLiteral("60,00"));
    EXPECT_EQ(form->LblCheque->text(), QStringLiteral("12,00"));
    EXPECT_EQ(form->LblValorEmCaixa->text(), QStringLiteral("92,00")); // 100 + 10 + 30 + 12 - 60
    // The two rows of the worked case and the cheque sale; the new withdrawal adds no row.
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 3);
}

} // namespace
