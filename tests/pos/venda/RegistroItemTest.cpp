/*
 * Types codes into the sale screen's entry field as an operator would, and checks what reaches the
 * AUXVENDAS rows, the running total, the item counter and the operator's messages. A test opens
 * the screen with abreTela, starts a sale with iniciaVenda and then sends keys with digita or
 * tecla. Company settings are changed before iniciaVenda, because that is when they are read.
 * Dialog messages are collected in mensagens and panel texts in paineis, two separate channels,
 * while outroFormulario drives the search form. Tests with a table of cases rebuild the screen for
 * each case and clear the lists they compare.
 */
#include "common/janelas/ChamaFormulario.h"
#include "pos/venda/QuadroVenda.h"
#include "pos/venda/TPesqProdutos.h"
#include "tests/pos/venda/CatalogoDeTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using VendaComCatalogo = test::VendaComCatalogo;

// Expected through the message dialogs (textos()), while the text for a quantity of zero or less
// is expected on the panel (paineis). The two must not be swapped in the cases below.
const QString QuantidadeInvalida = QStringLiteral("Quantidade Inválida!!!");
const QString QuantidadeNaoPositiva = QStringLiteral("Quantidade não pode ser menor ou igual a zero!!!");

// The text before the star is the quantity and the rest the code; without a star the quantity is
// 1. With 789100 at 10,00, "2,5*789100" gives 2,500 and 25,00. The auxiliary code dip500 is stored
// under the product's main code: 3 x 12,35 = 37,05.
TEST_F(VendaComCatalogo, QuantityStarCodeWithADecimalCommaOnly)
{
    struct Caso
    {
        const char *nome;
        QString texto;
        QStringList itens;    // the terminal's rows afterwards
        // Dialog texts expected, compared as a whole list, so an extra message fails the case as
        // much as a missing one.
        QStringList mensagens;
        QStringList paineis;
    };
    // A malformed quantity (point, thousands separator, nothing before the star, a fourth decimal)
    // is told apart from a well-formed one that is zero or negative: the first kind expects a
    // dialog, the second a panel. A fourth decimal is refused, not rounded.
    const Caso casos[] = {
        {"virgula", QStringLiteral("2,5*789100"), {QStringLiteral("789100 2,500 25,00")}, {}, {}},
        {"so o codigo", QStringLiteral("789100"), {QStringLiteral("789100 1,000 10,00")}, {}, {}},
        {"codigo auxiliar", QStringLiteral("3*dip500"), {QStringLiteral("7891000100103 3,000 37,05")}, {}, {}},
        {"ponto", QStringLiteral("2.5*789100"), {}, {QuantidadeInvalida}, {}},
        {"milhar", QStringLiteral("1.000*789100"), {}, {QuantidadeInvalida}, {}},
        {"sem quantidade", QStringLiteral("*789100"), {}, {QuantidadeInvalida}, {}},
        {"quatro decimais", QStringLiteral("1,2345*789100"), {}, {QuantidadeInvalida}, {}},
        {"zero", QStringLiteral("0*789100"), {}, {}, {QuantidadeNaoPositiva}},
        {"negativa", QStringLiteral("-2*789100"), {}, {}, {QuantidadeNaoPositiva}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework runs TearDown once, after the whole test, so the loop calls it to drop the
        // previous case's screen before opening a new one.
        TearDown();
        // Clears the rows of all terminals, so that itens() and somaDoCaixa() see only what this
        // case writes.
        db.execute(QStringLiteral("DELETE FROM AUXVENDAS"));
        // Both recorders accumulate; left uncleared, the texts of an earlier case would break the
        // exact comparisons below.
        mensagens.asked.clear();
        paineis.clear();
        abreTela();
        iniciaVenda();

        digita(c.texto);

        EXPECT_EQ(itens(), c.itens);
        EXPECT_EQ(textos(), c.mensagens);
        EXPECT_EQ(paineis, c.paineis);
        // Accepted or refused, the entry field keeps the focus, so the next code can be typed
        // without touching the mouse.
        EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
        if (c.itens.isEmpty()) {
            // Refused before anything: the text stays to be corrected.
            EXPECT_EQ(pdv->Edit1->text(), c.texto.toUpper());
            // ContadorItem is the number the next item will take: it starts at 1 and moves only
            // when a row is written.
            EXPECT_EQ(pdv->ContadorItem, 1);
            EXPECT_EQ(pdv->TotalVenda, Money());
            continue;
        }
        EXPECT_TRUE(pdv->Edit1->text().isEmpty());
        EXPECT_EQ(pdv->ContadorItem, 2);
        // The total kept on the screen is compared with the sum of the rows in the database, so
        // the two cannot drift apart unnoticed.
        EXPECT_EQ(pdv->TotalVenda, somaDoCaixa());
        EXPECT_EQ(pdv->Label11->text(), somaDoCaixa().formatCurrency());
        EXPECT_EQ(pdv->IB_Grid1->model()->rowCount(), 1);
    }
}

// Registers three items in one sale: 10,00 + 2 x 12,35 + 10,00 = 44,70. A repeated code is not
// merged into its earlier row.
TEST_F(VendaComCatalogo, ItemsFollowOneAnotherWithTheirNumbersAndTheRunningTotal)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("789100"));
    digita(QStringLiteral("2*7891000100103"));
    digita(QStringLiteral("789100")); // the same code again is another item

    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("789100 1,000 10,00"), QStringLiteral("7891000100103 2,000 24,70"),
                                    QStringLiteral("789100 1,000 10,00")}));
    // Read in SEQUENCIAL order, so the loop checks that ITEM runs 1, 2, 3 in the order the rows
    // were created.
    const std::vector<fb::Row> numeros = db.query(
        QStringLiteral("SELECT ITEM FROM AUXVENDAS WHERE CAIXA = ? ORDER BY SEQUENCIAL"), {std::int64_t(Caixa)});
    ASSERT_EQ(numeros.size(), 3u);
    for (std::size_t i = 0; i < numeros.size(); ++i)
        EXPECT_EQ(numeros[i].integer(QStringLiteral("ITEM")), std::int64_t(i + 1));
    // Three items are registered, so the next one would be number 4.
    EXPECT_EQ(pdv->ContadorItem, 4);
    EXPECT_EQ(pdv->TotalVenda, reais(u"44,7"));
    EXPECT_EQ(pdv->Label11->text(), QStringLiteral("R$ 44,70"));
    EXPECT_EQ(dm.TBAuxVendas.posicao(), 2); // on the last one registered
}

// A 13-character label carries the product in its first seven characters and a price after them.
// The weight is that price divided by the price per kilo, 5,00 / 20,00 = 0,250, and a typed
// quantity multiplies it: 2 x 0,250 = 0,500 for 10,00.
TEST_F(VendaComCatalogo, WeighedLabelIsLookedUpByItsFirstSevenCharacters)
{
    struct Caso
    {
        const char *nome;
        QString texto;
        QString item;
    };
    const Caso casos[] = {
        // R$ 5,00 of cotton at 20,00 the kilo: 0,250 kg.
        {"etiqueta", QStringLiteral("2001234005000"), QStringLiteral("2001234 0,250 5,00")},
        // Two packages of the same label.
        {"duas embalagens", QStringLiteral("2*2001234005000"), QStringLiteral("2001234 0,500 10,00")},
        // 11 characters: a code like any other.
        {"onze caracteres", QStringLiteral("20012340050"), QStringLiteral("20012340050 1,000 3,00")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        db.execute(QStringLiteral("DELETE FROM AUXVENDAS"));
        mensagens.asked.clear();
        abreTela();
        iniciaVenda();
        digita(c.texto);
        EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
        // Comparing with a one-element list also proves that the label produced a single row.
        EXPECT_EQ(itens(), QStringList{c.item});
        EXPECT_EQ(pdv->TotalVenda, somaDoCaixa());
    }
}

// An unknown code opens the product search with the typed text already in it. Choosing a product
// only fills the entry field; a further ENTER is needed to register it.
TEST_F(VendaComCatalogo, ACodeOfNoProductOpensTheSearchAndTheChoiceWaitsInTheEntryField)
{
    QString pesquisado;
    // Starts at -1, a count no grid can give, so the check for one row also fails if the search
    // never opened.
    int linhasNaPesquisa = -1;
    // Runs while the search is open. The values are copied out here because the form may no longer
    // exist when digita returns.
    outroFormulario = [&](QDialog &form) {
        auto *pesquisa = qobject_cast<TPesqProdutos *>(&form);
        // A failed ASSERT inside the lambda leaves only the lambda; the test itself goes on to its
        // own checks.
        ASSERT_NE(pesquisa, nullptr);
        pesquisado = pesquisa->IB_IncSearch1->text();
        linhasNaPesquisa = pesquisa->IB_Grid1->model()->rowCount();
        ASSERT_GT(linhasNaPesquisa, 0);
        QTest::keyClick(pesquisa->IB_IncSearch1, Qt::Key_Down); // to the grid
        EXPECT_EQ(pesquisa->focusWidget(), pesquisa->IB_Grid1);
        QTest::keyClick(pesquisa->IB_Grid1, Qt::Key_Return); // selects
    };
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("DIPIRONA"));

    EXPECT_EQ(pesquisado, QStringLiteral("DIPIRONA"));
    EXPECT_EQ(linhasNaPesquisa, 1);
    EXPECT_EQ(pdv->Edit1->text(), QStringLiteral("7891000100103"));
    // With the cursor in front of the code, a quantity such as "3*" can be typed straight away and
    // lands before it.
    EXPECT_EQ(pdv->Edit1->cursorPosition(), 0);
    EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
    EXPECT_TRUE(itens().isEmpty()); // not registered: the operator presses ENTER
    EXPECT_TRUE(mensagens.asked.empty());

    // The search handler is dropped because the field now holds a code that exists, so no search
    // is expected on this ENTER.
    outroFormulario = nullptr;
    tecla(Qt::Key_Return);
    EXPECT_EQ(itens(), QStringList{QStringLiteral("7891000100103 1,000 12,35")});
}

// A name typed in the entry field is looked up as a code first: one longer
// than the codes (20 characters) finds no code and opens the search too.
TEST_F(VendaComCatalogo, ANameLongerThanACodeOpensTheSearchWithIt)
{
    // The full name has 27 characters and the shortened one typed below 21, just one past the
    // longest code. Both must find this product.
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL) "
                              "VALUES ('SORO500', 'SORO FISIOLOGICO 0,9% 500ML', 5, 10)"));
    abreTela();
    iniciaVenda();
    for (const QString &texto :
         {QStringLiteral("SORO FISIOLOGICO 0,9% 500ML"), QStringLiteral("soro fisiologico 0,9%")}) {
        SCOPED_TRACE(texto.toStdString());
        QString pesquisado;
        QStringList encontrados;
        outroFormulario = [&](QDialog &form) {
            auto *pesquisa = qobject_cast<TPesqProdutos *>(&form);
            ASSERT_NE(pesquisa, nullptr);
            pesquisado = pesquisa->IB_IncSearch1->text();
            // Reads the codes from the search's own query, which shows which product was found and
            // not merely how many.
            for (const fb::Row &linha : pesquisa->Q.linhas())
                encontrados << linha.string(QStringLiteral("CODIGO"));
            // The search is left without a choice: the test is about the text it was opened with,
            // and no item may be registered.
            QTest::keyClick(pesquisa->IB_IncSearch1, Qt::Key_Escape);
            QTest::keyClick(pesquisa->IB_IncSearch1, Qt::Key_Escape);
        };
        // Text left from the previous pass would otherwise mix with what is typed now.
        pdv->Edit1->clear();
        digita(texto);
        EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
        EXPECT_EQ(pesquisado, texto.toUpper()); // the entry field writes in capitals
        EXPECT_EQ(encontrados, QStringList{QStringLiteral("SORO500")});
        EXPECT_TRUE(itens().isEmpty());
    }
}

// F7 opens the search in the middle of an entry. The chosen code is put after the "3*" already
// typed, and ENTER then registers 3 x 10,00 = 30,00.
TEST_F(VendaComCatalogo, F7AfterAQuantityKeepsItInFrontOfTheChosenCode)
{
    outroFormulario = [&](QDialog &form) {
        auto *pesquisa = qobject_cast<TPesqProdutos *>(&form);
        ASSERT_NE(pesquisa, nullptr);
        QTest::keyClicks(pesquisa->IB_IncSearch1, QStringLiteral("VITAMINA"));
        QTest::mouseClick(pesquisa->BitBtn1, Qt::LeftButton);
    };
    abreTela();
    iniciaVenda();
    // Typed without ENTER, so the entry is still incomplete when F7 arrives.
    QTest::keyClicks(pdv->Edit1, QStringLiteral("3*"));
    tecla(Qt::Key_F7);
    EXPECT_EQ(pdv->Edit1->text(), QStringLiteral("3*789100"));
    outroFormulario = nullptr;
    tecla(Qt::Key_Return);
    EXPECT_EQ(itens(), QStringList{QStringLiteral("789100 3,000 30,00")});
}

TEST_F(VendaComCatalogo, RefusalsOfTheProductBeforeTheWrite)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET BLOQUEIAESTOQUENEGATIVO = 'Y'"));
    abreTela();
    iniciaVenda();
    // A product without a price is refused before the stock is looked at
    // (it has none).
    digita(QStringLiteral("SEMPRECO"));
    // The price message comes through a dialog and the stock message would come on the panel, so
    // the empty paineis shows that the stock rule was not reached.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Produto com Preço de venda zerado!!!")});
    EXPECT_TRUE(paineis.isEmpty());
    EXPECT_TRUE(itens().isEmpty());
    EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
}

// The rule compares the typed quantity with the stock of 5, then adds what open sales already
// hold. 6 exceeds 5 by itself; 3 fits, but 3 + 3 held elsewhere is 6 and is refused, with the held
// amount in the text; 2 + 3 = 5 just fits.
TEST_F(VendaComCatalogo, StockRuleCountsWhatTheOpenSalesOfEveryTerminalHold)
{
    // 3 of the 5 in stock are in another terminal's open sale.
    item(OutroCaixa, 1, QStringLiteral("ESTOQUE5"), QStringLiteral("LUVA"), u"3", u"4");
    struct Caso
    {
        const char *nome;
        const char *regra;  // PADRAO.BLOQUEIAESTOQUENEGATIVO
        QString texto;
        QStringList paineis;
        bool registrado;
    };
    const Caso casos[] = {
        {"mais que o estoque", "Y", QStringLiteral("6*ESTOQUE5"),
         {QStringLiteral("Quantidade ultrapassa o estoque.\nEstoque: 5,000")}, false},
        {"mais que o livre", "Y", QStringLiteral("3*ESTOQUE5"),
         {QStringLiteral("Quantidade ultrapassa o estoque.\nEstoque: 5,000\nJá Lançado: 3,000")}, false},
        {"o livre", "Y", QStringLiteral("2*ESTOQUE5"), {}, true},
        {"sem a regra", "N", QStringLiteral("6*ESTOQUE5"), {}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        // Only this terminal's rows go: the 3 units held by the other terminal must remain for all
        // the cases.
        db.execute(QStringLiteral("DELETE FROM AUXVENDAS WHERE CAIXA = ?"), {std::int64_t(Caixa)});
        db.execute(QStringLiteral("UPDATE PADRAO SET BLOQUEIAESTOQUENEGATIVO = ?"), {QString::fromLatin1(c.regra)});
        mensagens.asked.clear();
        paineis.clear();
        abreTela();
        iniciaVenda(); // reads the company settings again

        digita(c.texto);

        EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
        EXPECT_EQ(paineis, c.paineis);
        EXPECT_EQ(itens().size(), c.registrado ? 1 : 0);
        // The field is emptied after a stock refusal too, unlike an invalid quantity, whose text
        // stays to be corrected.
        EXPECT_TRUE(pdv->Edit1->text().isEmpty());
        EXPECT_EQ(pdv->ContadorItem, c.registrado ? 2 : 1);
    }
    EXPECT_EQ(itens(OutroCaixa).size(), 1);
}

// A stock query that fails does not stop the sale: the item is written, 6 x 4,00 = 24,00, and the
// operator sees neither a dialog nor a panel.
TEST_F(VendaComCatalogo, StockRuleThatCannotBeCheckedLetsTheItemGo)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET BLOQUEIAESTOQUENEGATIVO = 'Y'"));
    abreTela();
    iniciaVenda();
    // The rule's stock query cannot run: 6 of the 5 in stock go.
    pdv->Itens.QEstoque.setSql(QStringLiteral("SELECT COLUNA_QUE_NAO_EXISTE AS ESTOQUE FROM PRODUTOS"));
    // The condition still takes the product code, so the unknown column is the only reason for the
    // query to fail.
    pdv->Itens.QEstoque.setWhere({QStringLiteral("WHERE CODIGO = :CODIGO")});
    digita(QStringLiteral("6*ESTOQUE5"));
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    EXPECT_TRUE(paineis.isEmpty());
    EXPECT_EQ(itens(), QStringList{QStringLiteral("ESTOQUE5 6,000 24,00")});
}

// The refusal needs both a credit sale and a customer whose agreement blocks the product's
// subclass. Each of the last two cases removes one of these conditions and expects the item to
// pass.
TEST_F(VendaComCatalogo, AgreementBlocksItsSubclassOnCreditSalesOnly)
{
    struct Caso
    {
        const char *nome;
        QString tipo;
        QString procura; // the customer query's current row
        bool recusado;
    };
    const Caso casos[] = {
        {"prazo, convenio que bloqueia", TPDV::VendaAPrazo, QStringLiteral("40"), true},
        {"vista, mesmo cliente", TPDV::VendaAVista, QStringLiteral("40"), false},
        {"prazo, sem cliente", TPDV::VendaAPrazo, QStringLiteral("999"), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        db.execute(QStringLiteral("DELETE FROM AUXVENDAS"));
        mensagens.asked.clear();
        paineis.clear();
        abreTela();
        iniciaVenda();
        // The query is closed and opened again because the new PROCURA selects a row only when the
        // query runs.
        dm.TBClientes.fecha();
        dm.TBClientes.parametro(QStringLiteral("PROCURA"), c.procura);
        dm.TBClientes.abre();
        // The sale type is taken from this label's text, so changing the label is enough to turn
        // the sale into a credit sale.
        pdv->Label8->setText(c.tipo);

        digita(QStringLiteral("BLOQ01"));

        EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
        if (c.recusado) {
            EXPECT_EQ(paineis, QStringList{QStringLiteral(
                                   "A venda desta subclasse de produtos não é permitida para este convênio!!!")});
            EXPECT_TRUE(itens().isEmpty());
        } else {
            EXPECT_TRUE(paineis.isEmpty());
            EXPECT_EQ(itens(), QStringList{QStringLiteral("BLOQ01 1,000 15,00")});
        }
        EXPECT_TRUE(pdv->Edit1->text().isEmpty());
        EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
    }
}

// Writes five items under changing conditions: the credit promotion price 9,00; 12,35 less the
// customer's 20%, 9,88; 12,35 less the operator's 2,00, 10,35; 9,88 again; and the payment plan's
// 25%. The total is 48,38.
TEST_F(VendaComCatalogo, TheWriteTakesTheSaleTypeTheCustomerAndTheItemDiscount)
{
    db.execute(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMPRAZO = 9 WHERE CODIGO = '789100'"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA')"));
    db.execute(QStringLiteral("INSERT INTO DESCONTOCLIENTESUBSECAO (CODIGOCLIENTE, SUBSECAO, DESCONTOVISTA, "
                              "DESCONTOPRAZO) VALUES (12, 1, 20, 0)"));
    abreTela();
    iniciaVenda();
    pdv->Label8->setText(TPDV::VendaAPrazo);
    digita(QStringLiteral("789100")); // the credit price
    pdv->Label8->setText(TPDV::VendaAVista);
    // The customer number goes to the board kept in the shop folder, where the item write finds
    // it; no customer form is involved.
    QuadroVenda(pasta.path()).grava(QuadroVenda::NumeroCliente, 12);
    digita(QStringLiteral("7891000100103")); // the customer's 20% on subclass 1
    pdv->DescontoItem = reais(u"2");
    digita(QStringLiteral("7891000100103")); // the operator's discount, once
    // Once used, the operator's discount returns to the value that means none is waiting, so the
    // next item falls back to the customer's 20%. While it was set it replaced that percentage and
    // was not added to it.
    EXPECT_EQ(pdv->DescontoItem, Money::fromRaw(-10000));
    digita(QStringLiteral("7891000100103"));
    // A custom payment plan: the chosen plan's discount.
    QuadroVenda(pasta.path()).grava(QuadroVenda::NumeroCliente, 0);
    db.execute(QStringLiteral("INSERT INTO FORMASPAGAMENTO (CODIGO, NOME, DESCONTO, TIPO) VALUES (1, 'CHEQUE 30', 25, 'P')"));
    // The plan was inserted behind the query's back, so the query is read again for the plan to
    // become its current row.
    pdv->TBFormasPag.atualiza();
    pdv->Panel14->show();
    digita(QStringLiteral("7891000100103"));

    // In the last row 25% of 12,35 is 3,0875, and the expected 9,27 corresponds to 3,08 being
    // taken off.
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("789100 1,000 9,00"), QStringLiteral("7891000100103 1,000 9,88"),
                                    QStringLiteral("7891000100103 1,000 10,35"),
                                    QStringLiteral("7891000100103 1,000 9,88"),
                                    QStringLiteral("7891000100103 1,000 9,27")}));
    EXPECT_EQ(pdv->TotalVenda, reais(u"48,38"));
}

// When the database refuses the row, the item counter, the total and the grid's rows stay as the
// previous item left them, but the entry field is emptied and the waiting item discount is used
// up.
TEST_F(VendaComCatalogo, AFailedWriteChangesNothingOnTheScreen)
{
    db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE_ITEM 'Item recusado pelo banco'"));
    // The trigger refuses one product only, so the first item is registered and gives the screen a
    // state to preserve.
    db.executeImmediate(QStringLiteral("CREATE TRIGGER TRG_TESTE_ITEM FOR AUXVENDAS BEFORE INSERT AS "
                                       "BEGIN IF (NEW.CODIGOPRODUTO = 'ESTOQUE5') THEN EXCEPTION E_TESTE_ITEM; END"));
    // Lets the trigger raise the exception, so that the insert fails with its text and not with a
    // missing privilege.
    db.executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_ITEM TO TRIGGER TRG_TESTE_ITEM"));
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("789100"));
    pdv->DescontoItem = reais(u"1");
    digita(QStringLiteral("ESTOQUE5"));

    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_TRUE(mensagens.asked[0].text.contains(QStringLiteral("Item recusado pelo banco")));
    EXPECT_EQ(itens(), QStringList{QStringLiteral("789100 1,000 10,00")});
    EXPECT_EQ(pdv->ContadorItem, 2);
    EXPECT_EQ(pdv->TotalVenda, reais(u"10"));
    EXPECT_EQ(pdv->Label11->text(), QStringLiteral("R$ 10,00"));
    EXPECT_TRUE(pdv->Edit1->text().isEmpty());
    EXPECT_EQ(pdv->DescontoItem, Money::fromRaw(-10000)); // passed, so spent
}

// Here the insert succeeds and reading the sale back fails. The screen can no longer show what was
// sold, so it tells the error on the panel and closes, leaving the written row in the table.
TEST_F(VendaComCatalogo, ARowWrittenButNotReadBackEndsTheProgramWithTheError)
{
    abreTela();
    iniciaVenda();
    // The sale's rows can no longer be read.
    dm.TBAuxVendas.setSql(QStringLiteral("SELECT SEQUENCIAL, VALORTOTAL, COLUNA_PERDIDA FROM AUXVENDAS"));
    digita(QStringLiteral("789100"));

    // Stops the test here if no panel appeared, since the next line reads the first one.
    ASSERT_EQ(paineis.size(), 1);
    EXPECT_TRUE(paineis[0].contains(QStringLiteral("COLUNA_PERDIDA"))) << paineis[0].toStdString();
    EXPECT_EQ(itens(), QStringList{QStringLiteral("789100 1,000 10,00")}); // the write stands
    EXPECT_FALSE(pdv->Panel13->isHidden()); // the idle panel first, so that the screen may close
    EXPECT_FALSE(pdv->isVisible()); // the sale screen closed: the program ends
    EXPECT_EQ(pdv->TotalVenda, Money());
}

} // namespace
