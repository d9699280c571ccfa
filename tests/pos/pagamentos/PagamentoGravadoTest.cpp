// Sales paid with the payment forms and recorded through the real sale
// procedures: a cash sale with a cheque and a card, and credit sales with
// their instalments.

#include "common/fechamento/TFechaCaixa.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Wait.h"
#include "pos/pagamentos/TCartao.h"
#include "pos/pagamentos/TDescontos.h"
#include "pos/pagamentos/TFormaPagamento.h"
#include "pos/pagamentos/TPagPersonalizado.h"
#include "tests/pos/pagamentos/VendaComClientes.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

// The tests compare the whole list of messages with this single one, so any further warning while
// the sale is recorded makes them fail.
const QString Sucesso = QStringLiteral("Operação realizada com sucesso !!!");

// Adds to the sale screen's fixture what a recorded payment needs: customers for credit sales,
// helpers that type into the payment fields, and readers of the tables that are left behind. The
// tests check both the screen before the last ENTER and the database after it.
class PagamentoGravado : public test::VendaComClientes
{
protected:
    // MARIA pays the plain price. JOANA has a discount of 10% on credit, given as one more column
    // and its value, each with the comma that joins it to the list before.
    PagamentoGravado()
    {
        cliente(12, QStringLiteral("MARIA DA SILVA"));
        cliente(13, QStringLiteral("JOANA PRAZO"), QStringLiteral(", DESCONTOPRAZO"), QStringLiteral(", 10"));
    }

    // F4 on the sale screen opens the customer form, which the handler answers while tecla is
    // still running. It is removed afterwards because the next form is a different one and the
    // cast to TSelClientes would give null.
    void aPrazo(const QString &busca)
    {
        outroFormulario = [&](QDialog &form) { escolhe(*qobject_cast<TSelClientes *>(&form), busca); };
        tecla(Qt::Key_F4);
        outroFormulario = nullptr;
        ASSERT_EQ(pdv->Label8->text(), TPDV::VendaAPrazo);
    }

    // The cash field of the payment page: the amount, ENTER to leave it and
    // ENTER to confirm the payment.
    void dinheiro(const QString &valor)
    {
        // The field may already hold an amount, so it is selected for the typed one to replace it.
        pdv->hhfCurrencyEdit1->setFocus();
        pdv->hhfCurrencyEdit1->selectAll();
        QTest::keyClicks(pdv->hhfCurrencyEdit1, valor);
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Return);
    }

    static void valor(CurrencyEdit &edit, const QString &texto)
    {
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, texto);
        QTest::keyClick(&edit, Qt::Key_Return);
    }

    // The expected due dates are counted from the server's date rather than this machine's, since
    // the two clocks may be on different days. RDB$DATABASE is Firebird's system table of one row,
    // which makes it fit for selecting a single expression.
    QDate hojeNoServidor()
    {
        return *db.query(QStringLiteral("SELECT CURRENT_DATE AS HOJE FROM RDB$DATABASE")).front().date(QStringLiteral("HOJE"));
    }

    // The customer's instalments: "due date value remaining".
    QStringList parcelas(int codigo)
    {
        // Ordered by due date, so the list can be compared whole, whatever order the rows were
        // inserted in. One line reads, for example, the date followed by "100,00 100,00" while
        // nothing of the instalment has been paid.
        QStringList linhas;
        for (const fb::Row &l : db.query(QStringLiteral("SELECT VENCIMENTO, VALOR, VALORRESTANTE FROM PARCELADECOMPRA "
                                                        "WHERE CODIGOCLIENTE = ? ORDER BY VENCIMENTO"),
                                         {std::int64_t(codigo)}))
            linhas << l.date(QStringLiteral("VENCIMENTO"))->toString(FormatoData) + u' '
                    + l.money(QStringLiteral("VALOR"))->format(2) + u' ' + l.money(QStringLiteral("VALORRESTANTE"))->format(2);
        return linhas;
    }

    // The query has to name its column S. A SUM over no rows is null in SQL, which becomes zero
    // here, so a missing record shows as a wrong amount in the comparison.
    Money soma(const QString &sql)
    {
        return db.query(sql).front().money(QStringLiteral("S")).value_or(Money());
    }

    // A member rather than a local, so it is in force from before the screen opens until the test
    // is over.
    Wait::Instant pausas;
};

// Ten units at 10,00 make 100,00, paid with a cheque of 20,00, a card of 30,00 and 60,00 in cash.
// That is 110,00 received and 10,00 of change, and each part has to keep its own amount on the
// screen and in its own table.
TEST_F(PagamentoGravado, ACashSalePaidByChequeCardAndCashKeepsEachAndGivesTheChange)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("10*789100"));
    tecla(Qt::Key_F12);
    ASSERT_EQ(pdv->TotalVenda, reais(u"100"));
    // One handler serves both forms and tells them apart by their type, as F3 and F4 each open
    // one. The cheque is filled from the defaults of Cheque, whose amount is the 20,00 expected
    // below.
    outroFormulario = [&](QDialog &form) {
        if (auto *cheque = qobject_cast<TCheque *>(&form)) {
            preenche(*cheque, Cheque());
        } else if (auto *cartao = qobject_cast<TCartao *>(&form)) {
            cartao->CbAdministradora->setCurrentText(QStringLiteral("VISA"));
            cartao->CbOperacao->setCurrentIndex(0);
            valor(*cartao->hhfCurrencyEdit3, QStringLiteral("30,00"));
        }
    };
    tecla(Qt::Key_F3);
    // On the payment page this key opens the card form; on the sale screen the same key opens the
    // customer form for a credit sale.
    tecla(Qt::Key_F4);
    outroFormulario = nullptr;
    dinheiro(QStringLiteral("60,00"));
    // If the page did not change, the messages shown so far are printed, as they usually tell
    // which check stopped the payment.
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal)) << textos().join(u'|').toStdString();
    // What was received, the change, and then the cash, cheque and card apart. The cash is shown
    // as handed over, 60,00, not less the change.
    EXPECT_EQ(pdv->Label18->text(), QStringLiteral("R$ 110,00"));
    EXPECT_EQ(pdv->Label20->text(), QStringLiteral("R$ 10,00"));
    EXPECT_EQ(pdv->Label27->text(), QStringLiteral("R$ 60,00"));
    EXPECT_EQ(pdv->Label28->text(), QStringLiteral("R$ 20,00"));
    EXPECT_EQ(pdv->Label29->text(), QStringLiteral("R$ 30,00"));

    // This ENTER on the last page records the sale; the tables are read after it.
    tecla(Qt::Key_Return);

    EXPECT_EQ(textos(), QStringList{Sucesso});
    const std::vector<fb::Row> cheques = db.query(QStringLiteral("SELECT VENDA, BANCO, VALOR, CPF, STATUS FROM CHEQUES"));
    ASSERT_EQ(cheques.size(), 1u);
    // The sale's number is taken from the cheque and then required of the card and the till, which
    // proves that the three rows belong to the same sale.
    const std::int64_t venda = *cheques[0].integer(QStringLiteral("VENDA"));
    EXPECT_EQ(cheques[0].money(QStringLiteral("VALOR")), reais(u"20"));
    EXPECT_EQ(cheques[0].string(QStringLiteral("CPF")), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(cheques[0].string(QStringLiteral("STATUS")), QStringLiteral("EM CAIXA"));
    const std::vector<fb::Row> cartoes = db.query(QStringLiteral("SELECT CODIGOVENDA, BANDEIRA, VALORTOTAL FROM VENDACARTAO"));
    ASSERT_EQ(cartoes.size(), 1u);
    EXPECT_EQ(cartoes[0].integer(QStringLiteral("CODIGOVENDA")), venda);
    EXPECT_EQ(cartoes[0].string(QStringLiteral("BANDEIRA")), QStringLiteral("VISA"));
    EXPECT_EQ(cartoes[0].money(QStringLiteral("VALORTOTAL")), reais(u"30"));
    // The till keeps the cash as received and the change beside it: 60,00 plus 20,00 plus 30,00,
    // less 10,00 of change, is the TOTAL of 100,00. Whoever wants the cash that stayed has to
    // subtract TROCO from DINHEIRO.
    const std::vector<fb::Row> caixa =
        db.query(QStringLiteral("SELECT CODIGOVENDA, DINHEIRO, CHEQUE, CARTAO, TOTAL, TROCO FROM CAIXA"));
    ASSERT_EQ(caixa.size(), 1u);
    EXPECT_EQ(caixa[0].integer(QStringLiteral("CODIGOVENDA")), venda);
    EXPECT_EQ(caixa[0].money(QStringLiteral("DINHEIRO")), reais(u"60"));
    EXPECT_EQ(caixa[0].money(QStringLiteral("CHEQUE")), reais(u"20"));
    EXPECT_EQ(caixa[0].money(QStringLiteral("CARTAO")), reais(u"30"));
    EXPECT_EQ(caixa[0].money(QStringLiteral("TOTAL")), reais(u"100"));
    EXPECT_EQ(caixa[0].money(QStringLiteral("TROCO")), reais(u"10"));
    // The register's working rows must be gone once the sale is recorded, or they would turn up in
    // its next sale. The two totals kept by the screen have to go back to zero for the same
    // reason.
    for (const char *tabela : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO"})
        EXPECT_EQ(linhas(QLatin1String(tabela), Caixa), 0) << tabela;
    EXPECT_EQ(pdv->TotalCheques, Money());
    EXPECT_EQ(pdv->TotalCartoes, Money());
}

// Thirty units at 10,00 make 300,00. The entry counts as the first of the three payments, so the
// 200,00 that remain are split into two instalments of 100,00.
TEST_F(PagamentoGravado, ACreditSaleInThreeWithAnEntryLeavesTwoInstalmentsTheDebtAndTheEntryInTheTill)
{
    abreTela();
    iniciaVenda();
    aPrazo(QStringLiteral("MARIA"));
    digita(QStringLiteral("30*789100"));
    outroFormulario = [&](QDialog &form) {
        auto *f = qobject_cast<TFormaPagamento *>(&form);
        ASSERT_TRUE(f);
        // The number of payments is selected first so that the 3 replaces it instead of being
        // added to its digits.
        f->SpinEdit1->selectAll();
        QTest::keyClicks(f->SpinEdit1, QStringLiteral("3"));
        valor(*f->hhfCurrencyEdit1, QStringLiteral("100,00"));
        f->BitBtn1->click();
    };
    tecla(Qt::Key_F12);
    outroFormulario = nullptr;
    // An entry is money to be received now, so the payment page comes next; the plan without an
    // entry in the next test goes past it.
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    // More than the entry is handed over, so 50,00 goes back as change and must not reduce the
    // debt.
    dinheiro(QStringLiteral("150,00"));
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal)) << textos().join(u'|').toStdString();
    EXPECT_EQ(pdv->Label17->text(), QStringLiteral("R$ 100,00"));
    EXPECT_EQ(pdv->Label20->text(), QStringLiteral("R$ 50,00"));

    tecla(Qt::Key_Return);

    EXPECT_EQ(textos(), QStringList{Sucesso});
    const QDate hoje = hojeNoServidor();
    // Both dates are counted from today, not one from the other. Qt's addMonths falls back to the
    // last day of a shorter month: from 31 January they are the last day of February and then 31
    // March.
    EXPECT_EQ(parcelas(12), (QStringList{hoje.addMonths(1).toString(FormatoData) + QStringLiteral(" 100,00 100,00"),
                                         hoje.addMonths(2).toString(FormatoData) + QStringLiteral(" 100,00 100,00")}));
    // Debits less credits, so the check is on what the customer still owes: 300,00 less the entry
    // of 100,00.
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(DEBITO) - SUM(CREDITO) AS S FROM FICHA WHERE CODIGO = 12")), reais(u"200"));
    // 150,00 received less 50,00 of change: just the entry stays in the till.
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(DINHEIRO - TROCO) AS S FROM CAIXA")), reais(u"100"));
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(PRECOTOTAL) AS S FROM VENDAS WHERE NATUREZA = 'Prazo' AND CODIGOCLIENTE = 12")),
              reais(u"300"));
    // The entry is also recorded as a receipt of the customer, marked 'E', which the closing
    // report below has to keep apart from the ordinary receipts.
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(VALOR) AS S FROM RECEBIMENTOS WHERE TIPO = 'E' AND CLIENTE = 12")),
              reais(u"100"));
    EXPECT_EQ(linhas(QStringLiteral("AUXPARCELAMENTO"), Caixa), 0);
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista); // the screen is ready for the next sale

    // The till closing report: the entry under its kind, the cash kept.
    QStringList fechamento;
    outroFormulario = [&](QDialog &form) {
        auto *f = qobject_cast<TFechaCaixa *>(&form);
        ASSERT_TRUE(f);
        fechamento << f->LblEntradas->text() << f->LblDinheiro->text() << f->LblVendasPrazo->text()
                   << f->LblRecebimentos->text();
        QTest::keyClick(&form, Qt::Key_Escape);
    };
    // The form is modal, so this call comes back after the handler has read the labels and pressed
    // Escape.
    ChamaFormulario(QStringLiteral("TFechaCaixa"), ModoFormulario::Modal);
    // The entry of 100,00 appears under entries and in the cash, the whole 300,00 under credit
    // sales, and nothing under receipts. The zero at the end matters: it shows that the entry is
    // not counted a second time.
    EXPECT_EQ(fechamento, (QStringList{QStringLiteral("100,00"), QStringLiteral("100,00"), QStringLiteral("300,00"),
                                       QStringLiteral("0,00")}));
}

// JOANA's 10% on 300,00 is 30,00, which leaves 270,00, and the custom plan splits that into two of
// 135,00. The discount has to be applied before the plan opens, or the two instalments would not
// add up to the purchase.
TEST_F(PagamentoGravado, TheCustomersDiscountIsPaidByACustomPlanOfTheTotalShown)
{
    abreTela();
    iniciaVenda();
    aPrazo(QStringLiteral("JOANA"));
    digita(QStringLiteral("30*789100"));
    const QDate hoje = hojeNoServidor();
    QString compra;
    outroFormulario = [&](QDialog &form) {
        if (auto *f = qobject_cast<TFormaPagamento *>(&form)) {
            // F12 inside this form leads to the custom plan, which comes to the same handler and
            // takes the other branch.
            QTest::keyClick(f->SpinEdit1, Qt::Key_F12);
        } else if (auto *p = qobject_cast<TPagPersonalizado *>(&form)) {
            compra = p->LblValorCompra->text();
            for (int mes : {1, 2}) {
                p->EdtVencimento->setFocus();
                // The cursor goes to the start of the field without selecting, and the date is
                // typed as eight digits with no separators.
                p->EdtVencimento->home(false);
                QTest::keyClicks(p->EdtVencimento, hoje.addMonths(mes).toString(QStringLiteral("ddMMyyyy")));
                valor(*p->EdtValorParcela, QStringLiteral("135,00"));
                p->BtnAdicionar->click();
            }
            // With 270,00 of 270,00 distributed, F12 accepts the plan.
            QTest::keyClick(p->EdtValorParcela, Qt::Key_F12);
        }
    };
    tecla(Qt::Key_F12); // the customer's 10%, then the plan; no entry: page 2 follows
    outroFormulario = nullptr;
    EXPECT_EQ(paineis, QStringList{QStringLiteral("Foi concedido um desconto adicional de 10% no valor de R$ 30,00!!!")});
    // The plan starts from the discounted total, the same one that the sale screen shows.
    EXPECT_EQ(compra, QStringLiteral("R$ 270,00"));
    EXPECT_EQ(pdv->TotalVenda, reais(u"270"));
    EXPECT_EQ(pdv->ParcelasVenda, 2);
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal)) << textos().join(u'|').toStdString();

    tecla(Qt::Key_Return);

    EXPECT_EQ(textos(), QStringList{Sucesso});
    EXPECT_EQ(parcelas(13), (QStringList{hoje.addMonths(1).toString(FormatoData) + QStringLiteral(" 135,00 135,00"),
                                         hoje.addMonths(2).toString(FormatoData) + QStringLiteral(" 135,00 135,00")}));
    // Without an entry the whole discounted total becomes debt, and the sale is recorded at the
    // same 270,00, not at the 300,00 of its items.
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(DEBITO) AS S FROM FICHA WHERE CODIGO = 13")), reais(u"270"));
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(PRECOTOTAL) AS S FROM VENDAS WHERE CODIGOCLIENTE = 13")), reais(u"270"));
    // No money changed hands, so the till must have no row at all, not even one of zero.
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA")).front().integer(QStringLiteral("N")), 0);
}

// The keys of the README, as an operator presses them: each goes to the
// control that has the focus.
TEST_F(PagamentoGravado, TheReadmesCashSaleWithADiscountAChequeAndACardByKeysAlone)
{
    // The focused control, or the window in front (a window whose controls
    // take no focus, as the idle panel).
    const auto foco = [&]() -> QWidget * {
        // The sale screen in front again once a form over it closed (the
        // offscreen platform gives the activation back late).
        if (!QApplication::activeModalWidget() && !pdv->isActiveWindow()) {
            // The window is activated just when no modal form is open, as otherwise it would draw
            // the focus away from the form being filled in.
            pdv->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(pdv.get()));
        }
        // The focused control comes first, then the modal form, then the sale screen, so that a
        // key always has somewhere to go.
        if (QWidget *w = QApplication::focusWidget())
            return w;
        if (QWidget *w = QApplication::activeModalWidget())
            return w;
        return pdv.get();
    };
    // The target is looked up at each key and not kept, because ENTER moves the focus and F keys
    // open other forms.
    const auto aperta = [&](Qt::Key chave) { QTest::keyClick(foco(), chave); };
    // The text goes to the control focused at the start, and ENTER to the one focused once the
    // text is in. Nothing names a field, so a change in the order of the fields makes the test
    // fail.
    const auto digitaEnter = [&](const QString &texto) {
        QTest::keyClicks(foco(), texto);
        aperta(Qt::Key_Return);
    };
    QStringList formularios;
    outroFormulario = [&](QDialog &form) {
        // Qt's class name comes with its namespaces, and the part after the last "::" is kept. The
        // list then shows which forms opened, and in what order.
        formularios << QString::fromLatin1(form.metaObject()->className()).section(QStringLiteral("::"), -1);
        if (qobject_cast<TDescontos *>(&form)) {
            aperta(Qt::Key_F6);            // "F6 - DESCONTO EM %"
            digitaEnter(QStringLiteral("10"));
            aperta(Qt::Key_Return);        // "Cadastrar "
        } else if (qobject_cast<TCheque *>(&form)) {
            // The values follow the order in which ENTER moves through the form, ending with the
            // amount of 20,00.
            for (const char *campo : {"001", "1234", "98765", "000123", "20,00"})
                digitaEnter(QLatin1String(campo));
            aperta(Qt::Key_Return);        // "Para:" today
            digitaEnter(QStringLiteral("123.456.789-09"));
        } else if (qobject_cast<TCartao *>(&form)) {
            digitaEnter(QStringLiteral("VISA"));
            digitaEnter(QStringLiteral("C")); // CRÉDITO
            digitaEnter(QStringLiteral("30,00"));
        }
        // The last ENTER of each form should have closed it. If not, the failure is recorded and
        // Escape closes the form, so that the test goes on to its end instead of hanging.
        if (form.isVisible()) {
            ADD_FAILURE() << "still open: " << form.metaObject()->className();
            QTest::keyClick(&form, Qt::Key_Escape);
        }
    };
    abreTela();
    // The first ENTER starts the sale, and the operator's password comes with it.
    aperta(Qt::Key_Return);
    digitaEnter(QStringLiteral("10*789100"));
    aperta(Qt::Key_F11); // the manager's password, the discount, and F12 follows
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    // 100,00 less the 10% typed in the discount form.
    EXPECT_EQ(pdv->Label13->text(), QStringLiteral("R$ 90,00"));
    aperta(Qt::Key_F3);
    aperta(Qt::Key_F4);
    // F2 brings the focus to the cash field, which the typing below depends on, as digitaEnter
    // writes wherever the focus is.
    aperta(Qt::Key_F2);
    // 90,00 less the cheque's 20,00 and the card's 30,00 leaves exactly 40,00, so the change must
    // be zero.
    digitaEnter(QStringLiteral("40,00"));
    aperta(Qt::Key_Return);
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal)) << textos().join(u'|').toStdString();
    EXPECT_EQ(pdv->Label20->text(), QStringLiteral("R$ 0,00"));
    aperta(Qt::Key_Return);

    EXPECT_EQ(senhas.size(), 2u); // the operator's at the start, the manager's at F11
    EXPECT_EQ(formularios, (QStringList{QStringLiteral("TDescontos"),
                                        QStringLiteral("TCheque"), QStringLiteral("TCartao")}));
    EXPECT_EQ(textos(), QStringList{Sucesso});
    // The sale is recorded at the discounted 90,00, and the three sums after it account for it in
    // full: 20,00, 30,00 and 40,00.
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(PRECOTOTAL) AS S FROM VENDAS")), reais(u"90"));
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(VALOR) AS S FROM CHEQUES")), reais(u"20"));
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(VALORTOTAL) AS S FROM VENDACARTAO")), reais(u"30"));
    EXPECT_EQ(soma(QStringLiteral("SELECT SUM(DINHEIRO - TROCO) AS S FROM CAIXA")), reais(u"40"));
    EXPECT_TRUE(pdv->Panel13->isVisible());
}

} // namespace
