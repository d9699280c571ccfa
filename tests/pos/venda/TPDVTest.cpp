/*
 * Drives the whole sale screen by keyboard, from its start and idle panel through items, payment
 * and final page, and checks labels, pages, work tables and the sale board after each step. Most
 * tests open the screen, start a sale, insert rows directly and then set the matching totals by
 * hand, because such rows bypass the entry field. The screen's start clears the terminal's work
 * rows, so rows meant to survive are inserted after abreTela. Two terminals share the tables,
 * which lets the tests check that one terminal's cancellation or clean-up leaves the other's rows
 * alone. Form registry entries outlive a test and are put back at its end.
 */
#include "common/fb/FbError.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/entrega/FormulariosEntrega.h"
#include "pos/pagamentos/FormulariosPagamento.h"
#include "pos/principal/FormulariosPDV.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/pos/servicos/PortaTCPLocal.h"
#include "tests/pos/venda/TelaDeVenda.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <ibase.h>

#include <stdexcept>

using namespace dolvero;
using namespace dolvero::pos;
using Q = QuadroVenda;

namespace {

const QString NaoDisponivel = QStringLiteral("Operação não disponível para este módulo!!!");

using TelaDeVenda = test::TelaDeVenda;

// The screen becomes usable only when the event loop runs its queued start. Keys sent earlier must
// neither close it nor open a sale, and the start then discards what an interrupted sale left for
// this terminal.
TEST_F(TelaDeVenda, KeysBeforeTheScreenIsReadyDoNothingThenItStartsClean)
{
    // Left over from an interrupted sale: work rows of every kind and the
    // customer on the blackboard. Another terminal's sale is under way.
    item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"4,99");
    // Adds one row each to the cheque, card and instalment tables, which are counted further down.
    pagamentosEmAndamento(Caixa);
    item(OutroCaixa, 1, QStringLiteral("7891058017392"), QStringLiteral("PARACETAMOL 750MG 20 CPR"), u"2", u"8,5");
    pagamentosEmAndamento(OutroCaixa);
    Q(pasta.path()).grava(Q::NumeroCliente, 12);

    RegistraFormulariosPDV();
    // Built by hand instead of with abreTela, which would wait until the screen is ready and leave
    // no moment to send the early keys.
    pdv = std::make_unique<TPDV>(dm);
    pdv->show();
    EXPECT_FALSE(pdv->TelaPronta);
    // ESC would close the idle screen, F3 would show a message and ENTER would start a sale; each
    // would be noticed by the checks that follow.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F3, Qt::Key_Return})
        QTest::keyClick(pdv.get(), key);
    EXPECT_TRUE(pdv->isVisible());
    EXPECT_TRUE(pdv->Panel13->isVisible());
    EXPECT_TRUE(mensagens.asked.empty());

    // Runs the queued start: the operator's password, the clean-up and the labels.
    QCoreApplication::processEvents();
    ASSERT_TRUE(pdv->TelaPronta);
    EXPECT_EQ(senhas, std::vector<TSenhaGerente::Modo>{TSenhaGerente::Modo::Operador}); // the open session's operator
    EXPECT_EQ(pdv->Label5->text(), QStringLiteral("BRUNO CAIXA"));
    EXPECT_EQ(pdv->LBLModulo->text(), QStringLiteral("Módulo não fiscal"));
    EXPECT_EQ(pdv->terminal().caixa, Caixa);
    EXPECT_TRUE(pdv->Panel13->isVisible());
    EXPECT_TRUE(mensagens.asked.empty());
    // For each table the terminal's own row is gone and the other terminal's single row remains.
    for (const char *tabela : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"}) {
        EXPECT_EQ(linhas(QLatin1String(tabela), Caixa), 0) << tabela;
        EXPECT_EQ(linhas(QLatin1String(tabela), OutroCaixa), 1) << tabela;
    }
    // The -1 is returned only if the key is absent, so a result of 0 proves that the start wrote
    // "no customer" over the 12.
    EXPECT_EQ(Q(pasta.path()).le(Q::NumeroCliente, -1), 0);
}

// On the idle panel F2 opens the cashier menu, F3 is refused, ENTER starts a sale and ESC closes
// the screen. During a sale ESC only returns to the idle panel, so leaving the program takes two
// presses.
TEST_F(TelaDeVenda, IdlePanelKeys)
{
    abreTela();
    QStringList menus;
    // Records which form was opened and closes it at once; an open modal form would hold the test.
    outroFormulario = [&](QDialog &form) {
        menus << QString::fromLatin1(form.metaObject()->className());
        test::pressKey(form, Qt::Key_Escape);
    };
    tecla(Qt::Key_F2); // the cashier menu, closed with ESC
    EXPECT_EQ(menus, QStringList{QStringLiteral("dolvero::pos::TFrmMenu")});
    tecla(Qt::Key_F3);
    EXPECT_EQ(textos(), (QStringList{NaoDisponivel}));
    EXPECT_TRUE(pdv->Panel13->isVisible());
    EXPECT_TRUE(pdv->isVisible());

    tecla(Qt::Key_Return);
    EXPECT_FALSE(pdv->Panel13->isVisible());
    EXPECT_EQ(pdv->PageControl1->currentIndex(), TPDV::PaginaItens);
    EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
    // Still the one message from F3: starting the sale added none.
    EXPECT_EQ(textos().size(), 1);

    // The screen closes only from the idle panel.
    EXPECT_FALSE(pdv->close());
    EXPECT_TRUE(pdv->isVisible());
    tecla(Qt::Key_Escape); // cancels the (empty) sale
    EXPECT_TRUE(pdv->Panel13->isVisible());
    EXPECT_TRUE(pdv->isVisible());
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(pdv->isVisible());
    EXPECT_EQ(textos().size(), 1);
}

// Goes through the items page's keys in situations where each must end in exactly one message,
// with the page and the total unchanged.
TEST_F(TelaDeVenda, PageZeroKeysThatRefuseOrSendAway)
{
    // A program without the customer, discount and delivery forms.
    RegistraFormulariosPDV();
    // These three are taken out of the registry, so keys that would open them must answer that the
    // operation is not available.
    RegistroFormularios::retira(QStringLiteral("TSelClientes"));
    RegistroFormularios::retira(QStringLiteral("TDescontos"));
    RegistroFormularios::retira(QStringLiteral("TFrmLocalEntrega"));
    abreTela();
    iniciaVenda();
    struct Caso
    {
        const char *nome;
        Qt::Key tecla;
        QString tipo;   // Label8
        Money total;    // TotalVenda
        QString mensagem;
    };
    // The same key gives different answers by sale type and total. F11 with a total of zero asks
    // for items first; with 10,00 it gets as far as the form and finds it unavailable.
    const Caso casos[] = {
        {"F12 sem venda", Qt::Key_F12, TPDV::VendaAVista, Money(), QStringLiteral("Não há venda cadastrada !!!")},
        {"F11 sem venda", Qt::Key_F11, TPDV::VendaAVista, Money(),
         QStringLiteral("Você deve cadastrar itens na venda para depois cadastrar o acréscimo ou desconto!!!")},
        {"F11 sem o formulario", Qt::Key_F11, TPDV::VendaAVista, reais(u"10"), NaoDisponivel},
        {"F3 a vista", Qt::Key_F3, TPDV::VendaAVista, Money(), NaoDisponivel},
        {"F3 a prazo", Qt::Key_F3, TPDV::VendaAPrazo, Money(),
         QStringLiteral("Esta opção é somente para vendas à vista. Para vendas a prazo ou recebimento pressione as "
                        "teclas correspondentes e o menu de clientes irá aparecer!!!")},
        {"F5", Qt::Key_F5, TPDV::VendaAVista, Money(), QStringLiteral("Rotina disponível apenas para módulo fiscal!!!")},
        {"F6 sem itens", Qt::Key_F6, TPDV::VendaAVista, Money(), QStringLiteral("Não há itens a serem excluídos !!!")},
        {"F8 a prazo", Qt::Key_F8, TPDV::VendaAPrazo, Money(),
         QStringLiteral("Rotina não disponível enquanto a VENDA A PRAZO estiver ativada!!!")},
        {"F9 recebimento", Qt::Key_F9, TPDV::Recebimento, Money(), QStringLiteral("Função disponível apenas para vendas!!!")},
        {"F9 a vista", Qt::Key_F9, TPDV::VendaAVista, Money(), NaoDisponivel},
        {"F10 sem itens", Qt::Key_F10, TPDV::VendaAVista, Money(), QStringLiteral("Não há nenhum item cadastrado!!!")},
    };
    for (const Caso &c : casos) {
        // All the cases run on one screen, so each sets the message list, the sale type, the total
        // and the focus again instead of relying on what the previous key left.
        mensagens.asked.clear();
        pdv->Label8->setText(c.tipo);
        pdv->TotalVenda = c.total;
        pdv->Edit1->setFocus();
        tecla(c.tecla);
        EXPECT_EQ(textos(), QStringList{c.mensagem}) << c.nome;
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaItens)) << c.nome;
        EXPECT_EQ(pdv->TotalVenda, c.total) << c.nome;
    }
    // F11 would ask for the manager's password, so this also shows that the missing form is
    // noticed before the password is requested.
    EXPECT_EQ(senhas.size(), 1u); // only the operator's at the start: no manager password was asked
    // The registry is shared by the process: the forms removed above are registered again for
    // whatever test runs next.
    RegistraFormulariosPagamento();
    RegistraFormulariosEntrega();
}

// Deletes a row picked in the grid and follows the total: 4,99 + 29,61 + 17,00 = 51,60, then 46,61
// without the first item and 17,00 without the second.
TEST_F(TelaDeVenda, F6DeletesTheRowChosenWithTheArrowKeys)
{
    abreTela();
    item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"4,99");
    item(Caixa, 2, QStringLiteral("7896422507462"), QStringLiteral("AMOXICILINA 500MG 21 CAPS"), u"1", u"32,9", u"3,29");
    item(Caixa, 3, QStringLiteral("7891058017392"), QStringLiteral("PARACETAMOL 750MG 20 CPR"), u"2", u"8,5");
    item(OutroCaixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"4,99",
         u"0,5");
    // The rows were inserted directly, so the total they add up to is set by hand for F6 to
    // subtract from.
    pdv->TotalVenda = reais(u"51,6");
    iniciaVenda();
    // Reads the inserted rows; moving to the last one puts the query where it would be after
    // registering the third item.
    dm.TBAuxVendas.atualiza();
    dm.TBAuxVendas.ultimo(); // the last registered item
    ASSERT_EQ(dm.TBAuxVendas.quantidade(), 3);

    // The arrow works from the entry field, so the operator needs no mouse to reach the grid.
    tecla(Qt::Key_Up); // the grid takes the focus
    EXPECT_EQ(pdv->focusWidget(), pdv->IB_Grid1);
    tecla(Qt::Key_Up);
    tecla(Qt::Key_Up);
    // Position 0 is the first row, item 1. The test stops here if another row is current, since F6
    // would delete that one.
    ASSERT_EQ(dm.TBAuxVendas.posicao(), 0);
    tecla(Qt::Key_F6);

    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    const std::vector<fb::Row> restantes =
        db.query(QStringLiteral("SELECT ITEM FROM AUXVENDAS WHERE CAIXA = ? ORDER BY ITEM"), {std::int64_t(Caixa)});
    ASSERT_EQ(restantes.size(), 2u);
    // The remaining items keep the numbers 2 and 3; a deletion does not renumber the sale.
    EXPECT_EQ(restantes[0].integer(QStringLiteral("ITEM")), 2);
    EXPECT_EQ(restantes[1].integer(QStringLiteral("ITEM")), 3);
    EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), OutroCaixa), 1);
    EXPECT_EQ(pdv->TotalVenda, reais(u"46,61"));
    EXPECT_EQ(pdv->Label11->text(), QStringLiteral("R$ 46,61"));
    EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
    EXPECT_EQ(pdv->IB_Grid1->model()->rowCount(), 2);
    // The savings banner counts this terminal's rows only.
    EXPECT_FALSE(pdv->PnDesconto->isHidden());
    // 46,61 + 3,29 of discount on item 2 = 49,90 before discounts. Counting the other terminal's
    // 0,50 would change all three figures but the new total.
    EXPECT_EQ(pdv->PnDesconto->text(), QStringLiteral("SUA CONTA FOI REDUZIDA DE R$ 49,90 PARA R$ 46,61!!! VOCÊ JÁ "
                                                      "ECONOMIZOU R$ 3,29!!!"));

    tecla(Qt::Key_Up);
    tecla(Qt::Key_F6); // the discounted item goes, and the banner with it
    // 46,61 - 29,61 leaves 17,00, the one item without a discount, so there is no saving left to
    // announce.
    EXPECT_EQ(pdv->TotalVenda, reais(u"17"));
    EXPECT_TRUE(pdv->PnDesconto->isHidden());
}

// Pages change only as the sale advances. A jump to the final page by mouse would skip the payment
// checks.
TEST_F(TelaDeVenda, ATabClickNeverChangesThePage)
{
    abreTela();
    iniciaVenda();
    QTabBar *abas = pdv->PageControl1->tabBar();
    // Clicks the middle of the tab's rectangle, as a user would, so the tab bar's own handling
    // takes part.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(TPDV::PaginaFinal).center());
    EXPECT_EQ(pdv->PageControl1->currentIndex(), TPDV::PaginaItens);
    pdv->PageControl1->setCurrentIndex(TPDV::PaginaPagamento); // nor does anyone else's change
    EXPECT_EQ(pdv->PageControl1->currentIndex(), TPDV::PaginaItens);
}

// On the payment page the first ENTER only takes the amount and leaves the field; the second asks
// to finish. 25,89 is one cent short of 25,90 and is refused, 25,90 gives no change and 50,00
// gives 24,10.
TEST_F(TelaDeVenda, CashPaymentEnterLeavesTheFieldFirstAndRefusesACentShort)
{
    struct Caso
    {
        const char16_t *dinheiro;
        bool aceito;
        // Change expected on the final page; empty for the refused amount, which never gets there.
        const char *troco;
    };
    const Caso casos[] = {{u"25,89", false, ""}, {u"25,90", true, "R$ 0,00"}, {u"50", true, "R$ 24,10"}};
    for (const Caso &c : casos) {
        const QString dinheiro = QString::fromUtf16(c.dinheiro);
        SCOPED_TRACE(dinheiro.toStdString());
        // Each amount starts from a new screen, since an accepted payment leaves the previous one
        // beyond the items page.
        TearDown();
        mensagens.asked.clear();
        abreTela();
        iniciaVenda();
        item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"4,99");
        item(Caixa, 2, QStringLiteral("7896422507462"), QStringLiteral("AMOXICILINA 500MG 21 CAPS"), u"1", u"20,91");
        // 4,99 + 20,91 = 25,90, set by hand because the rows bypassed the entry field.
        pdv->TotalVenda = reais(u"25,90");

        tecla(Qt::Key_F12);
        ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
        ASSERT_EQ(pdv->focusWidget(), pdv->hhfCurrencyEdit1);
        // F12 offers the full sale total as the cash amount, so paying exactly needs no typing.
        EXPECT_EQ(pdv->hhfCurrencyEdit1->value(), reais(u"25,9"));
        EXPECT_EQ(pdv->Label13->text(), QStringLiteral("R$ 25,90"));
        EXPECT_EQ(pdv->Label15->text(), QStringLiteral("Valor da Compra"));

        // Selects the offered total so that the typed amount replaces it instead of being inserted
        // into it.
        pdv->hhfCurrencyEdit1->selectAll();
        QTest::keyClicks(pdv->hhfCurrencyEdit1, dinheiro);
        tecla(Qt::Key_Return); // leaves the field only
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
        EXPECT_NE(pdv->focusWidget(), pdv->hhfCurrencyEdit1);
        EXPECT_EQ(pdv->Label12->text(), reais(c.dinheiro).formatCurrency());
        // The amount is on the board as soon as the field is left, before the payment is accepted
        // or refused.
        EXPECT_EQ(Q(pasta.path()).le(Q::ValorDinheiro), reais(c.dinheiro));
        EXPECT_TRUE(mensagens.asked.empty());

        tecla(Qt::Key_Return);
        if (!c.aceito) {
            EXPECT_EQ(textos(), QStringList{QStringLiteral(
                                    "O valor pago não pode ser menor que o valor da venda na venda à vista !!!")});
            EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
            EXPECT_EQ(pdv->Label10->text(), QStringLiteral("Dinheiro"));
            continue;
        }
        EXPECT_TRUE(mensagens.asked.empty());
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
        EXPECT_TRUE(pdv->Label31->isVisible());
        EXPECT_EQ(pdv->Label17->text(), QStringLiteral("R$ 25,90"));
        EXPECT_EQ(pdv->Label18->text(), reais(c.dinheiro).formatCurrency());
        EXPECT_EQ(pdv->Label20->text(), QString::fromLatin1(c.troco));
        EXPECT_EQ(pdv->Label27->text(), reais(c.dinheiro).formatCurrency());
        EXPECT_EQ(pdv->Label28->text(), QStringLiteral("R$ 0,00"));
        // From the final page ESC goes back one step; it does not cancel the sale, so both rows
        // must still be there.
        tecla(Qt::Key_Escape); // back to the payment
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
        EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 2);
    }
}

// A negative amount is refused as the field is left: the focus stays and the board is not changed.
// Zero is accepted, because other means of payment may cover the sale.
TEST_F(TelaDeVenda, ANegativeCashAmountIsRefusedAndTheFieldKeepsTheFocus)
{
    abreTela();
    iniciaVenda();
    item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"4,99");
    pdv->TotalVenda = reais(u"4,99");
    // One real already in cheques, so that the amount paid with zero cash is 1,00 and can be told
    // from an empty label.
    pdv->TotalCheques = reais(u"1");
    tecla(Qt::Key_F12);
    ASSERT_EQ(pdv->focusWidget(), pdv->hhfCurrencyEdit1);

    pdv->hhfCurrencyEdit1->selectAll();
    QTest::keyClicks(pdv->hhfCurrencyEdit1, QStringLiteral("-5"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("O valor a pagar em dinheiro não pode ser negativo!!!")});
    EXPECT_EQ(pdv->focusWidget(), pdv->hhfCurrencyEdit1);
    // The default of 9 would come back if the key were missing, so zero here means that zero is
    // what the board holds.
    EXPECT_EQ(Q(pasta.path()).le(Q::ValorDinheiro, reais(u"9")), Money()); // as the reset left it
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));

    mensagens.asked.clear();
    pdv->hhfCurrencyEdit1->selectAll();
    QTest::keyClicks(pdv->hhfCurrencyEdit1, QStringLiteral("0"));
    tecla(Qt::Key_Return); // zero is an amount: cheques and cards make the rest
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_EQ(Q(pasta.path()).le(Q::ValorDinheiro, reais(u"9")), Money());
    EXPECT_EQ(pdv->Label12->text(), QStringLiteral("R$ 1,00"));
}

// A text that is not an amount is said so on the panel and keeps the field:
// nothing falls back to the total the field was filled with.
TEST_F(TelaDeVenda, ACashTextThatIsNotAnAmountIsRefusedAndNothingFallsBack)
{
    // A point is not a decimal separator here, so "50.00" is refused like the letters; "5o" checks
    // that a text beginning with a digit is not read up to its first wrong character.
    for (const char *digitado : {"50.00", "abc", "5o"}) {
        SCOPED_TRACE(digitado);
        TearDown();
        mensagens.asked.clear();
        paineis.clear();
        abreTela();
        iniciaVenda();
        item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"25,9");
        pdv->TotalVenda = reais(u"25,90");
        tecla(Qt::Key_F12);
        ASSERT_EQ(pdv->focusWidget(), pdv->hhfCurrencyEdit1);

        pdv->hhfCurrencyEdit1->selectAll();
        QTest::keyClicks(pdv->hhfCurrencyEdit1, QString::fromLatin1(digitado));
        // A second ENTER and F4 are tried after the first refusal, because neither repeating the
        // key nor using another one may get past the invalid text.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Return, Qt::Key_F4}) {
            SCOPED_TRACE(key);
            tecla(key);
            // The window system gives the sale screen back its activation
            // when the panel closes.
            pdv->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(pdv.get()));
            EXPECT_EQ(paineis, QStringList{QStringLiteral("Valor inválido!!!")});
            // Cleared after each key, so that every key has to raise its own single panel.
            paineis.clear();
            EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
            EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
            EXPECT_EQ(QApplication::focusWidget(), pdv->hhfCurrencyEdit1);
            EXPECT_EQ(pdv->hhfCurrencyEdit1->text(), QString::fromLatin1(digitado)); // as typed
            // The refused text is left selected, so the correction typed afterwards replaces it
            // without a selectAll.
            EXPECT_EQ(pdv->hhfCurrencyEdit1->selectedText(), QString::fromLatin1(digitado));
            EXPECT_EQ(pdv->Label12->text(), QStringLiteral("R$ 0,00"));
            // Nothing reached the board: a missing key would give the default of 9, and the
            // offered total would give 25,90.
            EXPECT_EQ(Q(pasta.path()).le(Q::ValorDinheiro, reais(u"9")), Money());
        }

        // Corrected, it is taken and the change follows.
        QTest::keyClicks(pdv->hhfCurrencyEdit1, QStringLiteral("50,00"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(pdv->Label12->text(), QStringLiteral("R$ 50,00"));
        tecla(Qt::Key_Return);
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaFinal));
        // The change is worked out from the corrected amount: 50,00 - 25,90 = 24,10.
        EXPECT_EQ(pdv->Label20->text(), QStringLiteral("R$ 24,10"));
        EXPECT_TRUE(paineis.isEmpty());
        EXPECT_TRUE(mensagens.asked.empty());
    }
}

// Cancelling removes the terminal's rows from all four work tables and returns labels, total,
// counter and board to the values of a new sale.
TEST_F(TelaDeVenda, EscCancelsTheSaleWithEveryWorkRowOfTheTerminalOnly)
{
    abreTela();
    iniciaVenda();
    item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"4,99");
    pagamentosEmAndamento(Caixa);
    item(OutroCaixa, 1, QStringLiteral("7891058017392"), QStringLiteral("PARACETAMOL 750MG 20 CPR"), u"2", u"8,5");
    pagamentosEmAndamento(OutroCaixa);
    dm.TBAuxVendas.atualiza();
    // From here on each value is moved away from its starting one, so the checks after ESC can
    // tell a reset from a value that was never changed.
    Q(pasta.path()).grava(Q::NumeroCliente, 12);
    pdv->Label6->setText(QStringLiteral("12 - MARIA DA SILVA"));
    pdv->Label8->setText(TPDV::VendaAPrazo);
    pdv->TotalVenda = reais(u"4,99");
    pdv->ContadorItem = 2;
    pdv->Label11->setText(QStringLiteral("R$ 4,99"));

    tecla(Qt::Key_Escape);

    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    for (const char *tabela : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"}) {
        EXPECT_EQ(linhas(QLatin1String(tabela), Caixa), 0) << tabela;
        EXPECT_EQ(linhas(QLatin1String(tabela), OutroCaixa), 1) << tabela;
    }
    EXPECT_TRUE(pdv->Panel13->isVisible());
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("Nenhum"));
    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista);
    EXPECT_EQ(pdv->Label11->text(), QStringLiteral("R$ 0,00"));
    EXPECT_EQ(pdv->TotalVenda, Money());
    // The next sale numbers its items from 1 again.
    EXPECT_EQ(pdv->ContadorItem, 1);
    EXPECT_EQ(Q(pasta.path()).le(Q::NumeroCliente, -1), 0);
    EXPECT_EQ(dm.TBAuxVendas.quantidade(), 0);
}

// A card row that cannot be removed while its transaction is under way, so
// that PROC_DELETAAUXILIAR fails, until cartaoConcluido.
void cartaoEmAndamento(const test::ShopDatabase &db)
{
    db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE_CARTAO 'Transação de cartão em andamento'"));
    // The sequence works as a switch for the trigger. Its value is not undone by a rollback, so it
    // can be changed independently of the screen's transactions.
    db.executeImmediate(QStringLiteral("CREATE SEQUENCE GEN_TESTE_CARTAO"));
    // GEN_ID with a step of 0 reads the sequence without moving it: while it is 0 the delete is
    // refused, and after cartaoConcluido it is allowed.
    db.executeImmediate(QStringLiteral("CREATE TRIGGER TRG_TESTE_CARTAO FOR AUXCARTAO BEFORE DELETE AS "
                                       "BEGIN IF (GEN_ID(GEN_TESTE_CARTAO, 0) = 0) THEN EXCEPTION E_TESTE_CARTAO; END"));
    // The trigger needs both rights to reach its own exception; without them the delete would fail
    // with a different text from the one the tests look for.
    db.executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_CARTAO TO TRIGGER TRG_TESTE_CARTAO"));
    db.executeImmediate(QStringLiteral("GRANT USAGE ON SEQUENCE GEN_TESTE_CARTAO TO TRIGGER TRG_TESTE_CARTAO"));
}

void cartaoConcluido(const test::ShopDatabase &db)
{
    // Moves the sequence from 0 to 1. RDB$DATABASE has a single row, so the step is taken once.
    db.query(QStringLiteral("SELECT GEN_ID(GEN_TESTE_CARTAO, 1) AS N FROM RDB$DATABASE"));
}

// The refused card row must keep the other three tables from being cleared as well, and the
// screen, total and board must still describe the same sale.
TEST_F(TelaDeVenda, FailingCancellationLeavesTheSaleAsItWas)
{
    // Installed before the screen opens, which does no harm: the start finds no card row to
    // delete, so the trigger does not fire.
    cartaoEmAndamento(db);
    abreTela();
    iniciaVenda();
    item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"4,99");
    pagamentosEmAndamento(Caixa);
    dm.TBAuxVendas.atualiza();
    Q(pasta.path()).grava(Q::NumeroCliente, 12);
    pdv->Label6->setText(QStringLiteral("12 - MARIA DA SILVA"));
    pdv->TotalVenda = reais(u"4,99");
    pdv->Label11->setText(QStringLiteral("R$ 4,99"));

    tecla(Qt::Key_Escape);

    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_TRUE(mensagens.asked[0].text.contains(QStringLiteral("Transação de cartão em andamento")))
        << mensagens.asked[0].text.toStdString();
    // One row in each table, so a deletion made before the card row failed has been undone with
    // it.
    for (const char *tabela : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"})
        EXPECT_EQ(linhas(QLatin1String(tabela), Caixa), 1) << tabela;
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaItens));
    EXPECT_EQ(pdv->Label6->text(), QStringLiteral("12 - MARIA DA SILVA"));
    EXPECT_EQ(pdv->Label11->text(), QStringLiteral("R$ 4,99"));
    EXPECT_EQ(pdv->TotalVenda, reais(u"4,99"));
    // The board is not part of the database transaction, so it must not be cleared until the
    // deletion has succeeded.
    EXPECT_EQ(Q(pasta.path()).le(Q::NumeroCliente, -1), 12);
    EXPECT_EQ(dm.TBAuxVendas.quantidade(), 1);
}

// ESC on the payment page whose cancellation the database refuses keeps the
// payment page as it was, the customer's discount with it: F12 cannot write
// that discount a second time (100,00 -> 90,00 -> 81,00).
TEST_F(TelaDeVenda, AFailedCancellationOfThePaymentKeepsItAndTheCustomerDiscountIsWrittenOnce)
{
    cartaoEmAndamento(db);
    // 10% on cash sales; applied to the single item of 100,00 it gives the discount of 10,00
    // traced below.
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, DESCONTOVISTA, DESCONTOPRAZO) "
                              "VALUES (12, 'MARIA DA SILVA', 10, 0)"));
    abreTela();
    iniciaVenda();
    item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"100");
    pagamentosEmAndamento(Caixa);
    dm.TBAuxVendas.atualiza();
    Q(pasta.path()).grava(Q::NumeroCliente, 12);
    pdv->Label6->setText(QStringLiteral("12 - MARIA DA SILVA"));
    pdv->TotalVenda = reais(u"100");
    // Lists the discount rows of this terminal. A sale-level discount is stored as a row of its
    // own with a negative total, so two entries here would mean that it was written twice.
    const auto descontos = [&] {
        QStringList valores;
        for (const fb::Row &linha : db.query(QStringLiteral("SELECT VALORTOTAL FROM AUXVENDAS WHERE CAIXA = ? AND "
                                                            "CODIGOPRODUTO = 'XXDESCONTOXX'"),
                                             {std::int64_t(Caixa)}))
            valores << linha.money(QStringLiteral("VALORTOTAL")).value_or(Money()).format(2);
        return valores;
    };

    tecla(Qt::Key_F12);
    ASSERT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    ASSERT_EQ(pdv->TotalVenda, reais(u"90"));
    // F12 announced the discount on the panel. That text is removed so that the loop can check
    // that no second announcement follows.
    paineis.clear();

    // The card row cannot go: the sale stays, and so does its payment page.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_F12}) {
        SCOPED_TRACE(key);
        mensagens.asked.clear();
        tecla(key);
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
        // The amount of the discount stays with the page. Together with the total of 90,00 it
        // shows that neither key took it back or applied it again.
        EXPECT_EQ(pdv->ValorAcrescimoDesconto, reais(u"-10"));
        EXPECT_EQ(pdv->TotalVenda, reais(u"90"));
        EXPECT_EQ(pdv->Label13->text(), QStringLiteral("R$ 90,00"));
        EXPECT_EQ(pdv->Label6->text(), QStringLiteral("12 - MARIA DA SILVA"));
        EXPECT_EQ(descontos(), QStringList{QStringLiteral("-10,00")});
        EXPECT_EQ(linhas(QStringLiteral("AUXCARTAO"), Caixa), 1);
        EXPECT_TRUE(paineis.isEmpty());
    }

    // Once it can, ESC cancels the whole sale.
    cartaoConcluido(db);
    mensagens.asked.clear();
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    // With the card row free to go, the same key now ends the sale, and the discount row
    // disappears with the others.
    EXPECT_TRUE(pdv->painelLivre());
    EXPECT_EQ(pdv->ValorAcrescimoDesconto, Money());
    EXPECT_EQ(pdv->TotalVenda, Money());
    EXPECT_TRUE(descontos().isEmpty());
    for (const char *tabela : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"})
        EXPECT_EQ(linhas(QLatin1String(tabela), Caixa), 0) << tabela;
}

// PROC_CADASTRAITEMNAVENDA as far as the sale-level row goes: the row the
// receipt lists as "Desconto Adicional" or "Acréscimo Adicional".
// The item procedure refusing every write, as the database refuses a row it
// cannot take.
void procedimentoQueRecusa(const test::ShopDatabase &db)
{
    db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE_LINHA 'Linha de venda recusada pelo banco'"));
    // Takes the place of the real procedure under the same name. The parameter list is spelled out
    // so that the call still fits and fails inside the body, with the exception's text.
    db.executeImmediate(QStringLiteral(
        "CREATE OR ALTER PROCEDURE PROC_CADASTRAITEMNAVENDA (SEQUENCIAL INTEGER, CODIGOPRODUTO VARCHAR(20),"
        " QUANTIDADE NUMERIC(15,3), TIPOVENDA INTEGER, CAIXA INTEGER, PESAGEM CHAR(1), VALORDESCONTO NUMERIC(15,2),"
        " ITEM INTEGER, DESCONTOPERSONALIZADO NUMERIC(15,4), DESCONTOITEM NUMERIC(15,2), NUMEROSERIE VARCHAR(20),"
        " NUMEROCOO INTEGER, QUANTIDADEEMBALAGEM NUMERIC(15,4), QUANTIDADEDIARIA NUMERIC(15,4), DATAMOVIMENTO DATE,"
        " CODIGOCLIENTE INTEGER, FARMACIAPOPULAR CHAR(1)) AS "
        "BEGIN EXCEPTION E_TESTE_LINHA; END"));
    // Lets the procedure raise the exception, so that its own text is what reaches the screen.
    db.executeImmediate(
        QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_LINHA TO PROCEDURE PROC_CADASTRAITEMNAVENDA"));
}

// F12 applies the customer's percentage to the total and writes it as a sale-level row. The amount
// is rounded to the cent before it is used anywhere, so the row, the total, the board and the
// panel agree.
TEST_F(TelaDeVenda, CustomerDiscountOfF12IsRoundedToTheCent)
{
    struct Caso
    {
        const char *nome;
        // False replaces the procedure with one that refuses the row; the total must then stay at
        // 10,15.
        bool procedimento;   // the procedure takes the row
        const char16_t *percentual;
        QString tipo;
        const char16_t *total;     // after F12
        QString painel;            // the message panel
    };
    // 10,15 - 0,51 = 9,64 and 10,15 - 0,34 = 9,81. The panel shows the percentage as registered
    // and the amount as rounded.
    const Caso casos[] = {
        // 5% of 10,15 is 0,5075: 0,51 to the cent, not 0,5075.
        {"a vista", true, u"5", TPDV::VendaAVista, u"9,64",
         QStringLiteral("Foi concedido um desconto adicional de 5% no valor de R$ 0,51!!!")},
        // 3,3333% of 10,15 is 0,33832...
        {"fracao", true, u"3,3333", TPDV::VendaAVista, u"9,81",
         QStringLiteral("Foi concedido um desconto adicional de 3,3333% no valor de R$ 0,34!!!")},
        // A write the database refuses changes nothing (last: the real body goes).
        {"procedimento recusa", false, u"5", TPDV::VendaAVista, u"10,15", QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        mensagens.asked.clear();
        paineis.clear();
        db.execute(QStringLiteral("DELETE FROM AUXVENDAS"));
        // The customer is inserted in the first case and updated in later ones, so the same number
        // 12 serves every percentage.
        db.execute(QStringLiteral("UPDATE OR INSERT INTO CLIENTES (CODIGO, NOME, DESCONTOVISTA, DESCONTOPRAZO) "
                                  "VALUES (12, 'MARIA DA SILVA', ?, 0) MATCHING (CODIGO)"),
                   {fb::toValue(reais(c.percentual))});
        if (!c.procedimento)
            procedimentoQueRecusa(db);
        abreTela();
        iniciaVenda();
        item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"10,15");
        dm.TBAuxVendas.atualiza();
        Q(pasta.path()).grava(Q::NumeroCliente, 12);
        pdv->Label6->setText(QStringLiteral("12 - MARIA DA SILVA"));
        pdv->TotalVenda = reais(u"10,15");

        tecla(Qt::Key_F12);

        EXPECT_EQ(pdv->TotalVenda, reais(c.total));
        EXPECT_EQ(pdv->Label13->text(), reais(c.total).formatCurrency());
        EXPECT_EQ(pdv->hhfCurrencyEdit1->value(), reais(c.total));
        // The payment page opens even when the discount could not be written; the sale simply goes
        // on at its full price.
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
        // The server's current date is read in the same query as the row, so both dates come from
        // one clock.
        const std::vector<fb::Row> descontos = db.query(
            QStringLiteral("SELECT ITEM, VALORTOTAL, DATAMOVIMENTO, NUMEROSERIE, NUMEROCOO, "
                           "CURRENT_DATE AS HOJE FROM AUXVENDAS WHERE CAIXA = ? AND CODIGOPRODUTO = 'XXDESCONTOXX'"),
            {std::int64_t(Caixa)});
        if (c.procedimento) {
            // Negative, as a discount is stored: 9,64 - 10,15 = -0,51.
            const Money desconto = reais(c.total) - reais(u"10,15");
            EXPECT_EQ(paineis, QStringList{c.painel});
            EXPECT_TRUE(mensagens.asked.empty());
            EXPECT_EQ(pdv->ValorAcrescimoDesconto, desconto);
            EXPECT_EQ(Q(pasta.path()).le(Q::ValorDesconto), desconto);
            ASSERT_EQ(descontos.size(), 1u);
            EXPECT_EQ(descontos[0].money(QStringLiteral("VALORTOTAL")), desconto);
            EXPECT_EQ(descontos[0].integer(QStringLiteral("ITEM")), 1); // the current item number
            EXPECT_EQ(descontos[0].date(QStringLiteral("DATAMOVIMENTO")), descontos[0].date(QStringLiteral("HOJE")));
            EXPECT_EQ(descontos[0].string(QStringLiteral("NUMEROSERIE")), QStringLiteral("NAOFISCAL"));
            EXPECT_GT(*descontos[0].integer(QStringLiteral("NUMEROCOO")), 0);
        } else {
            EXPECT_TRUE(paineis.isEmpty());
            ASSERT_EQ(mensagens.asked.size(), 1u);
            EXPECT_TRUE(mensagens.asked[0].text.contains(QStringLiteral("Linha de venda recusada pelo banco")))
                << mensagens.asked[0].text.toStdString();
            // The refused discount leaves no trace on the screen, on the board or in the table, so
            // it cannot be counted later in the sale.
            EXPECT_EQ(pdv->ValorAcrescimoDesconto, Money());
            EXPECT_EQ(Q(pasta.path()).le(Q::ValorDesconto), Money());
            EXPECT_TRUE(descontos.empty());
        }
    }
}

// F11 asks for the manager's password, opens the discount form, writes the amount chosen there as
// a sale-level row and then continues as F12 would, up to the payment page.
TEST_F(TelaDeVenda, F11AsksTheManagerWritesTheRowAndGoesOnAsF12)
{
    // A bare dialog takes the registered name, so the test controls what the form does and needs
    // none of its real fields.
    RegistroFormularios::registra(QStringLiteral("TDescontos"), [](QWidget *dono) {
        auto *form = new QDialog(dono);
        form->setObjectName(QStringLiteral("Descontos"));
        return form;
    });
    int modo = -1;
    outroFormulario = [&](QDialog &form) {
        // The property is read while the form is open, so it must have been set by the screen
        // before showing it.
        modo = form.property("Modo").toInt();
        // The form hands back its result through this field of the sale screen. A positive amount
        // is a surcharge and a negative one a discount.
        pdv->ValorAcrescimoDesconto = reais(u"2"); // a surcharge
        endModal(form, ModalResult::Ok);
    };
    abreTela();
    iniciaVenda();
    item(Caixa, 1, QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG 10 CPR"), u"1", u"10,15");
    pdv->TotalVenda = reais(u"10,15");
    // As after one registered item, which was inserted directly here.
    pdv->ContadorItem = 2;

    tecla(Qt::Key_F11);
    RegistroFormularios::retira(QStringLiteral("TDescontos"));
    RegistraFormulariosPagamento(); // the program's own again

    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    // The order matters: the operator's password belongs to the start of the screen and the
    // manager's to F11.
    EXPECT_EQ(senhas, (std::vector<TSenhaGerente::Modo>{TSenhaGerente::Modo::Operador, TSenhaGerente::Modo::Gerente}));
    EXPECT_EQ(modo, 1); // the sale mode of the discount form
    // The counter moves from 2 to 3 and the row carries 3, unlike the discount row of F12, which
    // takes the current number.
    EXPECT_EQ(pdv->ContadorItem, 3);
    // 10,15 + 2,00 of surcharge = 12,15.
    EXPECT_EQ(pdv->TotalVenda, reais(u"12,15"));
    const std::vector<fb::Row> linha = db.query(
        QStringLiteral("SELECT ITEM, VALORTOTAL FROM AUXVENDAS WHERE CODIGOPRODUTO = 'XXACRESCIMOXX'"));
    ASSERT_EQ(linha.size(), 1u);
    EXPECT_EQ(linha[0].integer(QStringLiteral("ITEM")), 3);
    EXPECT_EQ(linha[0].money(QStringLiteral("VALORTOTAL")), reais(u"2"));
    // F12 followed: the payment page with the new total.
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    EXPECT_EQ(pdv->Label13->text(), QStringLiteral("R$ 12,15"));
}

// The database tells whether the server is gone, never the network's echo:
// a lost connection whose server takes no new one ends the program, though
// the echo answers; any other error is only shown, though it does not.
TEST_F(TelaDeVenda, UnhandledErrorsCloseTheProgramOnlyWhenTheServerIsGone)
{
    test::PortaTCPLocal semServidor;
    // Opening and closing a port yields a number on which connections are refused at once, with no
    // waiting for a timeout.
    semServidor.fecha(); // nothing listens there
    const QString servidorFora = QStringLiteral("127.0.0.1/") + QString::number(semServidor.porta());
    // The error is recognised as a lost connection by its code, so the code has to be given along
    // with the text.
    const fb::FbError perdida(QStringLiteral("Error reading data from the connection."), {isc_net_read_err});
    struct Caso
    {
        const char *nome;
        bool responde;      // the echo
        QString servidor;   // the connection's server
        // Holds exceptions of different classes in one table without cutting them down to their
        // base class.
        std::exception_ptr erro;
        bool fecha;
        QStringList mensagens;
        QStringList paineis;
    };
    const QString falha = QStringLiteral("Falha na Conexão com o servidor!!! O sistema será fechado!!!");
    // The echo's answer is set against the expected result in each case: no answer where the
    // screen stays open, an answer where it closes. A decision based on the echo would therefore
    // fail. The text FECHAR closes the program without any message.
    const Caso casos[] = {
        // No server: the error is only shown.
        {"motor local", false, QString(), std::make_exception_ptr(std::runtime_error("qualquer")), false,
         {QStringLiteral("qualquer")}, {}},
        {"FECHAR", true, QStringLiteral("srv"), std::make_exception_ptr(std::runtime_error("FECHAR")), true, {}, {}},
        // The connection answers.
        {"outro erro", false, QStringLiteral("srv"),
         std::make_exception_ptr(std::runtime_error("Campo CODIGO não encontrado")), false,
         {QStringLiteral("Campo CODIGO não encontrado")}, {}},
        {"conexão perdida, servidor fora", true, servidorFora, std::make_exception_ptr(perdida), true, {}, {falha}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        mensagens.asked.clear();
        paineis.clear();
        // A case may have left the connection closed, and the next screen needs it to open.
        if (!dm.Conectado())
            db.connect(dm);
        abreTela();
        iniciaVenda(); // a sale under way: only the handler may close the screen now
        // Calls made while the screen was opening are dropped, so only those caused by the error
        // handler would be counted.
        pinger.calls.clear();
        pinger.answers = c.responde;
        // Set after the screen is open, so that only the handler's check of the server uses this
        // address.
        dm.ParametrosIBDolvero.server = c.servidor;

        try {
            // Throwing and catching again gives reportException the exception with its real class,
            // as a handler around an event would receive it.
            std::rethrow_exception(c.erro);
        } catch (const std::exception &erro) {
            reportException(pdv.get(), erro);
        }

        EXPECT_TRUE(pinger.calls.empty());
        EXPECT_EQ(pdv->isVisible(), !c.fecha);
        EXPECT_EQ(textos(), c.mensagens);
        EXPECT_EQ(paineis, c.paineis);
        // The unreachable address must not stay behind for the next case's opening.
        dm.ParametrosIBDolvero.server.clear();
    }
}

// A connection that no longer answers is lost whatever the error was: its
// server taking no new one, the program ends.
TEST_F(TelaDeVenda, AConnectionThatNoLongerAnswersIsLostWhateverTheError)
{
    test::PortaTCPLocal semServidor;
    semServidor.fecha();
    abreTela();
    iniciaVenda();
    // Points at a port where nobody listens, so the attempt to connect again fails and the server
    // counts as gone.
    dm.ParametrosIBDolvero.server = QStringLiteral("127.0.0.1/") + QString::number(semServidor.porta());
    try {
        dm.IBDolvero.disconnect(); // let go all the same: as a handle the server no longer knows
    } catch (const std::exception &) {
    }
    // The same ordinary error text that is merely shown in the test above; here the dead
    // connection decides, and the screen closes.
    reportException(pdv.get(), std::runtime_error("Campo CODIGO não encontrado"));
    EXPECT_FALSE(pdv->isVisible());
    EXPECT_TRUE(mensagens.asked.empty());
    EXPECT_EQ(paineis, QStringList{QStringLiteral("Falha na Conexão com o servidor!!! O sistema será fechado!!!")});
    EXPECT_TRUE(pinger.calls.empty());
    // Restored before the fixture ends, which may still use the connection's settings.
    dm.ParametrosIBDolvero.server.clear();
}

// While one form is opening, a request for another returns None without creating it. The mark that
// blocks it must be released even when the open form ends with an exception, or no form could be
// opened again.
TEST_F(TelaDeVenda, AFormAskedForWhileOneIsOpeningIsNotOpened)
{
    abreTela();
    int outros = 0;
    RegistroFormularios::registra(QStringLiteral("TFormaA"), [](QWidget *dono) { return new QDialog(dono); });
    // Counts in the factory, so it shows whether the form was created at all, not just whether it
    // was shown.
    RegistroFormularios::registra(QStringLiteral("TFormaB"), [&](QWidget *dono) {
        ++outros;
        return new QDialog(dono);
    });
    // Starts as Ok so that None can only come from the refused call.
    ModalResult dentro = ModalResult::Ok;
    // Runs inside TFormaA: asks for the second form and then throws, which covers the refusal and
    // the release of the mark in one pass.
    outroFormulario = [&](QDialog &form) {
        EXPECT_TRUE(pdv->AbrindoFormulario());
        dentro = pdv->ChamaFormulario(QStringLiteral("TFormaB"), ModoFormulario::Modal);
        throw std::runtime_error("falha no formulário");
    };
    // The exception does not reach the caller; the form that raised it counts as cancelled.
    EXPECT_EQ(pdv->ChamaFormulario(QStringLiteral("TFormaA"), ModoFormulario::Modal), ModalResult::Cancel);
    EXPECT_EQ(dentro, ModalResult::None);
    EXPECT_EQ(outros, 0);
    EXPECT_FALSE(pdv->AbrindoFormulario()); // also after the form raised

    // The same form that was refused before now opens and returns its own result, so the block has
    // really been lifted.
    outroFormulario = [](QDialog &form) { endModal(form, ModalResult::Ok); };
    EXPECT_EQ(pdv->ChamaFormulario(QStringLiteral("TFormaB"), ModoFormulario::Modal), ModalResult::Ok);
    EXPECT_EQ(outros, 1);
    // Removes the names registered for this test, since the factories capture local variables or
    // serve no other test.
    RegistroFormularios::retira(QStringLiteral("TFormaA"));
    RegistroFormularios::retira(QStringLiteral("TFormaB"));
}

} // namespace
