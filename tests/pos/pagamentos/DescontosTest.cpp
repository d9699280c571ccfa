// Discounts and surcharges (TDescontos): the arithmetic, the whole sale (F11),
// one item (F10) and a receipt's base.

#include "common/janelas/DialogHost.h"
#include "pos/pagamentos/TDescontos.h"
#include "tests/pos/pagamentos/VendaComClientes.h"

#include <QPushButton>

using namespace dolvero;
using namespace dolvero::pos;
using Q = QuadroVenda;
using Modo = CalculoDesconto::Modo;
using Tipo = CalculoDesconto::Tipo;

namespace {

// The tables below keep amounts as text, with a comma before the decimals, and turn them into
// Money here. value() takes for granted that the text parses, so a table needs well-formed
// literals.
Money r(const char16_t *texto)
{
    return Money::parse(texto).value();
}

// Each row goes through CalculoDesconto::ajuste, which answers with a refusal text or with an
// adjustment and what is left to pay. The refusals are compared in each row, the amounts just in
// the accepted ones.
TEST(CalculoDoDesconto, TheAdjustmentOfEachKindAndItsRefusals)
{
    // Percentages are worked out to the cent: 10% of 33,33 is 3,333, taken as 3,33, which leaves
    // 30,00; 12,5% of 0,90 is 0,1125, taken as 0,11, which leaves 0,79. A discount has to leave
    // something to pay, so 33,32 of 33,33 passes and 33,33 does not. A surcharge has no such
    // ceiling: 250% of 10,00 adds 25,00.
    const struct
    {
        const char *nome;
        Modo modo;
        Tipo tipo;
        const char16_t *valor;
        const char16_t *base;
        // An empty text means the adjustment is accepted; otherwise it is the message for that
        // mode. The same refusal, a discount of the whole base, has its own wording for a sale, a
        // receipt and an item.
        QString recusa;
        // The sign depends on the mode: a sale's or a receipt's discount is negative and its
        // surcharge positive, while an item's discount is positive. So 5% of a receipt of 80,00
        // gives -4,00, but 15% of an item of 12,35 gives 1,85.
        const char16_t *ajuste;
        const char16_t *aPagar;
    } casos[] = {
        {"10% of 33,33", Modo::Venda, Tipo::DescontoPercentual, u"10", u"33,33", {}, u"-3,33", u"30"},
        {"a discount equal to the total", Modo::Venda, Tipo::DescontoReais, u"33,33", u"33,33",
         CalculoDesconto::MaiorQueVenda, u"0", u"0"},
        {"a cent less", Modo::Venda, Tipo::DescontoReais, u"33,32", u"33,33", {}, u"-33,32", u"0,01"},
        {"100% off", Modo::Venda, Tipo::DescontoPercentual, u"100", u"33,33", CalculoDesconto::PercentualAte100, u"0",
         u"0"},
        {"100% on top", Modo::Venda, Tipo::AcrescimoPercentual, u"100", u"33,33", {}, u"33,33", u"66,66"},
        {"250% on top", Modo::Venda, Tipo::AcrescimoPercentual, u"250", u"10", {}, u"25", u"35"},
        {"a surcharge in reais", Modo::Venda, Tipo::AcrescimoReais, u"5", u"33,33", {}, u"5", u"38,33"},
        {"12,5% off, half a cent", Modo::Venda, Tipo::DescontoPercentual, u"12,5", u"0,9", {}, u"-0,11", u"0,79"},
        {"negative", Modo::Venda, Tipo::AcrescimoReais, u"-1", u"33,33", CalculoDesconto::Negativo, u"0", u"0"},
        {"a receipt's whole debt", Modo::Recebimento, Tipo::DescontoReais, u"80", u"80", CalculoDesconto::MaiorQueDevido,
         u"0", u"0"},
        {"a receipt's 5%", Modo::Recebimento, Tipo::DescontoPercentual, u"5", u"80", {}, u"-4", u"76"},
        {"a receipt's fine", Modo::Recebimento, Tipo::AcrescimoReais, u"2,4", u"80", {}, u"2,4", u"82,4"},
        {"an item's whole value", Modo::Item, Tipo::DescontoReais, u"10", u"10", CalculoDesconto::MaiorQueProduto, u"0",
         u"0"},
        {"an item's 15%", Modo::Item, Tipo::DescontoPercentual, u"15", u"12,35", {}, u"1,85", u"10,5"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const CalculoDesconto::Ajuste a = CalculoDesconto::ajuste(c.modo, c.tipo, r(c.valor), r(c.base));
        EXPECT_EQ(a.recusa, c.recusa);
        // In a refused row the two amounts are just fillers for the table, so nothing is expected
        // of them.
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(a.ajuste, r(c.ajuste));
            EXPECT_EQ(a.aPagar, r(c.aPagar));
        }
    }
}

// The opposite direction: the operator gives what is to be paid and valorFinal works out the kind
// and the positive amount that lead there from the base. 30,00 on 33,33 is a discount of 3,33, and
// 40,00 is a surcharge of 6,67. An item takes no surcharge, so 10,01 on a base of 10,00 is
// refused.
TEST(CalculoDoDesconto, TheFinalValueBecomesADiscountOrASurcharge)
{
    const struct
    {
        const char *nome;
        Modo modo;
        const char16_t *final;
        const char16_t *base;
        // An item's final value equal to this one gives no discount, although it is under the
        // base: 9,00 with a base of 10,00 and a sale value of 9,00 gives 0. Once it goes lower,
        // the discount is measured from the base again: 8,50 gives 1,50, not 0,50.
        const char16_t *deVenda; // item mode: the value at the sale's prices
        QString recusa;
        Tipo tipo;
        const char16_t *valor;
    } casos[] = {
        {"the base itself", Modo::Venda, u"33,33", u"33,33", u"0", {}, Tipo::DescontoReais, u"0"},
        {"below the base", Modo::Venda, u"30", u"33,33", u"0", {}, Tipo::DescontoReais, u"3,33"},
        {"above the base", Modo::Venda, u"40", u"33,33", u"0", {}, Tipo::AcrescimoReais, u"6,67"},
        {"zero", Modo::Venda, u"0", u"33,33", u"0", CalculoDesconto::PagarNaoPositivo, Tipo::DescontoReais, u"0"},
        {"an item above its list value", Modo::Item, u"10,01", u"10", u"10", CalculoDesconto::PagarMaiorQueProduto,
         Tipo::DescontoReais, u"0"},
        {"an item at its sale price", Modo::Item, u"9", u"10", u"9", {}, Tipo::DescontoReais, u"0"},
        {"an item below its sale price", Modo::Item, u"8,5", u"10", u"9", {}, Tipo::DescontoReais, u"1,5"},
        // 0,335 kg at 9,99: list 3,3466 kept as 3,35; at a credit price of
        // 9,00 the value 3,015 is 3,02: each compared to the cent.
        {"a weighed item's list value", Modo::Item, u"3,3466", u"3,35", u"3,35", {}, Tipo::DescontoReais, u"0"},
        {"a weighed item's credit value", Modo::Item, u"3,015", u"3,35", u"3,02", {}, Tipo::DescontoReais, u"0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const CalculoDesconto::ValorFinal f = CalculoDesconto::valorFinal(c.modo, r(c.final), r(c.base), r(c.deVenda));
        EXPECT_EQ(f.recusa, c.recusa);
        // The kind and the amount count just for an accepted value; the refused rows carry a
        // discount of 0 to fill the columns.
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(f.tipo, c.tipo);
            EXPECT_EQ(f.valor, r(c.valor));
        }
    }
}

// For cash, a discount passes without the password if it is within the maximum plus a cent, or
// within what the cash price already takes off the list: with a list value of 10,00 and a cash
// value of 8,50, 1,50 passes a maximum of 1,00. On credit the limit is the list value less the
// credit value, with no cent of tolerance: 10,00 less 9,00 lets 1,00 pass and stops 1,01.
TEST(CalculoDoDesconto, AnItemDiscountAsksTheManagerBeyondTheMaximumOrOnCreditBeyondThePriceList)
{
    const struct
    {
        const char *nome;
        const char16_t *desconto;
        // Zero stands for no maximum, not for a maximum of nothing: 9,99 off 10,00 then passes in
        // a cash sale.
        const char16_t *maximo; // in reais
        const char16_t *lista;
        const char16_t *deVenda;
        bool aPrazo;
        bool senha;
    } casos[] = {
        {"cash, 1,01 of a 1,00 maximum (a cent tolerated)", u"1,01", u"1", u"10", u"10", false, false},
        {"cash, 1,02 of a 1,00 maximum", u"1,02", u"1", u"10", u"10", false, true},
        {"cash, beyond the maximum but within the cash price", u"1,5", u"1", u"10", u"8,5", false, false},
        {"cash, no maximum", u"9,99", u"0", u"10", u"10", false, false},
        {"credit, what the credit price gives", u"1", u"0", u"10", u"9", true, false},
        {"credit, a cent more", u"1,01", u"0", u"10", u"9", true, true},
        {"no discount", u"0", u"0", u"10", u"10", true, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CalculoDesconto::exigeSenhaItem(r(c.desconto), r(c.maximo), r(c.lista), r(c.deVenda), c.aPrazo), c.senha)
            << c.nome;
}

// The sale screen over the catalogue and a few more products.
class DescontoNaVenda : public test::VendaComClientes
{
protected:
    // Each product serves one rule. POMADA has a price that percentages do not divide evenly,
    // ANALGESICO has a maximum discount, XAROPE is cheaper on credit, and CHA A GRANEL is sold by
    // weight, so its values have to be rounded to the cent.
    DescontoNaVenda()
    {
        produto(QStringLiteral("3333"), QStringLiteral("POMADA"), u"33,33", u"10");
        produto(QStringLiteral("ANALG10"), QStringLiteral("ANALGESICO"), u"10", u"10");
        db.execute(QStringLiteral("UPDATE PRODUTOS SET SUBSECAO = 1 WHERE CODIGO = 'ANALG10'")); // 10% maximum
        produto(QStringLiteral("PROMO10"), QStringLiteral("XAROPE"), u"10", u"10");
        // With a list price of 10,00 and 9,00 on credit, a credit sale may take 1,00 off this item
        // before the manager is asked.
        db.execute(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMPRAZO = 9 WHERE CODIGO = 'PROMO10'"));
        produto(QStringLiteral("GRANEL"), QStringLiteral("CHA A GRANEL"), u"9,99", u"10");
        // At 0,335 kg the list value is 3,34665, kept as 3,35, and the credit value is 3,015, kept
        // as 3,02. Both roundings matter to the two weighed cases of the F10 test.
        db.execute(QStringLiteral("UPDATE PRODUTOS SET UNIDADE = 'KG', PRECOPROMPRAZO = 9 WHERE CODIGO = 'GRANEL'"));
        cliente(12, QStringLiteral("MARIA DA SILVA"));
    }

    // Turns the sale into a credit one for MARIA. The handler has to be in place before F4, since
    // the customer form is answered while tecla is still running. It is removed afterwards because
    // it takes the form it gets for a TSelClientes, which the discount form is not.
    void aPrazo()
    {
        outroFormulario = [&](QDialog &form) { escolhe(*qobject_cast<TSelClientes *>(&form), QStringLiteral("MARIA")); };
        tecla(Qt::Key_F4);
        outroFormulario = nullptr;
        // A failed ASSERT leaves just this helper, not the test that called it, so the later
        // expectations of the test still run.
        ASSERT_EQ(pdv->Label8->text(), TPDV::VendaAPrazo);
    }

    // A value typed into one of the form's edits, then ENTER to leave it.
    static void digitaEm(CurrencyEdit *edit, const QString &texto)
    {
        // Selecting the old content first makes the typed text replace it instead of being added
        // to it.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // A kind (F5 to F8) and its value.
    static void tipo(TDescontos &d, Qt::Key chave, const QString &texto)
    {
        // The kind comes before the value, because it decides how the number is read: on 33,33, a
        // 10 after F6 takes off 3,33, while after F5 it would take off 10,00. The key goes to
        // whichever control of the form has the focus, as an operator's would.
        QTest::keyClick(d.focusWidget(), chave);
        digitaEm(d.Desconto, texto);
    }

    // The final value (F9).
    static void valorFinal(TDescontos &d, const QString &texto)
    {
        // F9 comes first so that the form works from the amount to be paid and derives the
        // adjustment from it, the reverse of tipo.
        QTest::keyClick(d.focusWidget(), Qt::Key_F9);
        digitaEm(d.ValorPagar, texto);
    }

    // The sale's rows in register 7, in the order they were entered, each as "code discount total"
    // with two decimals, so that a test can compare the sale with plain text. The two amounts are
    // dereferenced unchecked, so the rows must have them filled in.
    QStringList linhasDaVenda()
    {
        QStringList lista;
        for (const fb::Row &l : db.query(QStringLiteral("SELECT CODIGOPRODUTO, DESCONTO, VALORTOTAL FROM AUXVENDAS WHERE "
                                                        "CAIXA = 7 ORDER BY SEQUENCIAL")))
            lista << l.string(QStringLiteral("CODIGOPRODUTO")) + u' ' + l.money(QStringLiteral("DESCONTO"))->format(2) + u' '
                    + l.money(QStringLiteral("VALORTOTAL"))->format(2);
        return lista;
    }

    // The list of prompts also holds other kinds, such as the operator's at the start of a sale,
    // so the manager's are counted by their mode.
    int senhasDoGerente() const
    {
        return int(std::count(senhas.begin(), senhas.end(), TSenhaGerente::Modo::Gerente));
    }
};

// The nine steps run in one opening of the form, on a sale of a single item of 33,33, and the last
// one is confirmed. The rest of the test follows that adjustment into the sale screen, the shared
// board, the recorded rows and the payment page.
TEST_F(DescontoNaVenda, F11TakesTheWholeSalesAdjustmentAndClosesTheItems)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("3333"));
    ASSERT_EQ(pdv->TotalVenda, reais(u"33,33"));
    struct Passo
    {
        const char *nome;
        std::function<void(TDescontos &)> acao;
        QString mensagem;
        QString aPagar; // "Valor a Pagar:"
        const char16_t *ajuste;
    };
    // The order of the steps matters, since a refused step leaves the adjustment of the one
    // before: after the refusal of 33,33 the form still holds -3,33. The label differs by path: a
    // refused kind puts it back to the sale's 33,33, while a refused final value leaves the 40,00
    // of the step before.
    const Passo passos[] = {
        {"10%", [](TDescontos &d) { tipo(d, Qt::Key_F6, QStringLiteral("10")); }, {}, QStringLiteral("R$ 30,00"), u"-3,33"},
        {"the whole total", [](TDescontos &d) { tipo(d, Qt::Key_F5, QStringLiteral("33,33")); }, CalculoDesconto::MaiorQueVenda,
         QStringLiteral("R$ 33,33"), u"-3,33"},
        {"a cent less", [](TDescontos &d) { tipo(d, Qt::Key_F5, QStringLiteral("33,32")); }, {}, QStringLiteral("R$ 0,01"),
         u"-33,32"},
        {"100% off", [](TDescontos &d) { tipo(d, Qt::Key_F6, QStringLiteral("100")); }, CalculoDesconto::PercentualAte100,
         QStringLiteral("R$ 33,33"), u"-33,32"},
        {"100% on top", [](TDescontos &d) { tipo(d, Qt::Key_F8, QStringLiteral("100")); }, {}, QStringLiteral("R$ 66,66"),
         u"33,33"},
        {"5,00 on top", [](TDescontos &d) { tipo(d, Qt::Key_F7, QStringLiteral("5")); }, {}, QStringLiteral("R$ 38,33"), u"5"},
        {"a final value above", [](TDescontos &d) { valorFinal(d, QStringLiteral("40")); }, {}, QStringLiteral("R$ 40,00"),
         u"6,67"},
        {"a final value of nothing", [](TDescontos &d) { valorFinal(d, QStringLiteral("0")); },
         CalculoDesconto::PagarNaoPositivo, QStringLiteral("R$ 40,00"), u"6,67"},
        {"a final value below", [](TDescontos &d) { valorFinal(d, QStringLiteral("30")); }, {}, QStringLiteral("R$ 30,00"),
         u"-3,33"},
    };
    // Failing steps are gathered as text and reported together after the form closes, so one run
    // shows each step that went wrong with what the form held at that moment.
    QStringList problemas;
    outroFormulario = [&](QDialog &form) {
        auto *d = qobject_cast<TDescontos *>(&form);
        ASSERT_TRUE(d);
        // Mode 1 is the whole sale: the panel of keys is shown and the product's is hidden, the
        // reverse of the item's mode 4 below.
        EXPECT_EQ(d->modo(), 1);
        EXPECT_TRUE(d->PnTeclas->isVisible());
        EXPECT_FALSE(d->PnProduto->isVisible());
        EXPECT_EQ(d->ValorPagar->value(), reais(u"33,33"));
        for (const Passo &p : passos) {
            // The messages are cleared before each step, so that the text compared afterwards is
            // that step's own. For an accepted step it must be empty.
            mensagens.asked.clear();
            p.acao(*d);
            if (textos().join(u'|') != p.mensagem || d->LblValorPagar->text() != p.aPagar || d->ajuste() != r(p.ajuste))
                problemas << QStringLiteral("%1: [%2] %3 %4")
                                 .arg(QLatin1String(p.nome), textos().join(u'|'), d->LblValorPagar->text(),
                                      d->ajuste().format(2));
        }
        mensagens.asked.clear();
        // Confirms the last step, a final value of 30,00. Without it the form would stay open and
        // the F11 below would not come back.
        d->BitBtn1->click();
    };

    tecla(Qt::Key_F11);

    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(u'\n').toStdString();
    EXPECT_EQ(senhasDoGerente(), 1); // F11's own
    EXPECT_EQ(pdv->ValorAcrescimoDesconto, reais(u"-3,33"));
    // The board is read with zero as its fallback, so an adjustment that was not written there
    // shows as 0,00 and fails.
    EXPECT_EQ(quadroDaVenda().le(Q::ValorDesconto, Money()), reais(u"-3,33"));
    EXPECT_EQ(pdv->TotalVenda, reais(u"30"));
    // The item keeps its full value and the discount goes in as a row of its own, with a positive
    // DESCONTO and a negative total: 33,33 less 3,33 is the 30,00 of TotalVenda.
    EXPECT_EQ(linhasDaVenda(), (QStringList{QStringLiteral("3333 0,00 33,33"), QStringLiteral("XXDESCONTOXX 3,33 -3,33")}));
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento)); // F12 followed
}

// Each case opens a new sale with one item, applies a discount through F10 and reads the row back.
// Unlike F11, the discount is kept in the item's own row and the password is asked just beyond the
// allowed limit.
TEST_F(DescontoNaVenda, F10DiscountsOneItemAndAsksTheManagerOnlyBeyondWhatIsAllowed)
{
    struct Caso
    {
        const char *nome;
        bool credito;
        QString item;
        std::function<void(TDescontos &)> acao;
        // Queued as the answers to the password prompts. An empty queue goes with the cases in
        // which no prompt is expected.
        std::deque<bool> respostas; // the manager's, when asked
        int senhas;                 // prompts of the manager's password
        QStringList mensagens;
        QString linha; // the item's row afterwards
    };
    // ANALGESICO costs 10,00 with a maximum of 10%, that is 1,00: 1,01 passes by the cent of
    // tolerance and 1,02 asks, and when the manager refuses the row stays as it was. A discount of
    // the whole 10,00 is turned down by the form itself, so no password is asked for it.
    const Caso casos[] = {
        {"cash, 1,01 of a 10% maximum", false, QStringLiteral("ANALG10"),
         [](TDescontos &d) { tipo(d, Qt::Key_F5, QStringLiteral("1,01")); }, {}, 0, {},
         QStringLiteral("ANALG10 1,01 8,99")},
        {"cash, 1,02 refused by the manager", false, QStringLiteral("ANALG10"),
         [](TDescontos &d) { tipo(d, Qt::Key_F5, QStringLiteral("1,02")); }, {false}, 1, {},
         QStringLiteral("ANALG10 0,00 10,00")},
        {"cash, 10% by percentage", false, QStringLiteral("ANALG10"),
         [](TDescontos &d) { tipo(d, Qt::Key_F6, QStringLiteral("10")); }, {}, 0, {},
         QStringLiteral("ANALG10 1,00 9,00")},
        {"cash, the whole value", false, QStringLiteral("ANALG10"),
         [](TDescontos &d) { tipo(d, Qt::Key_F5, QStringLiteral("10")); }, {}, 0, {CalculoDesconto::MaiorQueProduto},
         QStringLiteral("ANALG10 0,00 10,00")},
        {"credit, what the credit price gives", true, QStringLiteral("PROMO10"),
         [](TDescontos &d) { tipo(d, Qt::Key_F5, QStringLiteral("1")); }, {}, 0, {}, QStringLiteral("PROMO10 1,00 9,00")},
        {"credit, a cent beyond the price list", true, QStringLiteral("PROMO10"),
         [](TDescontos &d) { tipo(d, Qt::Key_F5, QStringLiteral("1,01")); }, {true}, 1, {},
         QStringLiteral("PROMO10 1,01 8,99")},
        {"cash, a weighed item's value as shown", false, QStringLiteral("0,335*GRANEL"),
         [](TDescontos &d) { QTest::keyClick(d.ValorPagar, Qt::Key_Return); }, {}, 0, {},
         QStringLiteral("GRANEL 0,00 3,35")},
        {"credit, a weighed item's promotion by F9", true, QStringLiteral("0,335*GRANEL"),
         [](TDescontos &d) {
             // Nothing is typed here: F9 and ENTER accept the value already in the field. The row
             // must end at 3,02, which is 0,33 under the list value of 3,35 and so within what the
             // credit price gives.
             QTest::keyClick(d.focusWidget(), Qt::Key_F9);
             QTest::keyClick(d.ValorPagar, Qt::Key_Return);
         },
         {}, 0, {}, QStringLiteral("GRANEL 0,33 3,02")}, // what the credit price gives, no more
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one fixture, so the screen of the case before is put away by hand and
        // its item deleted; otherwise linhasDaVenda would find more than one row. The framework
        // calls TearDown once more at the end, and the first case calls it before a screen was
        // opened, so it has to bear both.
        TearDown();
        db.execute(QStringLiteral("DELETE FROM AUXVENDAS"));
        abreTela();
        iniciaVenda();
        // The sale becomes a credit one before the item is entered, so the item goes into a sale
        // that is already on credit terms.
        if (c.credito)
            aPrazo();
        digita(c.item);
        // Cleared after the sale has started, so that what is counted from here on comes from F10.
        // The manager's answers are queued at the same point, so an earlier prompt cannot use them
        // up.
        senhas.clear();
        senhasGerente = c.respostas;
        mensagens.asked.clear();
        QStringList vistos;
        outroFormulario = [&](QDialog &form) {
            auto *d = qobject_cast<TDescontos *>(&form);
            ASSERT_TRUE(d);
            EXPECT_EQ(d->modo(), 4);
            EXPECT_TRUE(d->PnProduto->isVisible());
            EXPECT_FALSE(d->PnTeclas->isVisible());
            c.acao(*d);
            // Copied before the confirmation, so the list holds what typing the discount gave rise
            // to and not what the button may add.
            vistos = textos();
            d->BitBtn1->click();
            // A confirmation that is not accepted leaves the form open, and Escape then closes it;
            // otherwise the F10 key would not return and the test would hang.
            if (d->isVisible())
                QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
        };
        tecla(Qt::Key_F10);
        // The handler holds references to this pass's variables, so it is removed before they go
        // out of scope.
        outroFormulario = nullptr;

        EXPECT_EQ(senhasDoGerente(), c.senhas);
        EXPECT_EQ(vistos, c.mensagens);
        const QStringList linhasAgora = linhasDaVenda();
        // This has to be an ASSERT, since front() on an empty list is undefined.
        ASSERT_EQ(linhasAgora.size(), 1);
        EXPECT_EQ(linhasAgora.front(), c.linha);
    }
}

// The labels are read in the order of the expected list. Two units at 12,35 make 24,70. The total
// of 23,48 is 1,22 lower, which is 0,61 on each unit, whereas 5% of the 24,70 would be 1,235.
TEST_F(DescontoNaVenda, TheItemFormShowsTheProductAndItsAutomaticDiscounts)
{
    db.execute(QStringLiteral("UPDATE PRODUTOS SET DESCPROMVISTA = 5, DESCPROMPRAZO = 2.5 WHERE CODIGO = '7891000100103'"));
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("2*7891000100103"));
    QStringList vistos;
    outroFormulario = [&](QDialog &form) {
        auto *d = qobject_cast<TDescontos *>(&form);
        ASSERT_TRUE(d);
        for (QLabel *l : {d->LblProduto, d->LblQuantidade, d->LblValorUnitario, d->LblSubtotal, d->LblValorTotal,
                          d->LblDescMaximo, d->LblDescVista, d->LblDescPrazo})
            vistos << l->text();
        QTest::keyClick(d->focusWidget(), Qt::Key_F5);
        vistos << d->LblTituloBase->text() + u' ' + d->LblBase->text() << d->LblTipo->text();
        QTest::keyClick(d->focusWidget(), Qt::Key_F7); // no surcharge for an item
        // The same "Desconto(R$):" is expected a second time, which shows that F7 left the kind
        // chosen by F5 in force.
        vistos << d->LblTipo->text();
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    };
    tecla(Qt::Key_F10);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("DIPIRONA 500 MG"), QStringLiteral("2,000"), QStringLiteral("12,35"),
                                   QStringLiteral("24,70"), QStringLiteral("23,48"), QStringLiteral("10%"),
                                   QStringLiteral("5%"), QStringLiteral("2,5%"), QStringLiteral("Valor Produto: R$ 24,70"),
                                   QStringLiteral("Desconto(R$):"), QStringLiteral("Desconto(R$):")}));
}

// The form is used here without F11 or F10: it is built by the test, given a base of 80,00 and run
// twice, once for each kind of receipt. The kind changes just the title beside the base; the
// arithmetic is the same.
TEST_F(DescontoNaVenda, AReceiptsAdjustmentIsWorkedOutOnItsBase)
{
    abreTela();
    struct Caso
    {
        bool seletivo;
        QString titulo;
    } const casos[] = {{false, QStringLiteral("Valor da Venda:")}, {true, QStringLiteral("Pag.Seletivo:")}};
    for (const Caso &c : casos) {
        TDescontos d(dm);
        d.setModo(2);
        d.defineRecebimento(reais(u"80"), c.seletivo);
        // As the receipts form hands it to the sale screen.
        QObject::connect(&d, &TDescontos::ajusteGravado, pdv.get(), &TPDV::AjusteGravado);
        QStringList vistos;
        // The handler ignores its argument because the form is the local d. It runs inside
        // DialogHost::exec and has to close the form with BitBtn1, or exec would not return.
        outroFormulario = [&](QDialog &) {
            // Before anything is typed, the value to pay is the whole base.
            vistos << d.ValorPagar->text();
            tipo(d, Qt::Key_F5, QStringLiteral("80"));
            vistos << textos() << d.LblTituloBase->text();
            // The refused 80,00 does not block a new attempt: 5% of 80,00 is 4,00, which leaves
            // 76,00 and is what gets confirmed.
            tipo(d, Qt::Key_F6, QStringLiteral("5"));
            vistos << d.LblValorPagar->text();
            d.BitBtn1->click();
        };
        mensagens.asked.clear();
        EXPECT_EQ(DialogHost::exec(d), ModalResult::Ok);
        EXPECT_EQ(vistos, (QStringList{QStringLiteral("80,00"), CalculoDesconto::MaiorQueDevido, c.titulo,
                                       QStringLiteral("R$ 76,00")}));
        EXPECT_EQ(d.ajuste(), reais(u"-4"));
        // The screen did not open this form, so the value reaches it through the ajusteGravado
        // signal connected above, and from there the board that the payment reads.
        EXPECT_EQ(pdv->ValorAcrescimoDesconto, reais(u"-4"));
        EXPECT_EQ(quadroDaVenda().le(Q::ValorDesconto, Money()), reais(u"-4"));
    }
}

} // namespace
