/*
 * Tests the window that moves a product's stock to the raw material it is made of, with keys typed
 * into real widgets and a scratch database behind them. The fixture holds a shop with two products
 * and two raw materials and a connected module; abre opens the window from the menu, and envia
 * walks it from the search to the send button. Most checks are made twice, on what the window
 * shows and on what the database holds afterwards, so that a refusal is known to have changed
 * neither stock nor history. A product unit becomes QUANTIDADECONVERSAO of raw material: 2 of P1
 * at 0.500 add 1.000. The hook in envia runs between the reading of the lists and the sending,
 * which is where the tests put what another computer does.
 */
#include "backoffice/estoque/FormulariosEstoque.h"
#include "backoffice/estoque/TTransfCCusto.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/processo/Wait.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/backoffice/estoque/ModuloEstoque.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <future>

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test;

namespace {

const QString Sucesso = QStringLiteral("Operação realizada com sucesso!!!");

// Each test gets its own shop and its own logged-in module. The module has already connected when
// SetUp inserts the products, so a test must open its window after SetUp to find them.
class TransfCCustoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cadastraProdutosEMateriasPrimas(db);
        registraFormulariosEstoque();
    }

    // Opens the window from the menu and drives it.
    void abre(RespostasEmOrdem &respostas, const std::function<void(TTransfCCusto &)> &conduz)
    {
        // The first callback answers message boxes, the second drives modal dialogs. Both last
        // only as long as this object, which therefore has to be alive while the window is open.
        DialogHost::ScopedAnswers atende(respostas.answerer(), [&](QDialog &form) {
            // A cast to a reference throws if a dialog of another type opens, so a wrong window
            // cannot pass unnoticed.
            auto &janela = dynamic_cast<TTransfCCusto &>(form);
            conduz(janela);
            // Closes the modal window so that ChamaFormulario returns. It is sent even when an
            // ASSERT inside conduz fails, because that leaves conduz alone and not this callback.
            pressKey(form, Qt::Key_Escape);
        });
        ChamaFormulario(QStringLiteral("TTransfCCusto"), ModoFormulario::Modal);
    }

    // Searches the raw material, walks with ENTER to the quantity, types it
    // and sends it with the button. `antes` runs when the lists were read.
    static void envia(TTransfCCusto &janela, const QString &materiaPrima, const QString &quantidade,
                      const std::function<void()> &antes = {})
    {
        // The focus is set and the old text selected, so the walk starts from the search whatever
        // the window held before.
        janela.Edit1->setFocus();
        selecionaTudo(janela);
        typeText(janela, materiaPrima);
        // ENTER moves one stop at a time: search, raw materials, products, quantity, button. The
        // cases without a product take the same walk, so empty lists must not stop it.
        pressKey(janela, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), janela.IB_Grid1);
        pressKey(janela, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), janela.IB_Grid2);
        pressKey(janela, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), janela.CurrencyEdit1);
        // The window has read its stocks and nothing is sent yet; a change made here is one the
        // window does not know of.
        if (antes)
            antes();
        selecionaTudo(janela);
        typeText(janela, quantidade);
        pressKey(janela, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), janela.BitBtn1);
        // The key goes to the button itself, so it is pressed even if one of the focus checks
        // above has failed.
        QTest::keyClick(janela.BitBtn1, Qt::Key_Space);
    }

    // The order matters: the module's constructor connects to this shop, so the shop has to be
    // built first and destroyed last.
    ShopDatabase db;
    ModuloEstoque computador{db};
};

// The plain transfer, traced: 2 of P1 leave 5.000 - 2.000 = 3.000, and at 0.500 per unit they
// bring ESSENCIA from 10.000 to 11.000.
TEST_F(TransfCCustoTest, SendsTheQuantityFromTheProductToItsRawMaterialAndRecordsIt)
{
    RespostasEmOrdem respostas;
    abre(respostas, [&](TTransfCCusto &janela) {
        EXPECT_EQ(janela.QMateriaPrima.quantidade(), 2); // every raw material at first
        envia(janela, QStringLiteral("ESS"), QStringLiteral("2"));

        // Checked while the window is still open, so the success message is known to come from the
        // sending and not from the closing.
        EXPECT_EQ(respostas.textos(), QStringList{Sucesso});
        // Both lists show the new stocks; the quantity starts again at one.
        EXPECT_EQ(janela.QMateriaPrima.linhaAtual()->quantity(QStringLiteral("ESTOQUE"))->format(),
                  QStringLiteral("11,000"));
        EXPECT_EQ(janela.QProdutos.linhaAtual()->string(QStringLiteral("CODIGO")), QStringLiteral("P1"));
        EXPECT_EQ(janela.QProdutos.linhaAtual()->quantity(QStringLiteral("ESTOQUE"))->format(),
                  QStringLiteral("3,000"));
        // Money counts in ten-thousandths here: 10000 is one.
        EXPECT_EQ(janela.CurrencyEdit1->value(), Money::fromRaw(10000));
        EXPECT_EQ(QApplication::focusWidget(), janela.Edit1);
    });

    // Read again from the database, since the lists above show only what the window holds. P2 is
    // of the same raw material and must keep its 1.000.
    EXPECT_EQ(estoqueProduto(db, "P1"), QStringLiteral("3,000"));
    EXPECT_EQ(estoqueProduto(db, "P2"), QStringLiteral("1,000"));
    EXPECT_EQ(estoqueMateriaPrima(db, 1), QStringLiteral("11,000"));
    const std::vector<fb::Row> envios = db.query(QStringLiteral(
        "SELECT CODIGOPRODUTO, CODIGOMATERIAPRIMA, QUANTIDADE, CODIGORESPONSAVEL, RESPONSAVEL FROM TRANSFERENCIAESTOQUE"));
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_EQ(envios[0].string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("P1"));
    EXPECT_EQ(envios[0].integer(QStringLiteral("CODIGOMATERIAPRIMA")), 1);
    // The record keeps the quantity in units of the product, 2,000, and not the 1,000 added to the
    // raw material.
    EXPECT_EQ(envios[0].quantity(QStringLiteral("QUANTIDADE"))->format(), QStringLiteral("2,000"));
    // The person responsible is the employee logged in by the module, by code and by name.
    EXPECT_EQ(envios[0].integer(QStringLiteral("CODIGORESPONSAVEL")), computador.usuario.codigo);
    EXPECT_EQ(envios[0].string(QStringLiteral("RESPONSAVEL")), computador.usuario.nome);
}

// Holds the limits of the quantity from both sides: zero and -0,001 are refused, 5,001 is refused
// against a stock of 5,000, and exactly 5 is sent.
TEST_F(TransfCCustoTest, QuantitiesThatCannotBeSentAreRefusedAndChangeNothing)
{
    struct Caso
    {
        const char *nome;
        QString materiaPrima;
        QString quantidade;
        QString mensagem; // empty: sent
    };
    const std::vector<Caso> casos = {
        {"zero", QStringLiteral("ESS"), QStringLiteral("0"), TTransfCCusto::QuantidadeNaoPositiva},
        {"negativa", QStringLiteral("ESS"), QStringLiteral("-1"), TTransfCCusto::QuantidadeNaoPositiva},
        {"um milesimo negativo", QStringLiteral("ESS"), QStringLiteral("-0,001"), TTransfCCusto::QuantidadeNaoPositiva},
        {"um milesimo acima do estoque", QStringLiteral("ESS"), QStringLiteral("5,001"),
         TTransfCCusto::EstoqueInsuficiente},
        {"materia prima sem produtos", QStringLiteral("GLI"), QStringLiteral("1"), TTransfCCusto::NenhumProduto},
        {"materia prima que nao existe", QStringLiteral("XYZ"), QStringLiteral("1"), TTransfCCusto::NenhumProduto},
        {"todo o estoque", QStringLiteral("ESS"), QStringLiteral("5"), QString()},
    };
    // Each case gets a new shop, because the last one empties P1's stock and the refusals are
    // compared with the starting values.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ShopDatabase loja;
        cadastraProdutosEMateriasPrimas(loja);
        ModuloEstoque outro(loja);
        RespostasEmOrdem respostas;
        // No driver for dialogs is given: the window is built and shown directly, not modally, and
        // only its message boxes need an answer.
        DialogHost::ScopedAnswers atende(respostas.answerer());
        TTransfCCusto janela(outro.dm);
        janela.show();
        // The focus checks in envia need an active window, and the events have to be processed
        // before the first key for the activation to take effect.
        janela.activateWindow();
        QCoreApplication::processEvents();
        envia(janela, c.materiaPrima, c.quantidade);

        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(respostas.textos(), QStringList{Sucesso});
            EXPECT_EQ(estoqueProduto(loja, "P1"), QStringLiteral("0,000"));
            // The whole stock of 5.000 at 0.500 per unit adds 2.500 to the 10.000.
            EXPECT_EQ(estoqueMateriaPrima(loja, 1), QStringLiteral("12,500"));
            continue;
        }
        EXPECT_EQ(respostas.textos(), QStringList{c.mensagem});
        // The focus goes where the mistake can be mended: to the search when there is no product
        // to send from, otherwise to the quantity. The cast gives the two branches one pointer
        // type.
        const QWidget *foco = c.mensagem == TTransfCCusto::NenhumProduto ? static_cast<QWidget *>(janela.Edit1)
                                                                         : janela.CurrencyEdit1;
        EXPECT_EQ(QApplication::focusWidget(), foco);
        EXPECT_EQ(estoqueProduto(loja, "P1"), QStringLiteral("5,000"));
        EXPECT_EQ(estoqueMateriaPrima(loja, 1), QStringLiteral("10,000"));
        EXPECT_EQ(estoqueMateriaPrima(loja, 2), QStringLiteral("3,000"));
        EXPECT_EQ(contagem(loja, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAESTOQUE")), 0);
    }
}

// The raw-material search: the integer code as it is written or the name
// (its beginning, or any part by the company's mode). A name longer than the
// code made text once was (50 characters) is a search like any other.
TEST_F(TransfCCustoTest, TheSearchFindsTheCodeAsWrittenOrTheNameAndTakesALongName)
{
    // 54 characters, so it is past the 50 mentioned above. It also begins with ESSENCIA, which
    // makes a search for the beginning find two raw materials.
    const QString nomeLongo = QStringLiteral("ESSENCIA CONCENTRADA DE LAVANDA FRANCESA PARA COLONIAS");
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, UNIDADE) VALUES (12, ?, 'L')"),
               {nomeLongo});
    struct Caso
    {
        const char *modo; // PADRAO.ENTERPARAPESQUISAR
        QString texto;
        // The order counts: ESSENCIA (1), the long name (12), then GLICERINA (2), which is why the
        // empty search expects 1, 12, 2.
        std::vector<std::int64_t> codigos; // by name
    };
    // A code matches whole and as written: "1" does not bring 12, a trailing space is ignored,
    // while "01", "+1" and "1.0" find nothing. The twenty nines do not fit a 64-bit integer and
    // must give an empty list, not an error. Quotes and SQL words are looked for as text like any
    // other.
    const Caso casos[] = {
        {"N", QStringLiteral("1"), {1}},
        {"N", QStringLiteral("1 "), {1}},
        {"N", QStringLiteral("12"), {12}},
        {"N", QStringLiteral("01"), {}},
        {"N", QStringLiteral("+1"), {}},
        {"N", QStringLiteral("1.0"), {}},
        {"N", QStringLiteral("99999999999999999999"), {}},
        {"N", QStringLiteral("1A"), {}},
        {"N", QStringLiteral("ESS"), {1, 12}},
        {"N", nomeLongo, {12}},
        {"N", nomeLongo + QStringLiteral(" E MAIS"), {}},
        {"Y", QStringLiteral("LAVANDA FRANCESA PARA COLONIAS"), {12}},
        {"Y", nomeLongo, {12}},
        {"N", QString(), {1, 12, 2}},
        {"N", QStringLiteral("' OR 1=1 --"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.texto.toStdString());
        // The mode is set before the window of the case is built, so the window cannot hold the
        // mode of the case before.
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = ?"), {QString::fromLatin1(c.modo)});
        RespostasEmOrdem respostas;
        DialogHost::ScopedAnswers atende(respostas.answerer());
        TTransfCCusto janela(computador.dm);
        // Setting the text is enough to search; neither ENTER nor a shown window is needed.
        janela.Edit1->setText(c.texto);
        EXPECT_EQ(respostas.textos(), QStringList{});
        std::vector<std::int64_t> codigos;
        for (const fb::Row &linha : janela.QMateriaPrima.linhas())
            codigos.push_back(*linha.integer(QStringLiteral("CODIGO")));
        EXPECT_EQ(codigos, c.codigos);
    }
}

// The window's own check passes, since it read 5.000 and 4 are asked for, so the refusal has to
// come from the database, where 1.000 is left.
TEST_F(TransfCCustoTest, RefusalOfTheDatabaseLeavesTheWindowAsItWas)
{
    RespostasEmOrdem respostas;
    abre(respostas, [&](TTransfCCusto &janela) {
        envia(janela, QStringLiteral("ESS"), QStringLiteral("4"), [&] {
            // Sold at a checkout after the window read the stock.
            db.execute(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 1 WHERE CODIGO = 'P1'"));
        });

        // A failed ASSERT leaves only this lambda; the window is still closed and the checks after
        // abre still run.
        ASSERT_EQ(respostas.perguntas.size(), 1u);
        const QString texto = respostas.perguntas.front().text;
        // The box joins the general failure line and the database's reason; both parts have to be
        // there.
        EXPECT_TRUE(texto.startsWith(ModuloDados::MensagemFalhaOperacao)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(TTransfCCusto::EstoqueInsuficiente)) << texto.toStdString();
        // The 4 typed is kept, not set back to one as after a transfer that went through.
        EXPECT_EQ(janela.CurrencyEdit1->value(), Money::fromRaw(40000));
    });
    // The 1.000 is what the sale left; the failed transfer took nothing from it.
    EXPECT_EQ(estoqueProduto(db, "P1"), QStringLiteral("1,000"));
    EXPECT_EQ(estoqueMateriaPrima(db, 1), QStringLiteral("10,000"));
    EXPECT_EQ(contagem(db, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAESTOQUE")), 0);
}

// Another computer moves the raw material's stock: its transaction holds
// the row while this window's transfer, which has taken P1's stock, waits for
// it. It commits: the transfer's try is lost and run again from a new
// transaction, and P1's stock goes down once.
TEST_F(TransfCCustoTest, ATransferThatWaitedForTheRawMaterialAnotherComputerMovedTakesTheProductsStockOnce)
{
    // Two connections besides the window's: one holds the raw material's row, the other looks
    // whether the transfer is waiting, which the holder could not do without touching its own
    // transaction.
    fb::Attachment outro = fb::Attachment::connect(db.userParams());
    fb::Attachment sonda = fb::Attachment::connect(db.userParams());
    fb::Transaction movimento(outro);
    // Not committed here: the row stays held by this transaction until the helper commits it.
    outro.execute(movimento, QStringLiteral("UPDATE MATERIAPRIMA SET ESTOQUE = ESTOQUE + 1 WHERE CODIGO = 1"));
    // Declared outside the window's callback, so the result can still be asked for once the window
    // has closed.
    std::future<bool> liberacao;

    RespostasEmOrdem respostas;
    Wait::Instant pausa;
    abre(respostas, [&](TTransfCCusto &janela) {
        envia(janela, QStringLiteral("ESS"), QStringLiteral("2"), [&] {
            // Started just before the button is pressed, because the press does not return while
            // the transfer waits. The statement on P1 is the probe for the other half of the
            // condition: P1's row must already be taken by the transfer when the commit is made.
            liberacao = commitWhenWaiting(
                sonda, attachmentId(computador.dm.IBDolvero), movimento,
                QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL WHERE CODIGO = 'P1'"));
        });
    });
    // Asking an invalid future for its result is undefined, so it is first made certain that the
    // hook ran.
    ASSERT_TRUE(liberacao.valid());
    ASSERT_TRUE(liberacao.get()) << "the transfer was never seen waiting with P1's stock taken";
    EXPECT_EQ(respostas.textos(), QStringList{Sucesso});
    // 5.000 - 2.000, taken once; two tries that both counted would leave 1,000.
    EXPECT_EQ(estoqueProduto(db, "P1"), QStringLiteral("3,000"));
    // Both changes are kept: 10.000, plus 1 from the other computer, plus 2 x 0.500 from the
    // transfer.
    EXPECT_EQ(estoqueMateriaPrima(db, 1), QStringLiteral("12,000"));
    EXPECT_EQ(contagem(db, QStringLiteral("SELECT COUNT(*) FROM TRANSFERENCIAESTOQUE")), 1);
}

} // namespace
