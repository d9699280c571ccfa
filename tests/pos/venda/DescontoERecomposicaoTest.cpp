/*
 * Drives the sale screen over the test catalogue to check how item discounts and the return to a
 * cash sale rewrite the terminal's rows in AUXVENDAS. Items are typed as an operator would, the
 * grid chooses the row, and the change comes from GravaDescontoItem, F10 or F4. Each test then
 * compares the stored rows with the total the screen holds, which must stay equal to their sum.
 * The discount form is replaced or removed through RegistroFormularios, and the tests that do so
 * register the program's own forms again before they end.
 */
#include "common/janelas/ChamaFormulario.h"
#include "pos/dados/FormularioDoModulo.h"
#include "pos/pagamentos/TDescontos.h"
#include "pos/principal/FormulariosPDV.h"
#include "pos/venda/QuadroVenda.h"
#include "tests/pos/venda/CatalogoDeTeste.h"

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using VendaComCatalogo = test::VendaComCatalogo;

// The value DescontoItem holds when no discount is pending. It must differ from Money(), because a
// discount of 0 is a real instruction: it clears the discount a row already has.
const Money Nenhum = Money::fromRaw(-10000);

// The rows of the terminal: "code subtotal discount total".
QStringList linhasComDesconto(const test::ShopDatabase &db)
{
    // Reads the rows back from the database rather than from the screen's dataset, so a change
    // that was only shown and never stored is noticed.
    QStringList lista;
    for (const fb::Row &linha : db.query(QStringLiteral("SELECT CODIGOPRODUTO, SUBTOTAL, DESCONTO, VALORTOTAL FROM "
                                                        "AUXVENDAS WHERE CAIXA = 7 ORDER BY SEQUENCIAL")))
        lista << linha.string(QStringLiteral("CODIGOPRODUTO")) + QLatin1Char(' ')
                + linha.money(QStringLiteral("SUBTOTAL"))->format(2) + QLatin1Char(' ')
                + linha.money(QStringLiteral("DESCONTO"))->format(2) + QLatin1Char(' ')
                + linha.money(QStringLiteral("VALORTOTAL"))->format(2);
    return lista;
}

TEST_F(VendaComCatalogo, ItemDiscountRewritesTheChosenRowAndTheTotalIsTheSumAgain)
{
    abreTela();
    iniciaVenda();
    digita(QStringLiteral("2*789100"));
    digita(QStringLiteral("7891000100103"));
    // The first Up only moves from the entry field to the grid; the second goes from the last row
    // to the first. The discount is written to the row where TBAuxVendas stands, hence the check
    // of the position.
    tecla(Qt::Key_Up); // the grid, on the last row
    tecla(Qt::Key_Up);
    ASSERT_EQ(dm.TBAuxVendas.posicao(), 0);

    // DescontoItem is the input of GravaDescontoItem. The chosen row falls from 20,00 to 17,50,
    // and with the other item's 12,35 the sale totals 29,85.
    pdv->DescontoItem = reais(u"2,5");
    ASSERT_TRUE(pdv->GravaDescontoItem());
    EXPECT_EQ(linhasComDesconto(db), (QStringList{QStringLiteral("789100 20,00 2,50 17,50"),
                                                  QStringLiteral("7891000100103 12,35 0,00 12,35")}));
    // The pending discount is used up by the call; left in place, it could pass to another item.
    EXPECT_EQ(pdv->DescontoItem, Nenhum);
    EXPECT_EQ(pdv->TotalVenda, reais(u"29,85"));
    EXPECT_EQ(pdv->Label11->text(), QStringLiteral("R$ 29,85"));
    // Rewriting the row must not move the grid, as the next two discounts of this test rely on
    // still standing on the first row.
    EXPECT_EQ(dm.TBAuxVendas.posicao(), 0);
    EXPECT_FALSE(pdv->PnDesconto->isHidden());
    EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
    const std::vector<fb::Row> linha =
        db.query(QStringLiteral("SELECT ITEM, QUANTIDADE FROM AUXVENDAS WHERE CODIGOPRODUTO = '789100'"));
    EXPECT_EQ(linha[0].integer(QStringLiteral("ITEM")), 1); // the row keeps its number and quantity
    // The raw value counts thousandths, so 2000 is the typed quantity 2.
    EXPECT_EQ(linha[0].quantity(QStringLiteral("QUANTIDADE")), Quantity::fromRaw(2000));

    // A discount of 0 is no discount: the row goes back to its price.
    pdv->DescontoItem = Money();
    ASSERT_TRUE(pdv->GravaDescontoItem());
    EXPECT_EQ(linhasComDesconto(db).first(), QStringLiteral("789100 20,00 0,00 20,00"));
    EXPECT_EQ(pdv->TotalVenda, reais(u"32,35"));
    EXPECT_TRUE(pdv->PnDesconto->isHidden());

    // A discount the database refuses (the whole value) changes nothing.
    pdv->DescontoItem = reais(u"20");
    // A discount of 20,00 on a subtotal of 20,00 would leave nothing to pay. The refusal gives one
    // message, and the pending discount is dropped here too, so it is not tried again by accident.
    EXPECT_FALSE(pdv->GravaDescontoItem());
    EXPECT_EQ(mensagens.asked.size(), 1u);
    EXPECT_EQ(linhasComDesconto(db).first(), QStringLiteral("789100 20,00 0,00 20,00"));
    EXPECT_EQ(pdv->TotalVenda, reais(u"32,35"));
    EXPECT_EQ(pdv->DescontoItem, Nenhum);
}

TEST_F(VendaComCatalogo, F10OpensTheDiscountFormInItemModeAndWritesWhatItSet)
{
    struct Caso
    {
        const char *nome;
        ModalResult fim;
        bool selecionados; // the terminal has rows in AUXSELECIONAPRODUTO
        QString linha;     // the discounted row afterwards
    };
    // The row starts with a discount of 2,00. Ok writes the 3,00 set by the form, and a plain
    // cancel keeps the 2,00. Cancelling while the terminal has selected products removes the
    // discount, and the row returns to 20,00.
    const Caso casos[] = {
        {"ok", ModalResult::Ok, false, QStringLiteral("789100 20,00 3,00 17,00")},
        {"cancelado", ModalResult::Cancel, false, QStringLiteral("789100 20,00 2,00 18,00")},
        {"cancelado com selecionados", ModalResult::Cancel, true, QStringLiteral("789100 20,00 0,00 20,00")},
    };
    // A bare QDialog stands in for the form. It declares none of the properties read below, so
    // they exist on it only if the sale screen set them by name.
    RegistroFormularios::registra(QStringLiteral("TDescontos"), [](QWidget *dono) { return new QDialog(dono); });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The test framework tears down once per test, but this loop opens the screen once per
        // case, so the teardown is called by hand before each one.
        TearDown();
        db.execute(QStringLiteral("DELETE FROM AUXSELECIONAPRODUTO"));
        if (c.selecionados)
            db.execute(QStringLiteral("INSERT INTO AUXSELECIONAPRODUTO (SEQUENCIAL, CAIXA, CODIGOPRODUTO, QUANTIDADE) "
                                      "VALUES (1, 7, '789100', 1)"));
        dm.TBAuxProd.fecha(); // the sale screen opens it
        mensagens.asked.clear();
        // Filled by the callback while the form is open, inside the F10 key press, and checked
        // after that call returns.
        std::map<QString, QVariant> propriedades;
        QString produtoPosicionado;
        outroFormulario = [&](QDialog &form) {
            for (const char *nome : {"Modo", "Produto", "Quantidade", "ValorUnitario", "SubTotal", "Desconto",
                                     "ValorTotal"})
                propriedades[QLatin1String(nome)] = form.property(nome);
            produtoPosicionado = pdv->Itens.TBVerificaProduto.linhaAtual()->string(QStringLiteral("CODIGO"));
            // The form gives its answer through the screen's DescontoItem, and the modal result
            // only says whether to use it.
            if (c.fim == ModalResult::Ok)
                pdv->DescontoItem = reais(u"3");
            endModal(form, c.fim);
        };
        abreTela();
        iniciaVenda();
        // Set before the first item is typed, the discount goes into that item: 20,00 - 2,00 =
        // 18,00. That is the state in which F10 finds the row.
        pdv->DescontoItem = reais(u"2");
        digita(QStringLiteral("2*789100"));
        digita(QStringLiteral("7891000100103"));
        tecla(Qt::Key_Up);
        tecla(Qt::Key_Up);

        tecla(Qt::Key_F10);

        EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
        EXPECT_EQ(propriedades[QStringLiteral("Modo")].toInt(), 4);
        EXPECT_EQ(propriedades[QStringLiteral("Produto")].toString(), QStringLiteral("VITAMINA C 1G"));
        // The form receives display texts, not numbers: three decimals for the quantity and two
        // for the amounts.
        EXPECT_EQ(propriedades[QStringLiteral("Quantidade")].toString(), QStringLiteral("2,000"));
        EXPECT_EQ(propriedades[QStringLiteral("ValorUnitario")].toString(), QStringLiteral("10,00"));
        EXPECT_EQ(propriedades[QStringLiteral("SubTotal")].toString(), QStringLiteral("20,00"));
        EXPECT_EQ(propriedades[QStringLiteral("Desconto")].toString(), QStringLiteral("2,00"));
        EXPECT_EQ(propriedades[QStringLiteral("ValorTotal")].toString(), QStringLiteral("18,00"));
        // The other product was typed last, so the screen has to move this lookup back to the
        // row's product before it opens the form.
        EXPECT_EQ(produtoPosicionado, QStringLiteral("789100"));
        EXPECT_EQ(linhasComDesconto(db).first(), c.linha);
        // The total differs by case (29,35, 30,35 and 32,35 with the second item's 12,35), so it
        // is compared with the stored sum.
        EXPECT_EQ(pdv->TotalVenda, somaDoCaixa());
        EXPECT_EQ(pdv->DescontoItem, Nenhum);
        EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
    }
    RegistroFormularios::retira(QStringLiteral("TDescontos"));
    RegistraFormulariosPDV(); // the program's own again
}

TEST_F(VendaComCatalogo, F10WithoutTheDiscountFormChangesNoRow)
{
    // A program without the discount form.
    RegistraFormulariosPDV();
    RegistroFormularios::retira(QStringLiteral("TDescontos"));
    // With selected products a cancelled form would clear the discount. The row keeping its 2,00
    // below shows that a form that cannot be opened is not treated as a cancelled one.
    db.execute(QStringLiteral("INSERT INTO AUXSELECIONAPRODUTO (SEQUENCIAL, CAIXA, CODIGOPRODUTO, QUANTIDADE) "
                              "VALUES (1, 7, '789100', 1)"));
    abreTela();
    iniciaVenda();
    pdv->DescontoItem = reais(u"2");
    digita(QStringLiteral("2*789100"));
    tecla(Qt::Key_F10);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Operação não disponível para este módulo!!!")});
    EXPECT_EQ(linhasComDesconto(db), QStringList{QStringLiteral("789100 20,00 2,00 18,00")});
    EXPECT_EQ(pdv->TotalVenda, reais(u"18"));
    RegistraFormulariosPDV();
}

TEST_F(VendaComCatalogo, BackToACashSaleRepricesEveryRowAndTheTotalIsTheSumEvenWhenOneFails)
{
    // These prices apply while the sale is on credit: 11,00 + 3,00 + 2 x 11,00 = 36,00. The cash
    // prices are 10,00, 4,00 and 12,35, so each row has to change on the way back.
    db.execute(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMPRAZO = 11 WHERE CODIGO IN ('789100', '7891000100103')"));
    db.execute(QStringLiteral("UPDATE PRODUTOS SET PRECOPROMPRAZO = 3 WHERE CODIGO = 'ESTOQUE5'"));
    // The second row, once written, cannot be written again.
    db.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE_RECOMPOE 'Linha presa por outra operação'"));
    // The trigger fires on updates only, so the item can still be registered and fails just when
    // it is repriced. The exception has to exist before the trigger that names it.
    db.executeImmediate(QStringLiteral("CREATE TRIGGER TRG_TESTE_RECOMPOE FOR AUXVENDAS BEFORE UPDATE AS BEGIN "
                                       "IF (NEW.CODIGOPRODUTO = 'ESTOQUE5') THEN EXCEPTION E_TESTE_RECOMPOE; END"));
    db.executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE_RECOMPOE TO TRIGGER TRG_TESTE_RECOMPOE"));
    abreTela();
    iniciaVenda();
    // The sale type is kept in the label itself, so writing its text is enough to have the next
    // items priced as a credit sale.
    pdv->Label8->setText(TPDV::VendaAPrazo);
    pdv->Label6->setText(QStringLiteral("12 - MARIA"));
    digita(QStringLiteral("789100"));
    digita(QStringLiteral("ESTOQUE5"));
    digita(QStringLiteral("2*7891000100103"));
    ASSERT_EQ(pdv->TotalVenda, reais(u"36"));
    tecla(Qt::Key_Up);
    tecla(Qt::Key_Up); // the grid on the second row
    ASSERT_EQ(dm.TBAuxVendas.posicao(), 1);
    // The focus leaves the grid but its position stays on the second row, so the checks after F4
    // can tell a restored position from one reset to the first or last row.
    pdv->Edit1->setFocus();

    tecla(Qt::Key_F4); // no payment plans: back to a cash sale

    EXPECT_EQ(pdv->Label8->text(), TPDV::VendaAVista);
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_TRUE(mensagens.asked[0].text.contains(QStringLiteral("Linha presa por outra operação")));
    // The failed row keeps its credit price of 3,00, and the row after it is still repriced to 2 x
    // 12,35 = 24,70. One refusal does not stop the others.
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("789100 1,000 10,00"), QStringLiteral("ESTOQUE5 1,000 3,00"),
                                    QStringLiteral("7891000100103 2,000 24,70")}));
    EXPECT_EQ(pdv->TotalVenda, somaDoCaixa());
    // The sum of what is really stored: 10,00 + 3,00 + 24,70. Adding up the intended cash prices
    // would give 38,70 and disagree with the rows.
    EXPECT_EQ(pdv->TotalVenda, reais(u"37,7"));
    EXPECT_EQ(pdv->Label11->text(), QStringLiteral("R$ 37,70"));
    EXPECT_EQ(dm.TBAuxVendas.posicao(), 1);
    EXPECT_EQ(pdv->IB_Grid1->model()->rowCount(), 3);
    // The failure must not leave the grid with its repainting switched off, or the operator would
    // go on seeing old rows.
    EXPECT_TRUE(pdv->IB_Grid1->updatesEnabled());
    EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
    const std::vector<fb::Row> numeros = db.query(
        QStringLiteral("SELECT ITEM FROM AUXVENDAS WHERE CAIXA = 7 ORDER BY SEQUENCIAL"));
    for (std::size_t i = 0; i < numeros.size(); ++i)
        EXPECT_EQ(numeros[i].integer(QStringLiteral("ITEM")), std::int64_t(i + 1)); // numbers kept
}

} // namespace
