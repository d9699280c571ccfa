// The card and cheque submenu of the payment page, shown as a TEF build
// shows it, with the fake card-payment client.

#include "common/janelas/CurrencyEdit.h"
#include "pos/pagamentos/TCartao.h"
#include "tests/pos/tef/VendaComTef.h"

#include <QComboBox>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using MenuCC = test::VendaComTef;

TEST_F(MenuCC, TheAmountPayableByTefTakesTheBaseOfTheSaleTypeAndAddsBackWhatTefApprovedAbove)
{
    abreTela();
    // The three bases differ so that a result shows which one was used. Cash 10, cheques 5 and
    // cards 20 make 35 already paid, which leaves 65 of 100, 5 of 40 and 35 of 70.
    pdv->TotalVenda = reais(u"100");
    pdv->ValorEntrada = reais(u"40");
    pdv->ValorRecebimento = reais(u"70");
    pdv->hhfCurrencyEdit1->setValue(reais(u"10"));
    pdv->TotalCheques = reais(u"5");
    pdv->TotalCartoes = reais(u"20");
    struct Caso
    {
        QString tipo;
        const char16_t *diferenca;
        const char16_t *esperado;
    };
    // A difference of 3,5 is added to what is left, as in 65 to 68,5. A type outside the four
    // known ones gives 0, and the difference is not added there.
    const Caso casos[] = {
        {TPDV::VendaAVista, u"0", u"65"},      {TPDV::VendaAVista, u"3,5", u"68,5"},
        {TPDV::VendaAPrazo, u"0", u"5"},       {TPDV::VendaAPrazo, u"3,5", u"8,5"},
        {TPDV::Recebimento, u"0", u"35"},      {TPDV::Recebimento, u"3,5", u"38,5"},
        {TPDV::Convenio, u"0", u"35"},         {TPDV::Convenio, u"3,5", u"38,5"},
        {QStringLiteral("Pré-Venda"), u"0", u"0"}, {QStringLiteral("Pré-Venda"), u"3,5", u"0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.tipo + QLatin1Char(' ') + QString::fromUtf16(c.diferenca)).toStdString());
        // The sale type is taken from the text of this label, so setting the text is enough to
        // change the case.
        pdv->Label8->setText(c.tipo);
        pdv->DiferencaTEF = reais(c.diferenca);
        EXPECT_EQ(pdv->ValorMaximoPermitidoTEF(), reais(c.esperado));
    }
    // The pending transactions are the client's.
    EXPECT_EQ(pdv->NumeroTransacoesTEF(), 0);
    tef->pendentes = {{reais(u"10"), QStringLiteral("VISA"), QStringLiteral("1")},
                      {reais(u"20"), QStringLiteral("VISA"), QStringLiteral("2")}};
    // The number of entries counts, not their amounts or their card: two of the same card are 2.
    EXPECT_EQ(pdv->NumeroTransacoesTEF(), 2);
}

TEST_F(MenuCC, EachMenuListsItsRowsWithTheirKeys)
{
    abreTela();
    pdv->MontaMenuCC(QStringLiteral("Cheque"));
    EXPECT_EQ(rowsMenu(), (QStringList{QStringLiteral("1 - CHEQUE SOB CONSULTA/1"),
                                       QStringLiteral("2 - CHEQUE SEM CONSULTA/2"),
                                       QStringLiteral("ESC - ABANDONAR A OPERAÇÃO/ESC")}));
    EXPECT_EQ(pdv->LinhaMenuCC(), 1);
    // "Dinheiro" has no menu of its own and gets the card rows, just like "Cartão".
    for (const QString &outro : {QStringLiteral("Cartão"), QStringLiteral("Dinheiro")}) {
        pdv->MontaMenuCC(outro);
        EXPECT_EQ(rowsMenu(), (QStringList{QStringLiteral("1 - VENDA COM CARTÃO T.E.F./1"),
                                           QStringLiteral("2 - VENDA COM CARTÃO OFF-LINE/2"),
                                           QStringLiteral("ESC - ABANDONAR A OPERAÇÃO/ESC")}));
        EXPECT_EQ(pdv->LinhaMenuCC(), 1);
    }
    // Column 1 holds the key that picks the row. It is there for the program and is not shown to
    // the operator.
    EXPECT_TRUE(pdv->DBGMenu->isColumnHidden(1));
    // The program's own client is the inactive one.
    test::TelaDeVenda::TearDown();
    // A second data module on the same folder, without a client handed to it, so it shows what the
    // program starts with.
    pos::TDatacliente semTef(pasta.path());
    EXPECT_FALSE(semTef.TEF->ativo());
    EXPECT_TRUE(semTef.TEF->respostasPendentes().empty());
    abreTela();
    // The panel is hidden at creation, in its place.
    EXPECT_TRUE(pdv->PNMenuCC->isHidden());
    EXPECT_EQ(pdv->PNMenuCC->geometry(), QRect(25, 170, 390, 150));
}

TEST_F(MenuCC, ADigitWithoutARowDoesNothingAndEscClosesThePanelOpeningNothing)
{
    vendaNoPagamento(QStringLiteral("5"));
    mostraMenu(QStringLiteral("Cartão"));
    // The menu has rows 1 and 2, so 3 matches nothing and the panel must stay open.
    tecla(Qt::Key_3);
    EXPECT_FALSE(pdv->PNMenuCC->isHidden());
    EXPECT_TRUE(abertos.isEmpty());

    tecla(Qt::Key_Escape);
    EXPECT_TRUE(pdv->PNMenuCC->isHidden());
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_TRUE(paineis.isEmpty());
    EXPECT_TRUE(tef->chamadas.isEmpty());
    // ESC only left the submenu: the sale is still on page 1.
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 1);
    // The focus has to return to the payment page or to something on it; left on the hidden panel,
    // the operator's next key would not reach the page.
    EXPECT_TRUE(pdv->PageControl1->isAncestorOf(pdv->focusWidget()) || pdv->focusWidget() == pdv->PageControl1);
}

TEST_F(MenuCC, RowOneWithNothingLeftToPayShowsTheMessageAndOpensNoWindow)
{
    for (const QString &tipo : {QStringLiteral("Cartão"), QStringLiteral("Cheque")}) {
        SCOPED_TRACE(tipo.toStdString());
        // Each round starts with a new screen. The two lists are emptied as well, or the second
        // round would still find the panel of the first.
        TearDown();
        paineis.clear();
        abertos.clear();
        abreTela();
        iniciaVenda();
        digita(QStringLiteral("5*789100"));
        tecla(Qt::Key_F12); // the cash field holds the whole amount
        tecla(Qt::Key_Return);
        mostraMenu(tipo);
        tecla(Qt::Key_1);
        // Cash already covers the total, so the maximum for TEF is 0. The refusal comes before a
        // window opens, and the submenu closes all the same.
        EXPECT_EQ(paineis, QStringList{TPDV::ValorMaximoUltrapassado});
        EXPECT_TRUE(abertos.isEmpty());
        EXPECT_TRUE(pdv->PNMenuCC->isHidden());
        EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
        ASSERT_TRUE(pdv->ZeraArquivoIni());
    }
}

TEST_F(MenuCC, RowTwoOpensTheTypedInFormsAndThePagesWaitForTheOperator)
{
    vendaNoPagamento(QStringLiteral("5"));
    abreForm = [](QDialog &form) {
        auto *cartao = qobject_cast<TCartao *>(&form);
        // A failed ASSERT here leaves just this handler, so the form would stay unfilled and the
        // checks after the key would fail too.
        ASSERT_TRUE(cartao);
        cartao->CbAdministradora->setCurrentIndex(0);
        cartao->CbOperacao->setCurrentIndex(0);
        cartao->hhfCurrencyEdit3->setValue(Money::parse(u"50").value());
        // Setting the value from code is not the same as leaving the field, so the exit handler is
        // called by hand after it.
        cartao->hhfCurrencyEdit3Exit();
    };
    mostraMenu(QStringLiteral("Cartão"));
    tecla(Qt::Key_2);
    EXPECT_EQ(abertos, QStringList{QStringLiteral("TCartao")});
    EXPECT_EQ(pdv->TotalCartoes, reais(u"50"));
    EXPECT_EQ(pdv->Label12->text(), QStringLiteral("R$ 50,00"));
    // The 50 is booked, but the sale does not finish by itself: the page stays and the sale's row
    // is still in AUXVENDAS.
    EXPECT_TRUE(pdv->paginaMostrada(TPDV::PaginaPagamento));
    EXPECT_EQ(linhas(QStringLiteral("AUXVENDAS"), Caixa), 1);
    // The cheque menu's row 2 is the typed-in cheque.
    abreForm = {};
    mostraMenu(QStringLiteral("Cheque"));
    tecla(Qt::Key_2);
    // The list keeps growing over the test, so TCartao from the first part comes first.
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("TCartao"), QStringLiteral("TCheque")}));
    // Neither of the typed-in forms goes through the card-payment client.
    EXPECT_TRUE(tef->chamadas.isEmpty());
}

} // namespace
