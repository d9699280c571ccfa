// The NF-e entry form by keys on the shop database: the default type, the
// recipient from a customer, the item's values and refusals, the batch, the
// save checks, the IBGE code, a saved NF-e with its stock, and the
// alteration of a generated NF-e.

#include "tests/backoffice/nfe/CadastraNFeTest.h"

#include "backoffice/nfe/TFrmCadastraLoteNFE.h"
#include "backoffice/nfe/TFrmPesquisaIBGE.h"
#include "backoffice/nfe/TFrmSelecionaNFE.h"
#include "backoffice/notasfiscais/RegrasNota.h"
#include "common/janelas/MemoLatin1.h"
#include "common/processo/Clock.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>

using namespace dolvero;
using namespace dolvero::test;
using retaguarda::TFrmCadastraNFE;

namespace {

// Works the NF-e entry form through its widgets and keys, then reads the shop database to see what
// it did. An item typed on the form becomes a work row of the terminal (itensDoTerminal); saving
// turns the work rows into an invoice with its own items, lowers the stock and empties the work
// rows. CadastraNFeTest opens the form for each test, and AlteraNFeTest goes on from there with
// one NF-e already saved. Helpers such as clica and sai return the messages shown, so an empty
// list means silence. Many tests run a table of cases on one form, whose state carries over, so
// the order of the cases matters.
class CadastraNFeTest : public LojaNFe
{
protected:
    void SetUp() override
    {
        LojaNFe::SetUp();
        // A failed ASSERT returns only from the function it stands in, so a failure in the base
        // SetUp has to be looked for here before the form is opened on a half-made shop.
        if (HasFatalFailure())
            return;
        // Opening must show the homologation warning and nothing else. As a fatal failure in
        // SetUp, any other list keeps the test's body from running.
        ASSERT_EQ(abre(), QStringList{TFrmCadastraNFE::AvisoHomologacao});
    }
};

// With no type issued by the shop the form makes "NOTA FISCAL DE VENDA AO
// CONSUMIDOR" and selects it; a type of the shop's own is not made twice.
TEST_F(CadastraNFeTest, WithNoTypeOfTheShopOpeningCreatesTheConsumerSaleTypeAndSelectsIt)
{
    const auto tipos = db.query(QStringLiteral(
        "SELECT DESCRICAO, NATUREZA, EMISSOR, ALTERARESTOQUE, TIPOPRECO, PERMITIRALTERACAOPRECO, CFOPMESMOESTADO, "
        "CFOPOUTROESTADO, CFOPSTMESMOESTADO, CFOPSTOUTROESTADO FROM CONFIGURACAONOTASFISCAIS WHERE EMISSOR = 'P'"));
    // Fatal, because the next line takes the first row.
    ASSERT_EQ(tipos.size(), 1u);
    const fb::Row &tipo = tipos[0];
    EXPECT_EQ(tipo.string(QStringLiteral("DESCRICAO")), TFrmCadastraNFE::TipoPadrao);
    EXPECT_EQ(tipo.string(QStringLiteral("NATUREZA")), QStringLiteral("S"));
    EXPECT_EQ(tipo.string(QStringLiteral("ALTERARESTOQUE")), QStringLiteral("Y"));
    EXPECT_EQ(tipo.string(QStringLiteral("TIPOPRECO")), QStringLiteral("O"));
    EXPECT_EQ(tipo.string(QStringLiteral("PERMITIRALTERACAOPRECO")), QStringLiteral("Y"));
    // The four CFOPs are the ones the save test finds again on the items: 5102 and 6102 for a
    // plain sale inside and outside the state, 5405 and 6404 for tax substitution.
    EXPECT_EQ(tipo.integer(QStringLiteral("CFOPMESMOESTADO")), 5102);
    EXPECT_EQ(tipo.integer(QStringLiteral("CFOPOUTROESTADO")), 6102);
    EXPECT_EQ(tipo.integer(QStringLiteral("CFOPSTMESMOESTADO")), 5405);
    EXPECT_EQ(tipo.integer(QStringLiteral("CFOPSTOUTROESTADO")), 6404);
    ASSERT_EQ(form->IB_LookupCombo1->count(), 1);
    EXPECT_EQ(form->IB_LookupCombo1->currentText(), TFrmCadastraNFE::TipoPadrao);

    // Shown again, the warning again; opened again, no second type.
    {
        // The recorder answers for this block alone, so its list holds just what hiding and
        // showing the form brings up.
        MessageRecorder avisos;
        DialogHost::ScopedAnswers ativas(avisos.answerer());
        form->hide();
        form->show();
        // Runs what showing the form has queued before the messages are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(avisos.texts(), QStringList{TFrmCadastraNFE::AvisoHomologacao});
    }
    ASSERT_EQ(abre(), QStringList{TFrmCadastraNFE::AvisoHomologacao});
    // Still one row: the type created by the first opening is found by the second and used again.
    EXPECT_EQ(db.query(QStringLiteral("SELECT CODIGO FROM CONFIGURACAONOTASFISCAIS WHERE EMISSOR = 'P'")).size(), 1u);
}

// "Selecionar" copies the customer: a CIC of 14 characters is a CNPJ (an
// alphanumeric one with its letters) with the RG's digits as the state
// registration, 11 digits a CPF without one, any other count neither.
TEST_F(CadastraNFeTest, ACustomersCicOf14CharactersBringsItsRgAsRegistrationAnd11None)
{
    // The last two characters are the check digits. The expected text takes them from the
    // generated number with right(2), so they are not written out by hand in the table.
    const QString alfanumerico = cnpjComLetras(QStringLiteral("12ABC34501DE"));
    const struct {
        const char *porque;
        QString cic;
        QString documento;
        QString inscricao;
    } casos[] = {
        {"a CNPJ of digits", QStringLiteral("04.252.011/0001-10"), QStringLiteral("04.252.011/0001-10"),
         QStringLiteral("110042490114")},
        {"an alphanumeric CNPJ", alfanumerico, QStringLiteral("12.ABC.345/01DE-") + alfanumerico.right(2),
         QStringLiteral("110042490114")},
        {"a CPF", QStringLiteral("123.456.789-09"), QStringLiteral("123.456.789-09"), QString()},
        {"ten digits", QStringLiteral("1234567890"), QString(), QString()},
    };
    int codigo = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.porque);
        ++codigo;
        db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, ENDERECORESIDENCIAL, BAIRRORESIDENCIAL, "
                                  "CIDADERESIDENCIAL, ESTADORESIDENCIAL, CEPRESIDENCIAL, CIC, RG, TELEFONERESIDENCIAL, "
                                  "EMAIL) VALUES (?, ?, 'RUA A', 'CENTRO', 'CAMPINAS', 'SP', '13010-000', ?, "
                                  "'110.042.490.114', '(19)3232-1010', 'cliente@exemplo.com')"),
                   {std::int64_t(codigo), QStringLiteral("CLIENTE %1").arg(codigo), c.cic});
        // Leaves an old registration in the field. The CPF and the ten digits expect it empty,
        // which shows that the selection clears it; without this text a field left untouched would
        // pass too.
        form->EdtIE->setText(QStringLiteral("ANTERIOR"));
        retype(form->IB_SearchEdit1, QString::number(codigo));
        // The button is enabled by a search that finds a customer; the end of the test shows it
        // disabled for a name that nobody has.
        ASSERT_TRUE(form->BitBtn1->isEnabled());
        EXPECT_EQ(clica(form->BitBtn1), QStringList{});
        EXPECT_EQ(form->EdtDestinatario->text(), QStringLiteral("CLIENTE %1").arg(codigo));
        EXPECT_EQ(form->EdtCPFCNPJ->text(), c.documento);
        EXPECT_EQ(form->EdtIE->text(), c.inscricao);
        EXPECT_EQ(form->EdtCidade->text(), QStringLiteral("CAMPINAS"));
        EXPECT_EQ(form->EdtCEP->text(), QStringLiteral("13010-000"));
        EXPECT_EQ(form->EdtTelefone->text(), QStringLiteral("(19)3232-1010"));
        EXPECT_EQ(form->EdtEmail->text(), QStringLiteral("cliente@exemplo.com"));
        EXPECT_EQ(QApplication::focusWidget(), form->EdtDestinatario);
    }
    retype(form->IB_SearchEdit1, QStringLiteral("NINGUEM"));
    EXPECT_FALSE(form->BitBtn1->isEnabled());
}

// Each tax class gives its ICMS base, value and CST; a percent discount is
// cut to the cent, and so are the product's insurance, freight and other
// costs as shares of the subtotal.
TEST_F(CadastraNFeTest, EachTaxClassGivesItsColumnsAndPercentagesAreCutToTheCent)
{
    // The first row, worked through: 10 % of 33,33 is 3,333, cut to 3,33; the total is 30,00 and
    // ICMS at 18 % is 5,40. In the second, 100,00 reduced by 20 % gives a base of 80,00, and 18 %
    // of it is 14,40. In the last, 0,01 % of 100,00 takes one cent off, so base and total are
    // 99,99, while the freight is 10 % of the 100,00 before the discount: 10,00, where 99,99 would
    // give 9,99.
    const struct {
        const char *porque;
        const char *codigo;
        QString quantidade;
        QString desconto; // percent
        // In every row the total is the subtotal less the item's discount, and the ICMS base
        // starts from that total.
        std::int64_t subtotal, descontoItem, total, bc, icms; // cents
        QString cst;
        std::int64_t seguro, frete;
    } casos[] = {
        {"10 % of 33,33 is 3,33; ICMS 18 % of all", Integral, QStringLiteral("1"), QStringLiteral("10"), 3333, 333,
         3000, 3000, 540, QStringLiteral("000"), 49, 0},
        {"reduction 20, rate 18 on 100,00", Reduzida, QStringLiteral("1"), QStringLiteral("0"), 10000, 0, 10000, 8000,
         1440, QStringLiteral("020"), 0, 0},
        {"tax substitution", Substituicao, QStringLiteral("2"), QStringLiteral("0"), 1000, 0, 1000, 0, 0,
         QStringLiteral("060"), 0, 0},
        {"exempt", Isenta, QStringLiteral("1"), QStringLiteral("0"), 800, 0, 800, 0, 0, QStringLiteral("040"), 0, 0},
        {"not taxed", NaoTributada, QStringLiteral("3"), QStringLiteral("0"), 1200, 0, 1200, 0, 0,
         QStringLiteral("041"), 0, 0},
        // 12 % of 99,99 is 11,9988, kept to the cent by the column.
        {"freight 10 % of the subtotal, 100,00", ComFrete, QStringLiteral("2"), QStringLiteral("0,01"), 10000, 1, 9999,
         9999, 1200, QStringLiteral("000"), 0, 1000},
    };
    // The work rows pile up from case to case, so this counts how many there must be by now. It is
    // used again after the loop, when one item is deleted.
    std::size_t linhas = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.porque);
        produto(c.codigo, c.quantidade, c.desconto);
        // The form shows the total as soon as the product, quantity and discount are typed, before
        // the item is launched.
        EXPECT_EQ(form->HHFValorTotal->value(), centavosNFe(c.total));
        EXPECT_EQ(clica(form->BitBtn5), QStringList{});
        const auto itens = itensDoTerminal();
        ASSERT_EQ(itens.size(), ++linhas);
        // The row just launched is taken to be the last one, so this depends on itensDoTerminal
        // giving the rows in the order of launching.
        const fb::Row &item = itens.back();
        EXPECT_EQ(item.string(QStringLiteral("CODIGOPRODUTO")), QString::fromLatin1(c.codigo));
        EXPECT_EQ(item.money(QStringLiteral("SUBTOTAL")), centavosNFe(c.subtotal));
        EXPECT_EQ(item.money(QStringLiteral("DESCONTO")), centavosNFe(c.descontoItem));
        EXPECT_EQ(item.money(QStringLiteral("TOTAL")), centavosNFe(c.total));
        EXPECT_EQ(item.money(QStringLiteral("BC")), centavosNFe(c.bc));
        EXPECT_EQ(item.money(QStringLiteral("ICMS")), centavosNFe(c.icms));
        EXPECT_EQ(item.string(QStringLiteral("CST")), c.cst);
        EXPECT_EQ(item.money(QStringLiteral("SEGURO")), centavosNFe(c.seguro));
        EXPECT_EQ(item.money(QStringLiteral("FRETE")), centavosNFe(c.frete));
        EXPECT_EQ(item.money(QStringLiteral("OUTROS")), Money());
        EXPECT_EQ(item.string(QStringLiteral("NCM")), QStringLiteral("30049099"));
        EXPECT_EQ(item.integer(QStringLiteral("FRACIONAMENTO")), 1);
        EXPECT_EQ(item.string(QStringLiteral("IDENTIFICADO")), QStringLiteral("SIM"));
        // The focus is back on the product search, ready for the next item to be typed.
        EXPECT_EQ(form->focusWidget(), form->EditPesquisa);
    }
    // The totals: products, insurance and freight make the invoice's.
    EXPECT_EQ(form->HHFTotalProdutos->value(), centavosNFe(3000 + 10000 + 1000 + 800 + 1200 + 9999));
    // Three items have a base: the whole one, the reduced one and the one with freight. Tax
    // substitution, exempt and not taxed add nothing, so 30,00 + 80,00 + 99,99 makes 209,99.
    EXPECT_EQ(form->HHFBaseICMS->value(), centavosNFe(3000 + 8000 + 9999));
    EXPECT_EQ(form->HHFValorICMS->value(), centavosNFe(540 + 1440 + 1200));
    EXPECT_EQ(form->HHFSeguro->value(), centavosNFe(49));
    EXPECT_EQ(form->HHFFrete->value(), centavosNFe(1000));
    // 259,99 of products, 0,49 of insurance and 10,00 of freight make 270,48. ICMS is not added on
    // top.
    EXPECT_EQ(form->HHFTotalNota->value(), centavosNFe(25999 + 49 + 1000));
    // The choice of who pays the freight is visible while the invoice has freight.
    EXPECT_FALSE(form->ComboBox1->isHidden());

    // "Excluir Item" takes the last away, and the freight with it.
    EXPECT_EQ(clica(form->BitBtn6, {ModalResult::Yes}), QStringList{TFrmCadastraNFE::ConfirmaExclusao});
    // The item removed is the last one launched, the single one with freight, so the freight falls
    // to zero and its choice and label are hidden again.
    EXPECT_EQ(itensDoTerminal().size(), linhas - 1);
    EXPECT_EQ(form->HHFFrete->value(), Money());
    EXPECT_TRUE(form->ComboBox1->isHidden());
    EXPECT_TRUE(form->LabelFrete->isHidden());
}

// The label turns the discount between percent and money, showing the same
// discount in each.
TEST_F(CadastraNFeTest, TheDiscountLabelTurnsBetweenPercentAndMoney)
{
    // One unit of 33,33 with 10 % off, not launched: the label works on the item still being
    // typed.
    produto(Integral, QStringLiteral("1"), QStringLiteral("10"));
    ASSERT_EQ(form->Label14->text(), TFrmCadastraNFE::DescontoPercentual);
    EXPECT_EQ(form->HHFDescontoProduto->text(), QStringLiteral("10 %"));
    QTest::mouseClick(form->Label14, Qt::LeftButton);
    EXPECT_EQ(form->Label14->text(), TFrmCadastraNFE::DescontoValor);
    // The 10 % becomes the money it is worth, 3,33, with the same cut to the cent as in the
    // launched item.
    EXPECT_EQ(form->HHFDescontoProduto->value(), centavosNFe(333));
    retype(form->HHFDescontoProduto, QStringLiteral("3,5"));
    // Leaving the field is what makes the form take the new discount: 33,33 less 3,50 is 29,83.
    sai(form->EdtNCM);
    EXPECT_EQ(form->HHFValorTotal->value(), centavosNFe(2983));
    QTest::mouseClick(form->Label14, Qt::LeftButton);
    EXPECT_EQ(form->Label14->text(), TFrmCadastraNFE::DescontoPercentual);
    // 3,50 of 33,33 is 10,501 %, shown as 10,5 %.
    EXPECT_EQ(form->HHFDescontoProduto->text(), QStringLiteral("10,5 %"));
}

// "Lançar Item" refuses, in this order, no product, the quantity, the unit
// price, the discount, the total and the NCM, each with the focus on its
// field and nothing written.
TEST_F(CadastraNFeTest, TheItemRefusalsComeInOrder)
{
    // The item's fields are on the second page, and a widget on a hidden page cannot take the
    // focus that the loop checks.
    form->PageControl1->setCurrentIndex(1);
    const struct {
        const char *porque;
        // From the second step on, the product is typed again with good values except for the one
        // under test, so the checks that come earlier pass and the message can come only from the
        // step's own fault.
        std::function<void()> estraga;
        QString mensagem;
        std::function<QWidget *()> campo;
    } passos[] = {
        {"no product", [this] { retype(form->EditPesquisa, QStringLiteral("NENHUM")); },
         TFrmCadastraNFE::ProdutoNaoSelecionado, [this] { return form->EditPesquisa; }},
        {"quantity 0", [this] { produto(Isenta, QStringLiteral("0")); }, TFrmCadastraNFE::QuantidadeInvalida,
         [this] { return form->HHFQuantidade; }},
        {"unit price 0",
         [this] {
             produto(Isenta);
             // The price is overwritten after the product is chosen, so the product and the
             // quantity are already good when the zero is refused.
             retype(form->HHFValorUnitario, QStringLiteral("0"));
         },
         TFrmCadastraNFE::UnitarioInvalido, [this] { return form->HHFValorUnitario; }},
        {"a negative discount", [this] { produto(Isenta, QStringLiteral("1"), QStringLiteral("-5")); },
         TFrmCadastraNFE::DescontoInvalido, [this] { return form->HHFDescontoProduto; }},
        {"a total of nothing", [this] { produto(Isenta, QStringLiteral("1"), QStringLiteral("100")); },
         TFrmCadastraNFE::TotalInvalido, [this] { return form->HHFValorTotal; }},
        {"no NCM",
         [this] {
             produto(Isenta);
             // Two spaces, not an empty text: a NCM of blanks counts as none.
             retype(form->EdtNCM, QStringLiteral("  "));
         },
         TFrmCadastraNFE::NcmObrigatorio, [this] { return form->EdtNCM; }},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(p.porque);
        p.estraga();
        EXPECT_EQ(clica(form->BitBtn5), QStringList{p.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), p.campo());
        // Checked after each refusal, so that a row written by mistake is reported under the step
        // that wrote it.
        EXPECT_TRUE(itensDoTerminal().empty());
    }
    // The same form then takes a good item, so the refusals leave nothing behind that would block
    // it, and exactly one row is written.
    EXPECT_EQ(lanca(Isenta), QStringList{});
    EXPECT_EQ(itensDoTerminal().size(), 1u);
}

// A "Medicamento" asks for its batch: cancelled, the item goes without one;
// given, after the dialog's own checks, with its number and dates. Another
// product type never asks.
TEST_F(CadastraNFeTest, AMedicineTakesItsBatchOrNoneWhenTheDialogIsCancelled)
{
    QStringList dialogos;
    // Notes the title of any dialog that opens and cancels it. It is also handed to the first
    // launch, where none is expected, so that an unwanted dialog shows up in the list.
    const auto registra = [&](QDialog &janela) {
        dialogos << janela.windowTitle();
        janela.reject();
    };
    // The first half of the test depends on this starting type, which must not ask for a batch.
    ASSERT_EQ(form->ComboBox3->currentText(), QStringLiteral("Outros"));
    produto(Integral);
    EXPECT_EQ(clica(form->BitBtn5, {}, registra), QStringList{});
    EXPECT_TRUE(dialogos.isEmpty());

    // The choice is made once and stays for the items that follow: the third launch asks for a
    // batch without the type being set again.
    form->ComboBox3->setCurrentIndex(form->ComboBox3->findText(QStringLiteral("Medicamento")));
    produto(Isenta);
    EXPECT_EQ(clica(form->BitBtn5, {}, registra), QStringList{});
    EXPECT_EQ(dialogos, QStringList{QStringLiteral("Cadastro de Lote de Medicamentos - NFE")});
    auto itens = itensDoTerminal();
    ASSERT_EQ(itens.size(), 2u);
    // Index 1 is the medicine whose dialog was cancelled; index 0 is the first item, which never
    // had a dialog. Cancelling drops the batch, not the item.
    EXPECT_TRUE(fb::isNull(itens[1][QStringLiteral("LOTE")]));
    EXPECT_TRUE(fb::isNull(itens[1][QStringLiteral("LOTE_VAL")]));

    QStringList recusas;
    produto(Reduzida);
    EXPECT_EQ(clica(form->BitBtn5, {},
                    [&](QDialog &janela) {
                        // A cast to a reference throws when another dialog has opened, so the keys
                        // never go to the wrong window.
                        auto &lote = dynamic_cast<retaguarda::TFrmCadastraLoteNFE &>(janela);
                        MessageRecorder avisos;
                        // While the dialog is being worked, its refusals go to this recorder. That
                        // is why the outer clica still expects an empty list.
                        DialogHost::ScopedAnswers ativas(avisos.answerer());
                        retype(lote.Edit1, QStringLiteral("  "));
                        QTest::mouseClick(lote.BitBtn1, Qt::LeftButton);
                        retype(lote.Edit1, QStringLiteral("L2026A"));
                        // 31/02/2026 is complete but is no day of the calendar, so the manufacture
                        // date is refused. With that mended, the expiry date typed as 0101 is
                        // incomplete and is refused in its turn.
                        retype(lote.MaskEdit1, QStringLiteral("31022026"));
                        QTest::mouseClick(lote.BitBtn1, Qt::LeftButton);
                        retype(lote.MaskEdit1, QStringLiteral("10012026"));
                        retype(lote.MaskEdit2, QStringLiteral("0101"));
                        QTest::mouseClick(lote.BitBtn1, Qt::LeftButton);
                        // Copied out before the recorder goes out of scope with this function.
                        recusas = avisos.texts();
                        retype(lote.MaskEdit2, QStringLiteral("10012028"));
                        QTest::keyClick(lote.MaskEdit2, Qt::Key_Return);
                        // The first Return leaves the expiry date; the second goes to whatever
                        // widget has the focus by then and closes the dialog with the batch
                        // accepted.
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    }),
              QStringList{});
    EXPECT_EQ(recusas, (QStringList{retaguarda::TFrmCadastraLoteNFE::LoteEmBranco,
                                    retaguarda::TFrmCadastraLoteNFE::FabricacaoInvalida,
                                    retaguarda::TFrmCadastraLoteNFE::ValidadeInvalida}));
    itens = itensDoTerminal();
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(itens[2].string(QStringLiteral("LOTE")), QStringLiteral("L2026A"));
    // The dates are typed day first: 10012026 is 10 January 2026.
    EXPECT_EQ(itens[2].date(QStringLiteral("LOTE_FAB")), QDate(2026, 1, 10));
    EXPECT_EQ(itens[2].date(QStringLiteral("LOTE_VAL")), QDate(2028, 1, 10));
}

// The IBGE code: blank passes, one that is no number or no municipality is
// refused with the focus kept; one found brings the city and the state and
// sends the focus to the CEP. "..." finds it by the city's name.
TEST_F(CadastraNFeTest, TheIbgeCodeIsRefusedWhenNotANumberOrNotFoundAndFillsCityAndStateWhenFound)
{
    // The blank code is left towards the CEP with no message, so an invoice can be typed in any
    // order; the code is demanded at the save.
    retype(form->EdtCodIBGE, QString());
    EXPECT_EQ(sai(form->EdtCEP), QStringList{});
    const struct {
        const char *porque;
        QString codigo;
        QString mensagem;
    } recusados[] = {
        {"not a number", QStringLiteral("41a"), TFrmCadastraNFE::CodigoInvalido},
        {"no municipality", QStringLiteral("9999999"), TFrmCadastraNFE::MunicipioNaoEncontrado},
    };
    for (const auto &r : recusados) {
        SCOPED_TRACE(r.porque);
        retype(form->EdtCodIBGE, r.codigo);
        // sai tries to move to the CEP, but the focus must be back on the code after the message,
        // and the city must still be empty.
        EXPECT_EQ(sai(form->EdtCEP), QStringList{r.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), form->EdtCodIBGE);
        EXPECT_TRUE(form->EdtCidade->text().isEmpty());
    }
    retype(form->EdtCodIBGE, QStringLiteral("4106902"));
    // Left towards the address number on purpose: the focus is expected on the CEP all the same,
    // so it is the form that sends it there.
    EXPECT_EQ(sai(form->EdtNumero), QStringList{});
    EXPECT_EQ(form->EdtCidade->text(), QStringLiteral("Curitiba"));
    EXPECT_EQ(form->EdtEstado->text(), QStringLiteral("PR"));
    EXPECT_EQ(QApplication::focusWidget(), form->EdtCEP);

    QStringList municipios;
    EXPECT_EQ(clica(form->BitBtn7, {},
                    [&](QDialog &janela) {
                        auto &pesquisa = dynamic_cast<retaguarda::TFrmPesquisaIBGE &>(janela);
                        municipios << janela.windowTitle();
                        // The beginning of the name in small letters is enough to find "Foz do
                        // Iguaçu". The first Return goes to the search text, the second to
                        // whatever has the focus after it, which chooses the municipality.
                        QTest::keyClicks(pesquisa.Edit1, QStringLiteral("foz do ig"));
                        QTest::keyClick(pesquisa.Edit1, Qt::Key_Return);
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    }),
              QStringList{});
    EXPECT_EQ(municipios, QStringList{QStringLiteral("Pesquisa de códigos de municípios do IBGE")});
    // The city chosen replaces the Curitiba left by the code typed before, with its own code.
    EXPECT_EQ(form->EdtCodIBGE->text(), QStringLiteral("4108304"));
    EXPECT_EQ(form->EdtCidade->text(), QStringLiteral("Foz do Iguaçu"));
    EXPECT_EQ(form->EdtEstado->text(), QStringLiteral("PR"));
}

// "Cadastrar Nota" checks the type, the document, the address number, the
// IBGE code, the state, the registration and the CEP in that order, each
// showing the first page with the focus on its field; nothing is saved
// until they all pass.
TEST_F(CadastraNFeTest, TheSaveChecksComeInOrder)
{
    // An item is launched first, so that the refusals below are about the invoice's own fields.
    ASSERT_EQ(lanca(Isenta), QStringList{});
    const struct {
        const char *porque;
        // The steps build on each other: each mends the fault of the one before and brings in the
        // next, so a step cannot be moved or removed alone. For example, "no address number" types
        // a good CPF, 12345678909, after the bad 12345678900.
        std::function<void()> estraga;
        QStringList mensagens;
        std::function<QWidget *()> campo;
        // The page the button is clicked from: another than the first, but
        // for a field whose leaving says something of its own.
        int pagina = 2;
    } passos[] = {
        {"no type", [this] { form->IB_LookupCombo1->setCurrentIndex(-1); },
         {TFrmCadastraNFE::TipoNaoSelecionado}, [this] { return form->IB_LookupCombo1; }},
        {"the company's own CNPJ",
         [this] {
             // The type goes back to the first entry, mending the step before, and the document
             // then fails as the shop's own CNPJ, though its check digits are good.
             form->IB_LookupCombo1->setCurrentIndex(0);
             retype(form->EdtCPFCNPJ, QStringLiteral("11222333000181"));
         },
         {TFrmCadastraNFE::CnpjDaEmpresa}, [this] { return form->EdtCPFCNPJ; }},
        {"a CNPJ's check digit", [this] { retype(form->EdtCPFCNPJ, QStringLiteral("04252011000111")); },
         {retaguarda::CnpjInvalido}, [this] { return form->EdtCPFCNPJ; }},
        {"ten digits", [this] { retype(form->EdtCPFCNPJ, QStringLiteral("0425201100")); },
         {retaguarda::CpfCnpjInvalido}, [this] { return form->EdtCPFCNPJ; }},
        {"a CPF's check digit", [this] { retype(form->EdtCPFCNPJ, QStringLiteral("12345678900")); },
         {retaguarda::CpfInvalido}, [this] { return form->EdtCPFCNPJ; }},
        {"no address number", [this] { retype(form->EdtCPFCNPJ, QStringLiteral("12345678909")); },
         {TFrmCadastraNFE::NumeroObrigatorio}, [this] { return form->EdtNumero; }},
        {"an address number with letters", [this] { retype(form->EdtNumero, QStringLiteral("12B")); },
         {TFrmCadastraNFE::NumeroInvalido}, [this] { return form->EdtNumero; }},
        {"no IBGE code", [this] { retype(form->EdtNumero, QStringLiteral("12")); },
         {TFrmCadastraNFE::IbgeObrigatorio}, [this] { return form->EdtCodIBGE; }},
        // Left for the button, the field says so first.
        {"an IBGE code with a letter", [this] { retype(form->EdtCodIBGE, QStringLiteral("355O308")); },
         {TFrmCadastraNFE::CodigoInvalido, TFrmCadastraNFE::IbgeInvalido}, [this] { return form->EdtCodIBGE; }, 0},
        {"a state that is none",
         [this] {
             retype(form->EdtCodIBGE, QStringLiteral("3550308"));
             // The good code is left before the state is typed, because a municipality found fills
             // in the state and would replace the "xx".
             sai(form->EdtEstado);
             retype(form->EdtEstado, QStringLiteral("xx"));
         },
         {retaguarda::UfInvalida}, [this] { return form->EdtEstado; }},
        {"a registration not of the state",
         [this] {
             // The state in small letters passes: the next refusal is about the registration,
             // which is checked against that state.
             retype(form->EdtEstado, QStringLiteral("sp"));
             retype(form->EdtIE, QStringLiteral("123"));
         },
         {retaguarda::InscricaoInvalida}, [this] { return form->EdtIE; }},
        {"no CEP", [this] { retype(form->EdtIE, QStringLiteral("110042490114")); }, {TFrmCadastraNFE::CepInvalido},
         [this] { return form->EdtCEP; }},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(p.porque);
        p.estraga();
        // Set after the step has typed, as the fields are on the first page. Starting from another
        // page shows that the refusal itself brings the first page back.
        form->PageControl1->setCurrentIndex(p.pagina);
        EXPECT_EQ(clica(form->BitBtn8), p.mensagens);
        EXPECT_EQ(form->PageControl1->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), p.campo());
        // Nothing is saved by a refused attempt, whichever check stops it.
        EXPECT_TRUE(notas().empty());
    }
    // With the CEP given, the last fault is gone and the same button saves, once.
    retype(form->EdtCEP, QStringLiteral("01310100"));
    EXPECT_EQ(clica(form->BitBtn8), QStringList{TFrmCadastraNFE::NotaPronta});
    EXPECT_EQ(notas().size(), 1u);
}

// A saved NF-e is generated ('G'), numbered 0, of model 55, with the
// recipient as typed; its items take the CFOP of the shop's state (the
// tax-substitution one for ST) and the stock goes down once; the work rows
// are gone and the form starts again. A recipient of another state with
// freight paid by him gives 6102, 6404 and TIPOFRETE 2, his alphanumeric
// CNPJ saved with its letters; no freight is TIPOFRETE 9.
TEST_F(CadastraNFeTest, ASavedNFeIsGeneratedNumberZeroModel55WithTheCfopOfTheStateAndLowersTheStockOnce)
{
    // Holds the program's date at 10/03/2026 until the test ends, so the dates saved can be
    // compared with fixed ones.
    const Clock::Fixed hoje(QDate(2026, 3, 10));
    ASSERT_EQ(lanca(Integral, QStringLiteral("2")), QStringList{});
    ASSERT_EQ(lanca(Substituicao, QStringLiteral("3")), QStringList{});
    destinatarioValido();
    // The indexes chosen here are what the saved letters are checked against: 1 gives TIPOVENDA
    // 'P', 1 gives ENQUADRAMENTONFE 'S' and 2 gives FINALIDADENFE 'A'.
    form->CbxTipoVenda->setCurrentIndex(1);
    form->CbxEnquadramento->setCurrentIndex(1);
    form->CbxFinalidade->setCurrentIndex(2);
    form->PageControl1->setCurrentIndex(2);
    {
        MessageRecorder avisos;
        DialogHost::ScopedAnswers ativas(avisos.answerer());
        // The Ω has no place in Latin-1. It alone is refused, with a message naming it, while the
        // accented letters and the final space stay and are saved.
        digitaTexto(form->Memo1, QStringLiteral("Entrega à tarde Ω"));
        EXPECT_EQ(avisos.texts(), QStringList{MemoLatin1::MensagemRecusa(QStringLiteral("Ω"))});
    }
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("Entrega à tarde "));
    // Neither product has freight, so the choice of payer is hidden and the invoice is saved with
    // TIPOFRETE 9.
    EXPECT_TRUE(form->ComboBox1->isHidden());
    EXPECT_EQ(clica(form->BitBtn8), QStringList{TFrmCadastraNFE::NotaPronta});

    auto gravadas = notas();
    ASSERT_EQ(gravadas.size(), 1u);
    const fb::Row &nota = gravadas[0];
    EXPECT_EQ(nota.string(QStringLiteral("NFE")), QStringLiteral("Y"));
    EXPECT_EQ(nota.string(QStringLiteral("STATUSNFE")), QStringLiteral("G"));
    EXPECT_EQ(nota.integer(QStringLiteral("NUMERONOTAFISCAL")), 0);
    EXPECT_EQ(nota.string(QStringLiteral("MODELONOTAFISCAL")), QStringLiteral("55"));
    EXPECT_EQ(nota.string(QStringLiteral("SERIENOTAFISCAL")), QStringLiteral("0"));
    EXPECT_EQ(nota.date(QStringLiteral("DATA")), QDate(2026, 3, 10));
    EXPECT_EQ(nota.date(QStringLiteral("DATAEMISSAO")), QDate(2026, 3, 10));
    EXPECT_EQ(nota.string(QStringLiteral("CPFCNPJ")), QStringLiteral("04.252.011/0001-10"));
    EXPECT_EQ(nota.string(QStringLiteral("NOME")), QStringLiteral("FARMACIA CLIENTE LTDA"));
    EXPECT_EQ(nota.integer(QStringLiteral("ENDER_NUMERO")), 100);
    EXPECT_EQ(nota.integer(QStringLiteral("CODCIDADEIBGE")), 3550308);
    EXPECT_EQ(nota.string(QStringLiteral("CIDADE")), QStringLiteral("São Paulo"));
    EXPECT_EQ(nota.string(QStringLiteral("ESTADO")), QStringLiteral("SP"));
    EXPECT_EQ(nota.string(QStringLiteral("CEP")), QStringLiteral("01310-100"));
    EXPECT_EQ(nota.string(QStringLiteral("TELEFONE")), QStringLiteral("(11)3333-4444"));
    EXPECT_EQ(nota.string(QStringLiteral("EMAIL")), QStringLiteral("compras@cliente.com.br"));
    // Two units of 33,33 are 66,66 and three of 5,00 are 15,00. The insurance is 0,99, not twice
    // the 0,49 of a single unit, because the cut is made on the line's subtotal. Together they
    // make 82,65.
    EXPECT_EQ(nota.money(QStringLiteral("TOTALGERALNOTA")), centavosNFe(6666 + 1500 + 99));
    EXPECT_EQ(nota.integer(QStringLiteral("TIPOFRETE")), 9);
    EXPECT_EQ(nota.string(QStringLiteral("TIPOVENDA")), QStringLiteral("P"));
    EXPECT_EQ(nota.string(QStringLiteral("ENQUADRAMENTONFE")), QStringLiteral("S"));
    EXPECT_EQ(nota.string(QStringLiteral("FINALIDADENFE")), QStringLiteral("A"));
    EXPECT_EQ(nota.string(QStringLiteral("INFORMACOESADICIONAIS")), QStringLiteral("Entrega à tarde "));
    EXPECT_EQ(nota.integer(QStringLiteral("CODIGOOPERADOR")), dm.usuarioSessao()->codigo);
    // Gives an invoice's items as "product:CFOP" in item order, so that one comparison checks the
    // products, their order and the code of each.
    const auto cfops = [&](std::int64_t sequencial) {
        QStringList lista;
        for (const fb::Row &item : db.query(QStringLiteral("SELECT CODIGOPRODUTO, CFOP FROM ITENSENTRADASESAIDAS "
                                                           "WHERE SEQNOTAFISCAL = ? ORDER BY ITEM"),
                                            {sequencial}))
            lista << item.string(QStringLiteral("CODIGOPRODUTO")) + QLatin1Char(':')
                         + QString::number(*item.integer(QStringLiteral("CFOP")));
        return lista;
    };
    EXPECT_EQ(cfops(*nota.integer(QStringLiteral("SEQUENCIAL"))),
              (QStringList{QStringLiteral("%1:5102").arg(QLatin1String(Integral)),
                           QStringLiteral("%1:5405").arg(QLatin1String(Substituicao))}));
    // 10 less 2 and 30 less 3. Stock lowered twice would be 6 and 24.
    EXPECT_EQ(estoque(Integral), unidades(8));
    EXPECT_EQ(estoque(Substituicao), unidades(27));
    // The work rows are used up and the fields are empty, so the next invoice starts on the same
    // form without anything of this one.
    EXPECT_TRUE(itensDoTerminal().empty());
    EXPECT_TRUE(form->EdtDestinatario->text().isEmpty());
    EXPECT_TRUE(form->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(form->HHFTotalNota->value(), Money());

    // Another state, freight paid by the recipient.
    ASSERT_EQ(lanca(ComFrete), QStringList{});
    ASSERT_EQ(lanca(Substituicao), QStringList{});
    // With true, the recipient is of Paraná and has a CNPJ with letters, which is what moves the
    // CFOPs from 5102 and 5405 to 6102 and 6404.
    destinatarioValido(true);
    form->PageControl1->setCurrentIndex(2);
    ASSERT_FALSE(form->ComboBox1->isHidden());
    // This is the payer offered without a choice being made, and the one saved as TIPOFRETE 2.
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("Frete pago pelo destinatário"));
    EXPECT_EQ(clica(form->BitBtn8), QStringList{TFrmCadastraNFE::NotaPronta});
    // The list is replaced here, and nota refers to a row of the old one, so it must not be used
    // from this line on.
    gravadas = notas();
    ASSERT_EQ(gravadas.size(), 2u);
    EXPECT_EQ(gravadas[1].integer(QStringLiteral("TIPOFRETE")), 2);
    // One unit of 50,00 at 10 % is 5,00.
    EXPECT_EQ(gravadas[1].money(QStringLiteral("FRETENOTA")), centavosNFe(500));
    const QString cnpj = cnpjComLetras(QStringLiteral("12ABC34501DE"));
    EXPECT_EQ(gravadas[1].string(QStringLiteral("CPFCNPJ")), QStringLiteral("12.ABC.345/01DE-") + cnpj.right(2));
    EXPECT_EQ(gravadas[1].string(QStringLiteral("ESTADO")), QStringLiteral("PR"));
    EXPECT_EQ(cfops(*gravadas[1].integer(QStringLiteral("SEQUENCIAL"))),
              (QStringList{QStringLiteral("%1:6102").arg(QLatin1String(ComFrete)),
                           QStringLiteral("%1:6404").arg(QLatin1String(Substituicao))}));
    EXPECT_EQ(estoque(ComFrete), unidades(4));
    // One more unit leaves the 27 of the first invoice at 26, so the second save lowers its own
    // items and not the first invoice's again.
    EXPECT_EQ(estoque(Substituicao), unidades(26));
}

/* ------------------------------------------------------------------------ */
/* The alteration of a generated NF-e                                       */
/* ------------------------------------------------------------------------ */

class AlteraNFeTest : public CadastraNFeTest
{
protected:
    // An NF-e of 2 units of the first product saved on 10/03/2026.
    void SetUp() override
    {
        CadastraNFeTest::SetUp();
        // The base SetUp may have stopped early; saving an invoice on a form that did not open
        // would hide the real failure.
        if (HasFatalFailure())
            return;
        // The date is held only while SetUp runs. A test that needs a later day fixes its own.
        const Clock::Fixed dia(QDate(2026, 3, 10));
        ASSERT_EQ(lanca(Integral, QStringLiteral("2")), QStringList{});
        destinatarioValido();
        ASSERT_EQ(clica(form->BitBtn8), QStringList{TFrmCadastraNFE::NotaPronta});
        // The starting point for the stock checks below: 10 units less the 2 of this invoice.
        ASSERT_EQ(estoque(Integral), unidades(8));
        // Kept so that the tests can tell whether the invoice they find later is this one or one
        // that took its place.
        sequencial = *notas().front().integer(QStringLiteral("SEQUENCIAL"));
    }

    // "Alterar Nota Cadastrada", the first NF-e chosen by keys; the boxes
    // answered in turn.
    QStringList carrega(std::vector<ModalResult> respostas = {})
    {
        // The answers are for the boxes that loading may raise, such as the question asked when
        // items are still waiting on the terminal. With none given, no question is expected.
        return clica(form->BitBtn3, std::move(respostas), [](QDialog &janela) {
            auto &selecao = dynamic_cast<retaguarda::TFrmSelecionaNFE &>(janela);
            // Return on the empty search, then Return on whatever has the focus after it, which
            // takes the first NF-e listed.
            QTest::keyClick(selecao.Edit1, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
    }

    // Reads the items by the invoice's SEQUENCIAL, and so also works for an invoice that is gone:
    // the list is then empty.
    std::vector<fb::Row> itensDaNota(std::int64_t nota)
    {
        return db.query(QStringLiteral("SELECT CODIGOPRODUTO, QUANTIDADE FROM ITENSENTRADASESAIDAS "
                                       "WHERE SEQNOTAFISCAL = ? ORDER BY ITEM"),
                        {nota});
    }

    std::int64_t sequencial = 0;
};

// The loaded NF-e shows its recipient and items; altered a day later it
// keeps its date, and the stock is as if only the new items were issued:
// the old items' stock comes back.
TEST_F(AlteraNFeTest, AnAlterationKeepsTheDateAndLeavesTheStockAsIfOnlyTheNewItemsWereIssued)
{
    // A day later than the invoice, so that a date taken from the clock would differ from the one
    // kept.
    const Clock::Fixed diaSeguinte(QDate(2026, 3, 11));
    ASSERT_EQ(carrega(), QStringList{});
    EXPECT_EQ(form->BitBtn8->text(), TFrmCadastraNFE::GravarAlteracoes);
    // Fatal, because the next line reads through the value.
    ASSERT_TRUE(form->emAlteracao());
    EXPECT_EQ(form->emAlteracao()->data, QDate(2026, 3, 10));
    EXPECT_EQ(form->EdtDestinatario->text(), QStringLiteral("FARMACIA CLIENTE LTDA"));
    EXPECT_EQ(form->EdtCodIBGE->text(), QStringLiteral("3550308"));
    EXPECT_EQ(form->EdtCEP->text(), QStringLiteral("01310-100"));
    EXPECT_EQ(form->HHFTotalProdutos->value(), centavosNFe(6666));
    // Loading copies the invoice's items into the terminal's work rows, where they are altered
    // like newly typed ones. The saved invoice stays as it is until the button is clicked.
    auto itens = itensDoTerminal();
    ASSERT_EQ(itens.size(), 1u);
    EXPECT_EQ(itens[0].quantity(QStringLiteral("QUANTIDADE")), unidades(2));
    EXPECT_EQ(itens[0].string(QStringLiteral("CST")), QStringLiteral("000"));

    form->PageControl1->setCurrentIndex(1);
    // Takes away the item that came with the invoice, so the new version has none of the old
    // product.
    EXPECT_EQ(clica(form->BitBtn6, {ModalResult::Yes}), QStringList{TFrmCadastraNFE::ConfirmaExclusao});
    ASSERT_EQ(lanca(Reduzida, QStringLiteral("3")), QStringList{});
    EXPECT_EQ(clica(form->BitBtn8), QStringList{TFrmCadastraNFE::NotaPronta});

    const auto gravadas = notas();
    ASSERT_EQ(gravadas.size(), 1u);
    // The altered invoice is a new record with a new SEQUENCIAL, and the old one is removed with
    // its items. Code that holds on to the old SEQUENCIAL finds nothing after an alteration.
    EXPECT_NE(*gravadas[0].integer(QStringLiteral("SEQUENCIAL")), sequencial);
    EXPECT_EQ(gravadas[0].date(QStringLiteral("DATA")), QDate(2026, 3, 10));
    EXPECT_EQ(gravadas[0].date(QStringLiteral("DATAEMISSAO")), QDate(2026, 3, 10));
    EXPECT_EQ(gravadas[0].string(QStringLiteral("STATUSNFE")), QStringLiteral("G"));
    EXPECT_TRUE(itensDaNota(sequencial).empty());
    EXPECT_EQ(itensDaNota(*gravadas[0].integer(QStringLiteral("SEQUENCIAL"))).size(), 1u);
    // The 2 units of the old item come back, 8 to 10, and the 3 of the new one go out, 20 to 17.
    EXPECT_EQ(estoque(Integral), unidades(10));
    EXPECT_EQ(estoque(Reduzida), unidades(17));
    EXPECT_EQ(form->BitBtn8->text(), TFrmCadastraNFE::CadastrarNota);
    // After the save the form is back to making new invoices, as its button says too.
    EXPECT_FALSE(form->emAlteracao());
}

// A failure of the registration leaves the old NF-e, its items and its
// stock as they were, and the items being altered for another try.
TEST_F(AlteraNFeTest, AProcedureErrorLeavesTheOldInvoiceAndItsStock)
{
    ASSERT_EQ(carrega(), QStringList{});
    // Added beside the loaded item, which makes the two work rows expected at the end.
    ASSERT_EQ(lanca(Reduzida, QStringLiteral("3")), QStringList{});
    // Takes the type away behind the form's back. The form still has it selected, so its own
    // checks pass and the failure comes from the registration in the database.
    db.execute(QStringLiteral("DELETE FROM CONFIGURACAONOTASFISCAIS WHERE EMISSOR = 'P'"));
    const QStringList mensagens = clica(form->BitBtn8);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("não está cadastrado"))) << mensagens[0].toStdString();
    const auto gravadas = notas();
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(*gravadas[0].integer(QStringLiteral("SEQUENCIAL")), sequencial);
    EXPECT_EQ(itensDaNota(sequencial).size(), 1u);
    // Still 8: giving back the old item's stock is undone together with the failed registration.
    // Left in force, it would show 10.
    EXPECT_EQ(estoque(Integral), unidades(8));
    EXPECT_EQ(estoque(Reduzida), unidades(20));
    EXPECT_EQ(itensDoTerminal().size(), 2u);
    // The form is still altering the same NF-e, so the button can be clicked again once the cause
    // is gone.
    EXPECT_EQ(form->BitBtn8->text(), TFrmCadastraNFE::GravarAlteracoes);
}

// An NF-e numbered or sent, or deleted, by another terminal while it was
// being altered is left as it is: the alteration is refused and nothing
// changes.
TEST_F(AlteraNFeTest, ANoteNumberedOrDeletedMeanwhileByAnotherConnectionIsLeftAlone)
{
    // The deleted case has to be last, as there is no invoice to load after it. Deleting also
    // removes the items and returns their 2 units, which is why it expects 10 and the others 8.
    const struct {
        const char *porque;
        QString outroTerminal;
        QString mensagem;
        // Serves for the items too, as the invoice has one: 1 and 1 while it exists, 0 and 0 once
        // deleted.
        std::size_t notasDepois;
        Quantity estoqueDepois;
    } casos[] = {
        {"numbered", QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET NUMERONOTAFISCAL = 15"),
         TFrmCadastraNFE::NotaAlteradaNumerada, 1, unidades(8)},
        {"sent", QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET STATUSNFE = 'E'"),
         TFrmCadastraNFE::NotaAlteradaNumerada, 1, unidades(8)},
        {"deleted", QStringLiteral("DELETE FROM NOTASENTRADASESAIDAS"), TFrmCadastraNFE::NotaAlteradaExcluida, 0,
         unidades(10)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.porque);
        // A refused case leaves its two work rows on the terminal, so from the second case on,
        // loading asks one question, answered with Yes. In the first case the terminal is empty
        // and nothing is asked.
        const qsizetype perguntas = itensDoTerminal().empty() ? 0 : 1;
        ASSERT_EQ(carrega({ModalResult::Yes}).size(), perguntas);
        ASSERT_EQ(lanca(Reduzida), QStringList{});
        // Done after the loading and before the save, the moment at which another terminal could
        // get in between.
        db.execute(c.outroTerminal);
        EXPECT_EQ(clica(form->BitBtn8), QStringList{c.mensagem});
        EXPECT_EQ(notas().size(), c.notasDepois);
        EXPECT_EQ(itensDaNota(sequencial).size(), c.notasDepois);
        EXPECT_EQ(estoque(Integral), c.estoqueDepois);
        // The new item's stock is untouched by the refusal, and the work rows checked next are
        // still there: the loaded item and the one added.
        EXPECT_EQ(estoque(Reduzida), unidades(20));
        EXPECT_EQ(itensDoTerminal().size(), 2u);
        // The next case starts from the NF-e as it was.
        db.execute(QStringLiteral("UPDATE NOTASENTRADASESAIDAS SET NUMERONOTAFISCAL = 0, STATUSNFE = 'G'"));
    }
}

} // namespace
