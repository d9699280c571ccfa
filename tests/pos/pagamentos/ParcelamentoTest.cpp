// How a credit sale is paid over time: the regular plan (TFormaPagamento)
// and the custom plan (TPagPersonalizado), opened by F12 of the sale screen.

#include "pos/pagamentos/Parcelamento.h"
#include "pos/pagamentos/TFormaPagamento.h"
#include "pos/pagamentos/TPagPersonalizado.h"
#include "tests/common/janelas/Visibilidade.h"
#include "tests/pos/pagamentos/VendaComClientes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace dolvero;
using namespace dolvero::pos;
using Q = QuadroVenda;

namespace {


// Drives the sale screen by key presses through credit sales and checks which payment plans it
// accepts, refuses or drops. The fixture starts a 300,00 sale, then presses F12 with a handler in
// place that works the payment forms while the key press is still running. Tests therefore act and
// take notes inside callbacks, keep the notes in locals, and compare them after the forms have
// closed. A plan's outcome is read from the screen, from the sale's blackboard and from the
// AUXPARCELAMENTO rows of the terminal. vendaAPrazo must come before concluiItens, which needs a
// sale with items.
class PlanoDaVenda : public test::VendaComClientes
{
protected:
    // The default search of vendaAPrazo, MARIA, is the beginning of this customer's name.
    PlanoDaVenda() { cliente(12, QStringLiteral("MARIA DA SILVA")); }

    // A credit sale of the customer found by `busca`: 30 x 789100, 300,00.
    void vendaAPrazo(const QString &busca = QStringLiteral("MARIA"), const QString &itens = QStringLiteral("30*789100"))
    {
        // The amount comes from the typed items: 30 units make 300,00, the purchase value that the
        // entries and instalments in these tests are measured against.
        abreTela();
        iniciaVenda();
        // Set before F4, because the customer form is answered while the key press runs. The
        // lambda holds `busca` by reference, so it is taken away again before this helper returns.
        outroFormulario = [&](QDialog &form) { escolhe(*qobject_cast<TSelClientes *>(&form), busca); };
        tecla(Qt::Key_F4);
        outroFormulario = nullptr;
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // with a sale that has no items.
        ASSERT_EQ(pdv->Label8->text(), TPDV::VendaAPrazo);
        digita(itens);
    }

    // F12: the instalments form and, when it opens it, the custom plan.
    void concluiItens(const std::function<void(TFormaPagamento &)> &forma,
                      const std::function<void(TPagPersonalizado &)> &personalizado = {})
    {
        // One handler serves both forms. The custom plan is opened from inside `forma`, so this
        // lambda is entered again while its first call is still running. A custom form that opens
        // when `personalizado` is empty falls to the last branch and fails the test, so a test
        // that passes only `forma` also proves that no custom plan came up.
        outroFormulario = [&](QDialog &form) {
            if (auto *f = qobject_cast<TFormaPagamento *>(&form))
                forma(*f);
            else if (auto *p = qobject_cast<TPagPersonalizado *>(&form); p && personalizado)
                personalizado(*p);
            else
                ADD_FAILURE() << "unexpected form " << form.metaObject()->className();
        };
        tecla(Qt::Key_F12);
        // The handler refers to the arguments of this call and must not outlive it.
        outroFormulario = nullptr;
    }

    static void numeroDeParcelas(TFormaPagamento &f, int n)
    {
        // Selecting the old number makes the typed digits replace it: 3 typed over 2 gives 3, not
        // 23.
        f.SpinEdit1->setFocus();
        f.SpinEdit1->selectAll();
        QTest::keyClicks(f.SpinEdit1, QString::number(n));
    }

    // An amount typed into a currency edit, then ENTER to leave it.
    static void valor(CurrencyEdit &edit, const QString &texto)
    {
        // Return is part of the helper because the form judges the amount when the field is left.
        // Any refusal has already been recorded when this returns, and the field may hold another
        // value than the one typed.
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, texto);
        QTest::keyClick(&edit, Qt::Key_Return);
    }

    // One instalment of the custom plan: its due date and amount, then
    // "Adicionar Parcela".
    static void adiciona(TPagPersonalizado &p, const QDate &vencimento, const QString &quanto)
    {
        // The cursor goes to the start without selecting, and the date is typed as eight digits
        // without slashes: 5 March 2024 is 05032024. The amount follows, since its Return must
        // come before the button is clicked.
        p.EdtVencimento->setFocus();
        p.EdtVencimento->home(false);
        QTest::keyClicks(p.EdtVencimento, vencimento.toString(QStringLiteral("ddMMyyyy")));
        valor(*p.EdtValorParcela, quanto);
        p.BtnAdicionar->click();
    }

    // The day is taken from the database server, so steps such as "yesterday" and "today" do not
    // hang on the clock of the machine running the test. RDB$DATABASE holds exactly one row, so
    // front() has something to return.
    QDate hojeNoServidor()
    {
        return *db.query(QStringLiteral("SELECT CURRENT_DATE AS HOJE FROM RDB$DATABASE")).front().date(QStringLiteral("HOJE"));
    }

    // The terminal's custom plan: "date value".
    QStringList plano(int caixa = Caixa)
    {
        // Sorted by due date, so the result does not depend on the order in which rows were added.
        // A row of 10 due on 1 June 2024 reads "01/06/2024 10,00"; a terminal without a plan gives
        // an empty list.
        QStringList linhas;
        for (const fb::Row &l : db.query(QStringLiteral("SELECT VENCIMENTO, VALOR FROM AUXPARCELAMENTO WHERE CAIXA = ? "
                                                        "ORDER BY VENCIMENTO"),
                                         {std::int64_t(caixa)}))
            linhas << l.date(QStringLiteral("VENCIMENTO"))->toString(FormatoData) + u' ' + l.money(QStringLiteral("VALOR"))->format(2);
        return linhas;
    }
};

// Checks the rule at its edges, one cent apart, without opening a screen. For a purchase of 300,
// both 0 and 299,99 pass with an empty text, 300 is already too much, and -0,01 gets a message of
// its own.
TEST(RecusaDaEntrada, AnEntryIsBelowThePurchaseAndNotNegative)
{
    const Money compra = Money::parse(u"300").value();
    const struct
    {
        const char16_t *entrada;
        QString recusa;
    } casos[] = {
        {u"0", {}},
        {u"299,99", {}},
        {u"300", QStringLiteral("O valor da entrada não pode ser maior ou igual ao valor da venda !!!")},
        {u"300,01", QStringLiteral("O valor da entrada não pode ser maior ou igual ao valor da venda !!!")},
        {u"-0,01", QStringLiteral("O valor da entrada não pode ser negativo!!!")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(parcelamento::recusaDaEntrada(Money::parse(c.entrada).value(), compra), c.recusa)
            << QString::fromUtf16(c.entrada).toStdString();
}

// Each case goes through two instalments first, typing an entry of 50,00 if the field is enabled
// there. Moving on to one instalment must then disable the field and wipe the 50,00, while moving
// on to three must keep it.
TEST_F(PlanoDaVenda, OneInstalmentHasNoEntryNorDoesAnAgreementCustomer)
{
    struct Caso
    {
        const char *nome;
        QString busca;
        int parcelas;
        bool entrada; // the entry may be typed
    } const casos[] = {
        {"one instalment", QStringLiteral("MARIA"), 1, false},
        {"three instalments", QStringLiteral("MARIA"), 3, true},
        {"an agreement customer", QStringLiteral("ANA LIMA"), 3, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Called by hand so that each case starts afresh. It also runs before the first case, and
        // the framework calls it once more at the end, so the fixture's TearDown has to bear
        // repeated calls.
        TearDown();
        vendaAPrazo(c.busca);
        // Starts as true so that the cases expecting a disabled entry fail if the form never
        // opens. The other case is covered by `depois`, which would stay at zero instead of 50,00.
        bool habilitada = true;
        Money depois;
        concluiItens([&](TFormaPagamento &f) {
            numeroDeParcelas(f, 2);
            if (f.hhfCurrencyEdit1->isEnabled())
                valor(*f.hhfCurrencyEdit1, QStringLiteral("50,00"));
            numeroDeParcelas(f, c.parcelas);
            habilitada = f.hhfCurrencyEdit1->isEnabled();
            depois = f.hhfCurrencyEdit1->value();
            QTest::keyClick(f.SpinEdit1, Qt::Key_Escape);
        });
        EXPECT_EQ(habilitada, c.entrada);
        EXPECT_EQ(depois, c.entrada ? reais(u"50") : Money());
        // Without a plan the sale is cancelled.
        EXPECT_TRUE(pdv->Panel13->isVisible());
        EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 0);
    }
}

// "Forma de Pagamento" over the sale screen that opens it: the entry and the
// instalments show their values whole (the screen's own large amount is its
// own, not the form's).
TEST_F(PlanoDaVenda, TheInstalmentsFormShowsItsFieldsWholeOverTheSaleScreen)
{
    vendaAPrazo();
    // Both flags start as false, so a form that never opens fails the test.
    bool entradaCabe = false;
    bool parcelasCabem = false;
    concluiItens([&](TFormaPagamento &f) {
        // Twelve gives the spin box two digits to show, and 250,00 stays below the 300,00
        // purchase, so the entry is not refused.
        numeroDeParcelas(f, 12);
        valor(*f.hhfCurrencyEdit1, QStringLiteral("250,00"));
        ASSERT_EQ(f.hhfCurrencyEdit1->displayText(), QStringLiteral("R$ 250,00"));
        entradaCabe = test::textoCabe(*f.hhfCurrencyEdit1);
        // A QSpinBox shows its number in an inner QLineEdit, so that is the widget to measure.
        parcelasCabem = test::textoCabe(*f.SpinEdit1->findChild<QLineEdit *>());
        QTest::keyClick(f.SpinEdit1, Qt::Key_Escape);
    });
    EXPECT_TRUE(entradaCabe);
    EXPECT_TRUE(parcelasCabem);
    // The screen's amount keeps its large type.
    pdv->hhfCurrencyEdit1->ensurePolished();
    // The font is read after ensurePolished, when Qt has applied the widget's final style.
    EXPECT_EQ(pdv->hhfCurrencyEdit1->font().pointSize(), 30);
}

TEST_F(PlanoDaVenda, ARegularPlanGoesToTheScreenAndTheBlackboardAndClearsTheTerminalsCustomRows)
{
    // A row of another terminal, which must survive: clearing the plan may touch only the terminal
    // that makes the sale.
    db.execute(QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (?, ?, 10)"),
               {std::int64_t(OutroCaixa), QDate(2024, 6, 1)});
    vendaAPrazo();
    // Inserted after the sale has begun, so that its absence later can only be due to concluding
    // the items, not to opening the screen or choosing the customer.
    db.execute(QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (?, ?, 10)"),
               {std::int64_t(Caixa), QDate(2024, 6, 1)});
    QStringList mensagensNaEntrada;
    QWidget *focoDepois = nullptr;
    concluiItens([&](TFormaPagamento &f) {
        EXPECT_EQ(f.focusWidget(), f.SpinEdit1);
        numeroDeParcelas(f, 3);
        // An entry equal to the purchase is the smallest amount refused as too high.
        valor(*f.hhfCurrencyEdit1, QStringLiteral("300,00"));
        // Copied before the second entry is typed, so the list shows what the refused amount alone
        // caused.
        mensagensNaEntrada = textos();
        focoDepois = f.focusWidget();
        EXPECT_EQ(f.hhfCurrencyEdit1->value(), Money()); // back to what was handed over
        valor(*f.hhfCurrencyEdit1, QStringLiteral("100,00"));
        f.BitBtn1->click();
    });
    EXPECT_EQ(mensagensNaEntrada,
              QStringList{QStringLiteral("O valor da entrada não pode ser maior ou igual ao valor da venda !!!")});
    EXPECT_NE(focoDepois, nullptr);
    EXPECT_EQ(pdv->ParcelasVenda, 3);
    EXPECT_EQ(pdv->ValorEntrada, reais(u"100"));
    const Q q = quadroDaVenda();
    EXPECT_EQ(q.le(Q::NumeroParcelas, 0), 3);
    EXPECT_EQ(q.le(Q::Entrada, Money()), reais(u"100"));
    EXPECT_TRUE(plano().isEmpty());
    EXPECT_EQ(plano(OutroCaixa).size(), 1);
    // The entry is to be paid now, on the payment page.
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    // The amount asked for is the entry of 100,00, not the sale's 300,00.
    EXPECT_EQ(pdv->hhfCurrencyEdit1->value(), reais(u"100"));
    EXPECT_EQ(pdv->Label13->text(), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(pdv->Label15->text(), QStringLiteral("Valor a Pagar"));
}

// Builds a plan for 300,00 in ten steps, some of them refused: an entry of 100,00, then rows of
// 100,00, 99,99 and 0,01. `passos` gets one text per step, so its indexes below follow the order
// of the passo calls, and adding a step shifts them.
TEST_F(PlanoDaVenda, ACustomPlanIsTakenOnlyWhenItComesToThePurchaseToTheCent)
{
    vendaAPrazo();
    db.execute(QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (?, ?, 10)"),
               {std::int64_t(Caixa), QDate(2024, 6, 1)}); // an old plan of the terminal
    const QDate hoje = hojeNoServidor();
    QStringList inicio;
    QStringList totais;
    QStringList passos; // the messages of each step
    // -1 means the callback never got past F12, 0 that the instalments form was still open
    // afterwards, 1 that it had closed.
    int personalizadoFim = -1;
    concluiItens(
        [&](TFormaPagamento &f) {
            // The whole custom plan is worked inside this key press, so the next line sees the
            // form as the finished plan left it.
            QTest::keyClick(f.SpinEdit1, Qt::Key_F12);
            personalizadoFim = f.isVisible() ? 0 : 1;
        },
        [&](TPagPersonalizado &p) {
            // Taken before anything is typed: the old row is already gone, the due date is
            // proposed one month ahead, and the full 300,00 is still to be placed.
            inicio << plano().join(u',') << p.EdtVencimento->text() << p.LblValorCompra->text()
                   << p.LblACadastrar->text();
            EXPECT_EQ(p.focusWidget(), p.EdtEntrada);
            // Clearing the recorded messages first ties each text to its own step. An empty text
            // means that the step passed without a message.
            const auto passo = [&](const std::function<void()> &acao) {
                mensagens.asked.clear();
                acao();
                passos << textos().join(u'|');
            };
            passo([&] { valor(*p.EdtEntrada, QStringLiteral("100,00")); });
            totais << p.LblCadastradas->text() + u'/' + p.LblACadastrar->text();
            passo([&] { adiciona(p, hoje.addDays(-1), QStringLiteral("100,00")); });
            passo([&] { adiciona(p, hoje, QStringLiteral("0,00")); });
            // One cent more than the 200,00 left after the entry.
            passo([&] { adiciona(p, hoje, QStringLiteral("200,01")); });
            passo([&] { adiciona(p, hoje, QStringLiteral("100,00")); });
            EXPECT_FALSE(p.EdtEntrada->isEnabled()); // the entry is fixed by the first row
            EXPECT_EQ(p.EdtVencimento->text(), hoje.addMonths(1).toString(FormatoData));
            // The 50,00 would fit in the 100,00 still open, so only the repeated date can be the
            // reason for the refusal.
            passo([&] { adiciona(p, hoje, QStringLiteral("50,00")); }); // the same date again
            // Brings entry and rows to 299,99. The F12 that follows must be refused for the
            // missing cent, and the row of 0,01 after it makes the second F12 succeed.
            passo([&] { adiciona(p, hoje.addMonths(1), QStringLiteral("99,99")); });
            totais << p.LblCadastradas->text() + u'/' + p.LblACadastrar->text();
            passo([&] { QTest::keyClick(p.EdtValorParcela, Qt::Key_F12); });
            passo([&] { adiciona(p, hoje.addMonths(2), QStringLiteral("0,01")); });
            passo([&] { QTest::keyClick(p.EdtValorParcela, Qt::Key_F12); });
        });

    const QString f = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(inicio, (QStringList{QString(), hoje.addMonths(1).toString(f), QStringLiteral("R$ 300,00"),
                                   QStringLiteral("R$ 300,00")}));
    EXPECT_EQ(totais, (QStringList{QStringLiteral("R$ 100,00/R$ 200,00"), QStringLiteral("R$ 299,99/R$ 0,01")}));
    // Stops the test here if a step is missing, since the lines below index up to 9.
    ASSERT_EQ(passos.size(), 10);
    EXPECT_EQ(passos[0], QString());
    EXPECT_EQ(passos[1], QStringLiteral("O vencimento do parcelamento não pode ser anterior a data atual!!!"));
    EXPECT_EQ(passos[2], QStringLiteral("O Valor da parcela não pode ser menor ou igual a zero!!!"));
    EXPECT_EQ(passos[3], QStringLiteral("O valor da parcela não pode ser maior que o valor de parcelas a cadastrar!!!"));
    EXPECT_EQ(passos[4], QString());
    EXPECT_FALSE(passos[5].isEmpty()); // the table's key refuses the date
    EXPECT_EQ(passos[6], QString());   // and nothing was left pending
    EXPECT_EQ(passos[7], QStringLiteral("O valor total das parcelas cadastradas deve ser igual ao valor da compra!!!"));
    EXPECT_EQ(passos[8], QString());
    EXPECT_EQ(passos[9], QString());
    EXPECT_EQ(personalizadoFim, 1); // the instalments form closed with it

    EXPECT_EQ(plano(), (QStringList{hoje.toString(f) + QStringLiteral(" 100,00"),
                                    hoje.addMonths(1).toString(f) + QStringLiteral(" 99,99"),
                                    hoje.addMonths(2).toString(f) + QStringLiteral(" 0,01")}));
    EXPECT_EQ(pdv->ParcelasVenda, 4); // three rows and the entry
    EXPECT_EQ(pdv->ValorEntrada, reais(u"100"));
    const Q q = quadroDaVenda();
    EXPECT_EQ(q.le(Q::NumeroParcelas, 0), 4);
    EXPECT_EQ(q.le(Q::Entrada, Money()), reais(u"100"));
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    EXPECT_EQ(pdv->hhfCurrencyEdit1->value(), reais(u"100"));
}

// Leaves the custom plan with ESC after adding two rows and deleting one. No entry is typed, so
// the rows of 150,00 and 50,00 both fit in the 300,00.
TEST_F(PlanoDaVenda, LeavingTheCustomPlanLeavesNoRowAndItsEmptyCasesAreSaid)
{
    vendaAPrazo();
    const QDate hoje = hojeNoServidor();
    QStringList passos;
    bool entradaDepois = true;
    concluiItens(
        [&](TFormaPagamento &f) {
            QTest::keyClick(f.SpinEdit1, Qt::Key_F12);
            // Although this callback stands first, the line runs after the custom form has closed,
            // so its text is the last in `passos`. It shows that ESC removed the row that was
            // still stored.
            passos << QStringLiteral("rows after ESC: %1").arg(plano().size());
            EXPECT_TRUE(f.isVisible());
            // The instalments form is still open after the custom plan is left, so it needs an ESC
            // of its own. With no plan from either form, the sale is cancelled.
            QTest::keyClick(f.SpinEdit1, Qt::Key_Escape);
        },
        [&](TPagPersonalizado &p) {
            const auto passo = [&](const std::function<void()> &acao) {
                mensagens.asked.clear();
                acao();
                passos << textos().join(u'|');
            };
            // F12 with no rows at all gets its own message, not the one about a total that differs
            // from the purchase.
            passo([&] { QTest::keyClick(p.EdtEntrada, Qt::Key_F12); });
            passo([&] { p.BtnExcluir->click(); });
            passo([&] { adiciona(p, hoje.addDays(10), QStringLiteral("150,00")); });
            passo([&] { adiciona(p, hoje.addDays(40), QStringLiteral("50,00")); });
            passo([&] { p.BtnExcluir->click(); }); // the grid's row, confirmed
            passos << QStringLiteral("rows: %1").arg(plano().size());
            // Read while one row remains, because the entry is fixed as long as the plan has rows,
            // not only at the moment one is added.
            entradaDepois = p.EdtEntrada->isEnabled();
            QTest::keyClick(p.EdtValorParcela, Qt::Key_Escape);
        });
    EXPECT_EQ(passos, (QStringList{QStringLiteral("Não há parcelas cadastradas!!!"),
                                   QStringLiteral("Não há parcelas para excluir!!!"), QString(), QString(),
                                   QStringLiteral("Confirma a exclusão?"), QStringLiteral("rows: 1"),
                                   QStringLiteral("rows after ESC: 0")}));
    EXPECT_FALSE(entradaDepois); // a row is left: the entry stays fixed
    // Neither plan: the sale is cancelled.
    EXPECT_TRUE(pdv->Panel13->isVisible());
    EXPECT_TRUE(plano().isEmpty());
}

} // namespace
