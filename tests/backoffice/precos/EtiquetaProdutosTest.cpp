/*
 * Drives the product label window with simulated keys, as a user would, and checks what that
 * leaves behind: label rows in AUXETIQUETAPRODUTOS, bytes in a file that stands for the printer
 * port, and the messages shown. A modal window blocks its caller, so the key presses live in a
 * handler that has to be installed before the window opens and that closes it with Escape. Most
 * tests share a fixture for terminal 7, while two build their own computers because the terminal
 * itself is what they vary. The page layout is also tested directly, without a window or a
 * database.
 */
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/precos/PaginaEtiquetas.h"
#include "backoffice/precos/RegistraFormulariosPrecos.h"
#include "backoffice/precos/TFrmEtiquetaProdutos.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test;

namespace {

const QString Fixture = test::caminhoFonte(DOLVERO_PRECOS_DADOS "/ETIQUETAS.PRN");
// The @ is no hex digit, so it ends the \x1B escape; a digit or a letter from A to F in its place
// would be read as part of the number.
constexpr char Inicio[] = "\x1B@\x0F"; // reset, condensed

// Products for labels: a cash and a credit promotion on the first, an
// auxiliary code on the second only.
void cadastraProdutos(const ShopDatabase &db)
{
    // The seven parameters are bound by position, so the value lists below must keep the order of
    // these columns.
    const QString produto = QStringLiteral(
        "INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, CODIGOAUXILIAR, PRECOVENDA, PRECOPROMPRAZO,"
        " PRECOPROMVISTA) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // A Numeric is an unscaled integer and its number of decimals, so {399, 2} is 3.99. The credit
    // promotion here is zero rather than null, and the credit price test expects 3,99 for it: a
    // zero promotion counts as none.
    db.execute(produto, {QStringLiteral("7896004700014"), QStringLiteral("DIPIRONA SODICA 500MG"),
                         QStringLiteral("10 COMPRIMIDOS"), fb::Value{}, fb::Numeric{399, 2}, fb::Numeric{0, 2},
                         fb::Numeric{359, 2}});
    // The mirror case: sale price 1234.50, credit promotion 1200.00 and a null cash promotion, so
    // the cash price has to fall back to 1234,50.
    db.execute(produto, {QStringLiteral("7891024130018"), QStringLiteral("SABONETE"), QStringLiteral("90G"),
                         QStringLiteral("S90"), fb::Numeric{123450, 2}, fb::Numeric{120000, 2}, fb::Value{}});
    db.execute(produto, {QStringLiteral("7896181900125"), QStringLiteral("AMOXICILINA 500MG"),
                         QStringLiteral("21 CAPSULAS"), QStringLiteral(""), fb::Numeric{1590, 2}, fb::Value{},
                         fb::Value{}});
}

// One back-office computer: its data module, its terminal (KSAUT) and its
// dot-matrix port, a file.
struct Computador
{
    // The order matters: the data module is connected first, and the terminal's row is inserted
    // before TBKSAut is opened and placed on it. The window finds its terminal number through that
    // current row.
    Computador(const ShopDatabase &db, std::int64_t caixa)
    {
        db.connect(dm);
        db.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (?, ?)"),
                   {caixa, QStringLiteral("S") + QString::number(caixa)});
        dm.TBKSAut.abre();
        dm.TBKSAut.localiza(QStringLiteral("CAIXA"), caixa);
        // Written to the same folder the data module was built on, so the window prints to the
        // file that porta() names. A test may set another port later, before it prints.
        DolveroConfig(pasta.path()).setPortaMatricial(porta());
    }

    // The file is not created here. Its absence is how tests tell that nothing was printed.
    QString porta() const { return QDir(pasta.path()).filePath(QStringLiteral("LPT1.PRN")); }
    QByteArray impresso() const { return readBytes(porta()); }

    // Must stay declared before dm, whose initializer takes this path; members are built in order
    // of declaration and destroyed in reverse, so the folder also outlives the data module.
    ScratchDir pasta;
    TDatacliente dm{pasta.path()};
};

// Chooses an item of a combo with the arrow keys.
void escolhe(QComboBox *combo, int indice)
{
    // Home goes to item 0 whatever was chosen before, so the number of Down presses equals the
    // index: for 2, Home, Down, Down.
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < indice; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// Space works for push buttons and radio buttons alike. Moving the focus first also takes it out
// of the field just typed in, as happens when a user tabs away.
void aperta(QAbstractButton *botao)
{
    botao->setFocus(Qt::TabFocusReason);
    QTest::keyClick(botao, Qt::Key_Space);
}

// Searches a product by what is typed, sets the count and adds it.
void lanca(TFrmEtiquetaProdutos &janela, const QString &pesquisa, int quantidade)
{
    retype(janela.EditPesquisa, pesquisa);
    janela.SpinEdit1->setFocus(Qt::TabFocusReason);
    // Without the selection the digits would be inserted beside the count already there instead of
    // replacing it.
    janela.SpinEdit1->selectAll();
    QTest::keyClicks(janela.SpinEdit1, QString::number(quantidade));
    aperta(janela.BtnLancarProduto);
    // Adding a product must give the focus back to the search field, so that the next product can
    // be typed at once.
    EXPECT_EQ(QApplication::focusWidget(), janela.EditPesquisa);
}

// Fixture of a shop with the three products and one registered computer. Google Test builds a new
// object for each test, so no rows, files or messages pass from one test to the next.
class EtiquetaProdutosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cadastraProdutos(db);
        // abre() asks for the window by its class name, so the price forms have to be registered
        // before it. This runs before each test of the fixture, so registering again must do no
        // harm.
        registraFormulariosPrecos();
    }

    // Opens the window from its menu item's class and drives it; ESC closes it.
    void abre(const std::function<void(TFrmEtiquetaProdutos &)> &conduz)
    {
        // Installed before the call below, which returns only once the window is closed. A failed
        // ASSERT inside conduz leaves only that lambda, so Escape is still pressed and the test
        // does not hang; the test then goes on after abre(). The cast throws if another form shows
        // up.
        DialogHost::ScopedAnswers atende(mensagens.answerer(), [&](QDialog &form) {
            auto &janela = dynamic_cast<TFrmEtiquetaProdutos &>(form);
            conduz(janela);
            pressKey(janela, Qt::Key_Escape);
        });
        // Cancel is the result of the closing Escape, so another result means that the window
        // ended some other way.
        EXPECT_EQ(ChamaFormulario(QStringLiteral("TFrmEtiquetaProdutos"), ModoFormulario::Modal),
                  ModalResult::Cancel);
    }

    // The labels of a terminal, in their order.
    QStringList etiquetas(std::int64_t caixa) const
    {
        // One string per label, as ITEM|CODIGO|PRODUTO|VALOR. A null code is spelled NULL to tell
        // it from an empty one, which leaves nothing between the bars. The last three values go
        // into a single arg() call, so a percent sign in a name is not taken for a placeholder.
        QStringList linhas;
        for (const fb::Row &r : db.query(QStringLiteral("SELECT ITEM, CODIGO, PRODUTO, VALOR FROM AUXETIQUETAPRODUTOS"
                                                         " WHERE CAIXA = ? ORDER BY ITEM"),
                                          {caixa}))
            linhas << QStringLiteral("%1|%2|%3|%4")
                          .arg(*r.integer(QStringLiteral("ITEM")))
                          .arg(fb::isNull(r[QStringLiteral("CODIGO")]) ? QStringLiteral("NULL")
                                                                        : r.string(QStringLiteral("CODIGO")),
                               r.string(QStringLiteral("PRODUTO")), r.money(QStringLiteral("VALOR"))->format(2));
        return linhas;
    }

    // Declared before computador, whose constructor connects to it and inserts the terminal's row.
    ShopDatabase db;
    Computador computador{db, 7};
    // Yes is the answer given when the window asks to confirm the removal of all products.
    MessageRecorder mensagens{{ModalResult::Yes}};
};

// Counts of 3, 2 and 1 give items 1 to 6, numbered on through the products in the order they were
// added. The products are found in three ways: by bar code, by auxiliary code and by the start of
// the name in lower case.
TEST_F(EtiquetaProdutosTest, ThreeAndTwoLabelsOfTwoProductsAreItemsOneToFiveOnOneRowOfThePage)
{
    abre([&](TFrmEtiquetaProdutos &janela) {
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Etiqueta de Produtos"));
        EXPECT_EQ(janela.CBTipoPreco->currentText(), QStringLiteral("Preço Original"));
        EXPECT_TRUE(janela.RBLayoutBarras->isChecked());
        lanca(janela, QStringLiteral("7896004700014"), 3);
        lanca(janela, QStringLiteral("S90"), 2); // the auxiliary code
        lanca(janela, QStringLiteral("amox"), 1); // the name's beginning
        aperta(janela.BtnImprimir);
    });
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(etiquetas(7), (QStringList{
                                QStringLiteral("1|7896004700014|DIPIRONA SODICA 500MG 10 COMPRIMIDOS|3,99"),
                                QStringLiteral("2|7896004700014|DIPIRONA SODICA 500MG 10 COMPRIMIDOS|3,99"),
                                QStringLiteral("3|7896004700014|DIPIRONA SODICA 500MG 10 COMPRIMIDOS|3,99"),
                                QStringLiteral("4|7891024130018|SABONETE 90G|1234,50"),
                                QStringLiteral("5|7891024130018|SABONETE 90G|1234,50"),
                                QStringLiteral("6|7896181900125|AMOXICILINA 500MG 21 CAPSULAS|15,90"),
                            }));
    const QByteArray esperado = readBytes(Fixture);
    // A missing or empty fixture file must fail here, or it could match a print that wrote
    // nothing.
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(computador.impresso(), esperado) << computador.impresso().toStdString();
}

TEST_F(EtiquetaProdutosTest, ThePriceTypeAndTheLayoutChooseWhatTheLabelsShow)
{
    const struct
    {
        int tipoPreco;
        // A pointer to member, because the table is built before a window exists; it is applied to
        // the window that each case opens.
        QRadioButton *TFrmEtiquetaProdutos::*layout;
        QStringList esperado;
    } casos[] = {
        // Credit price: the promotion's when there is one, else the sale price.
        {1, &TFrmEtiquetaProdutos::RBLayoutBarras,
         {QStringLiteral("1|7896004700014|DIPIRONA SODICA 500MG 10 COMPRIMIDOS|3,99"),
          QStringLiteral("2|7891024130018|SABONETE 90G|1200,00")}},
        // Cash price; the auxiliary code, or the bar code without one.
        {2, &TFrmEtiquetaProdutos::RBLayoutAuxiliar,
         {QStringLiteral("1|7896004700014|DIPIRONA SODICA 500MG 10 COMPRIMIDOS|3,59"),
          QStringLiteral("2|S90|SABONETE 90G|1234,50")}},
        // The name alone: an empty code, not a null one.
        {0, &TFrmEtiquetaProdutos::RBLayoutNome,
         {QStringLiteral("1||DIPIRONA SODICA 500MG 10 COMPRIMIDOS|3,99"),
          QStringLiteral("2||SABONETE 90G|1234,50")}},
    };
    // The three cases print for the same terminal, and each expects exactly its own two labels, so
    // a print has to replace the rows of the one before.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipoPreco);
        abre([&](TFrmEtiquetaProdutos &janela) {
            // The price columns are 3 to 5, in the order of the combo's items: with index 1,
            // column 4 stays visible while 3 and 5 are hidden.
            escolhe(janela.CBTipoPreco, c.tipoPreco);
            // The product grid shows the chosen price only.
            for (int coluna = 3; coluna < 6; ++coluna)
                EXPECT_EQ(janela.GridProdutos->isColumnHidden(coluna), coluna - 3 != c.tipoPreco);
            lanca(janela, QStringLiteral("7896004700014"), 1);
            lanca(janela, QStringLiteral("7891024130018"), 1);
            aperta(janela.*c.layout);
            aperta(janela.BtnImprimir);
        });
        EXPECT_EQ(etiquetas(7), c.esperado);
    }
    // The name-only labels print the name without a code before it.
    const QByteArray pagina = computador.impresso();
    // The file starts with the last case's page, so a new print overwrites the old one. The second
    // label begins at column 18: 15 characters of label and 3 blanks between labels. No blanks
    // follow the last label on the line.
    EXPECT_TRUE(pagina.startsWith(QByteArray(Inicio) + "\r\n\r\n\r\nDIPIRONA SODICA   SABONETE 90G\r\n"))
        << pagina.toStdString();
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
}

TEST_F(EtiquetaProdutosTest, ALongNameIsCutSoThatCodeBlankAndNameMakeThirtySeven)
{
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, PRECOVENDA) VALUES"
                              " ('7890000000001', 'SUPLEMENTO VITAMINICO POLIVITAMINICO', 'FRASCO 500 ML', 2)"));
    QStringList descricoes;
    abre([&](TFrmEtiquetaProdutos &janela) {
        lanca(janela, QStringLiteral("7890000000001"), 1);
        lanca(janela, QStringLiteral("7896004700014"), 1);
        // Printing comes first because it writes the rows that the query below reads.
        aperta(janela.BtnImprimir);
        // What the window's print query reads for this terminal.
        janela.QEtiquetas.parametro(QStringLiteral("CAIXA"), std::int64_t(7));
        janela.QEtiquetas.abre();
        for (const fb::Row &linha : janela.QEtiquetas.linhas())
            descricoes << linha.string(QStringLiteral("DESCRICAO"));
        janela.QEtiquetas.fecha();
    });
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("7890000000001 SUPLEMENTO VITAMINICO P"),
                                       QStringLiteral("7896004700014 DIPIRONA SODICA 500MG 1")}));
    // 13 digits of bar code, 1 blank and the first 23 characters of the name and presentation make
    // 37.
    EXPECT_EQ(descricoes[0].size(), 37);
}

TEST_F(EtiquetaProdutosTest, AnInvoicesProductsComeWithWhatIsLeftOfEachAndAnInvoiceNumberIsOnlyDigits)
{
    // The second parameter is an age in days; the cast gives it a numeric type, so that the server
    // subtracts days from the date.
    const QString nota = QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (SEQUENCIAL, DATA, NOME, NUMERONOTAFISCAL,"
                                        " NATUREZA) VALUES (?, CURRENT_DATE - CAST(? AS INTEGER), ?, ?, 'E')");
    db.execute(nota, {std::int64_t(1), std::int64_t(0), QStringLiteral("DISTRIBUIDORA NORTE"), std::int64_t(123)});
    db.execute(nota, {std::int64_t(2), std::int64_t(30), QStringLiteral("DISTRIBUIDORA SUL"), std::int64_t(456)});
    const QString item = QStringLiteral("INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO,"
                                        " QUANTIDADE, SALDO, NATUREZA) VALUES (?, ?, ?, ?, ?, 'E')");
    // Quantities have three decimals, so 12000 is 12. The balance is null, and then the whole
    // quantity is labelled.
    db.execute(item, {std::int64_t(1), std::int64_t(1), QStringLiteral("7891024130018"), fb::Numeric{12000, 3},
                      fb::Value{}});
    // 10 were bought and 4 are left; a balance that is set wins over the quantity.
    db.execute(item, {std::int64_t(1), std::int64_t(2), QStringLiteral("7896004700014"), fb::Numeric{10000, 3},
                      fb::Numeric{4000, 3}});
    // Belongs to the older invoice, which is found but never added, so this product must not be
    // among the labels.
    db.execute(item, {std::int64_t(2), std::int64_t(1), QStringLiteral("7896181900125"), fb::Numeric{2000, 3},
                      fb::Value{}});

    abre([&](TFrmEtiquetaProdutos &janela) {
        aperta(janela.RBNota);
        EXPECT_FALSE(janela.GrpProdutos->isVisible());
        // Today's invoices at first.
        ASSERT_EQ(janela.QNotas.quantidade(), 1);
        EXPECT_EQ(janela.QNotas.linhaAtual()->integer(QStringLiteral("NUMERONOTAFISCAL")), 123);

        // A number that is not one runs nothing.
        aperta(janela.RBNumero);
        for (const QString &numero : {QStringLiteral("45'6"), QStringLiteral("456A"), QStringLiteral("1 OR 1=1"),
                                      QString(), QStringLiteral("-456")}) {
            retype(janela.EditNumero, numero);
            aperta(janela.BtnPesquisar);
            // The list still holds today's invoice, since a refused number leaves the earlier
            // result in place.
            EXPECT_EQ(janela.QNotas.quantidade(), 1) << numero.toStdString();
            EXPECT_EQ(QApplication::focusWidget(), janela.EditNumero);
        }
        // One message for each of the five refused numbers.
        EXPECT_EQ(mensagens.texts(), QStringList(5, TFrmEtiquetaProdutos::NumeroInvalido));
        mensagens.asked.clear();

        // Blanks around the number are accepted. The invoice is 30 days old, so the search by
        // number is not limited to today.
        retype(janela.EditNumero, QStringLiteral(" 456 "));
        aperta(janela.BtnPesquisar);
        ASSERT_EQ(janela.QNotas.quantidade(), 1);
        EXPECT_EQ(janela.QNotas.linhaAtual()->string(QStringLiteral("NOME")), QStringLiteral("DISTRIBUIDORA SUL"));

        // By dates: both invoices of the last 30 days.
        aperta(janela.RBData);
        // Typed as digits only: 7 March 2026 would be 07032026. The final date keeps its initial
        // value, and the first day counts as inside the range, since the older invoice is exactly
        // 30 days old. Clock::today() and the server's CURRENT_DATE have to agree on the day.
        retype(janela.EditDataInicial, Clock::today().addDays(-30).toString(QStringLiteral("ddMMyyyy")));
        aperta(janela.BtnPesquisar);
        ASSERT_EQ(janela.QNotas.quantidade(), 2);
        // BtnLancarNota adds the products of the current row, so the row is chosen first.
        janela.QNotas.localiza(QStringLiteral("NUMERONOTAFISCAL"), std::int64_t(123));
        aperta(janela.BtnLancarNota);
        aperta(janela.BtnImprimir);
    });
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    // 12 of the soap (no balance kept), 4 left of the 10 of dipyrone.
    const QStringList impressas = etiquetas(7);
    // 12 + 4 = 16. The soap leads because it is item 1 of the invoice.
    ASSERT_EQ(impressas.size(), 16);
    EXPECT_EQ(impressas.filter(QStringLiteral("|7891024130018|")).size(), 12);
    EXPECT_EQ(impressas.filter(QStringLiteral("|7896004700014|")).size(), 4);
    EXPECT_TRUE(impressas[0].startsWith(QStringLiteral("1|7891024130018|")));
}

TEST_F(EtiquetaProdutosTest, NothingToAddRemoveOrPrintIsSaidAndRemovingAllIsAsked)
{
    abre([&](TFrmEtiquetaProdutos &janela) {
        retype(janela.EditPesquisa, QStringLiteral("XYZ"));
        aperta(janela.BtnLancarProduto);
        aperta(janela.BtnExcluirProduto);
        aperta(janela.BtnExcluirTodos);
        aperta(janela.BtnImprimir);
        aperta(janela.RBNota);
        aperta(janela.RBNumero);
        retype(janela.EditNumero, QStringLiteral("999"));
        // A search that finds no invoice says nothing by itself; the message comes from the
        // attempt to add one. That is why the list below has six entries, in the order of the
        // presses.
        aperta(janela.BtnPesquisar);
        aperta(janela.BtnLancarNota);
        aperta(janela.BtnExcluirItem);
        EXPECT_EQ(mensagens.texts(),
                  (QStringList{TFrmEtiquetaProdutos::NenhumProduto, TFrmEtiquetaProdutos::NadaAExcluir,
                               TFrmEtiquetaProdutos::NadaAExcluir, TFrmEtiquetaProdutos::SemProdutos,
                               TFrmEtiquetaProdutos::NenhumaNota, TFrmEtiquetaProdutos::NadaAExcluir}));
        mensagens.asked.clear();

        aperta(janela.RBProdutos);
        lanca(janela, QStringLiteral("7896004700014"), 1);
        lanca(janela, QStringLiteral("7891024130018"), 2);
        lanca(janela, QStringLiteral("7896181900125"), 1);
        // The current row goes without asking.
        janela.GridSelecao->setCurrentIndex(janela.Selecao->index(1, 0));
        aperta(janela.BtnExcluirProduto);
        // The selection holds one row per product added, not per label: removing the soap takes
        // its count of 2 with it and leaves two rows. The check also guards the index used next.
        ASSERT_EQ(janela.Selecao->rowCount(), 2);
        EXPECT_EQ(janela.Selecao->produtos()[1].codigoDeBarras, QStringLiteral("7896181900125"));
        EXPECT_TRUE(mensagens.asked.empty());
        // All of them, after Yes.
        aperta(janela.BtnExcluirTodos);
        EXPECT_EQ(mensagens.texts(), QStringList{TFrmEtiquetaProdutos::ConfirmaExclusao});
        EXPECT_TRUE(janela.Selecao->vazia());
    });
    EXPECT_TRUE(etiquetas(7).isEmpty());
    // Printing an empty selection must stop before both the table and the port.
    EXPECT_FALSE(QFile::exists(computador.porta()));
}

TEST_F(EtiquetaProdutosTest, APortThatCannotBeOpenedOrADateThatIsNoDateIsSaid)
{
    // Replaces the port set by the fixture with a path whose folders do not exist, so the file
    // cannot be created.
    DolveroConfig(computador.pasta.path()).setPortaMatricial(QDir(computador.pasta.path()).filePath(QStringLiteral("nao/ha/LPT1")));
    abre([&](TFrmEtiquetaProdutos &janela) {
        lanca(janela, QStringLiteral("7896004700014"), 1);
        aperta(janela.BtnImprimir);
        aperta(janela.RBNota);
        // 31 February: eight digits that fill the field but form no date.
        retype(janela.EditDataFinal, QStringLiteral("31022026"));
        aperta(janela.BtnPesquisar);
        EXPECT_EQ(QApplication::focusWidget(), janela.EditDataFinal);
    });
    // Fatal, because the entries are indexed below: the port's error first, then the date's.
    ASSERT_EQ(mensagens.asked.size(), 2u);
    EXPECT_EQ(mensagens.asked[0].kind, MessageKind::Error);
    EXPECT_TRUE(mensagens.asked[0].text.contains(QStringLiteral("nao/ha/LPT1"))) << mensagens.asked[0].text.toStdString();
    EXPECT_EQ(mensagens.asked[1].text, QStringLiteral("Data inválida!!!"));
    // The labels stay written for the terminal, to print again.
    EXPECT_EQ(etiquetas(7).size(), 1);
}

// Uses no Computador, since that would register a terminal in KSAUT. The window is built directly
// on the data module, so the form registration is not needed either.
TEST(EtiquetasSemTerminal, AComputerWithoutATerminalNumberIsToldAndWritesNothing)
{
    ShopDatabase db;
    cadastraProdutos(db);
    ScratchDir pasta;
    TDatacliente dm(pasta.path());
    db.connect(dm);
    MessageRecorder mensagens;
    DialogHost::ScopedAnswers atende(mensagens.answerer(), [](QDialog &form) {
        auto &janela = dynamic_cast<TFrmEtiquetaProdutos &>(form);
        lanca(janela, QStringLiteral("7896004700014"), 1);
        aperta(janela.BtnImprimir);
        pressKey(janela, Qt::Key_Escape);
    });
    TFrmEtiquetaProdutos janela(dm);
    DialogHost::exec(janela);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Este computador não tem número de terminal registrado!!!")});
    // The terminal number has to be checked before the labels are written, as they are stored
    // under it.
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM AUXETIQUETAPRODUTOS")).empty());
}

TEST_F(EtiquetaProdutosTest, TheCountAndThePriceAreChangedInTheSelectionsGrid)
{
    abre([&](TFrmEtiquetaProdutos &janela) {
        lanca(janela, QStringLiteral("7896004700014"), 1);
        // F2 opens the cell's editor, which then holds the focus; if none opened, the assertion
        // stops before the keys go to the grid itself. Ctrl+A makes the text replace the old
        // value, and Return commits it.
        const auto edita = [&](int coluna, const QString &texto) {
            janela.GridSelecao->setFocus(Qt::TabFocusReason);
            janela.GridSelecao->setCurrentIndex(janela.Selecao->index(0, coluna));
            QTest::keyClick(janela.GridSelecao, Qt::Key_F2);
            QWidget *editor = QApplication::focusWidget();
            ASSERT_NE(editor, janela.GridSelecao);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, texto);
            QTest::keyClick(editor, Qt::Key_Return);
        };
        edita(SelecaoEtiquetas::Quantidade, QStringLiteral("2"));
        edita(SelecaoEtiquetas::Valor, QStringLiteral("4,5"));
        // Refused: the row keeps its values.
        edita(SelecaoEtiquetas::Quantidade, QStringLiteral("X"));
        edita(SelecaoEtiquetas::Valor, QStringLiteral("-1"));
        EXPECT_EQ(janela.Selecao->index(0, SelecaoEtiquetas::Quantidade).data().toString(), QStringLiteral("2"));
        EXPECT_EQ(janela.Selecao->index(0, SelecaoEtiquetas::Valor).data().toString(), QStringLiteral("4,50"));
        aperta(janela.BtnImprimir);
    });
    // The new count gives two labels, and both carry the price typed in the grid instead of the
    // product's 3,99.
    EXPECT_EQ(etiquetas(7), (QStringList{QStringLiteral("1|7896004700014|DIPIRONA SODICA 500MG 10 COMPRIMIDOS|4,50"),
                                         QStringLiteral("2|7896004700014|DIPIRONA SODICA 500MG 10 COMPRIMIDOS|4,50")}));
}

TEST(PaginaEtiquetas, TheDescriptionWrapsInThreeLinesUnderWhichThePriceStands)
{
    // A label is 15 characters wide and 4 lines high: three of text and an empty one. The third
    // line shares its width with the price, 7 characters for text and 8 for the price aligned to
    // the right, so HHHH is cut to HH before 1,50. A price of 0,005 is rounded up to 0,01.
    const struct
    {
        const char *descricao;
        const char *valor;
        QStringList linhas; // the label's lines after the three empty ones
    } casos[] = {
        // What does not fit in three lines is left out.
        {"AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH", "1,5",
         {QStringLiteral("AAAA BBBB CCCC"), QStringLiteral("DDDD EEEE FFFF"), QStringLiteral("GGGG HH    1,50"),
          QString()}},
        // A word longer than the label is broken.
        {"ABCDEFGHIJKLMNOPQRSTU", "0", {QStringLiteral("ABCDEFGHIJKLMNO"), QStringLiteral("PQRSTU"),
                                        QStringLiteral("           0,00"), QString()}},
        {"", "0,005", {QString(), QString(), QStringLiteral("           0,01"), QString()}},
        // A price wider than its box keeps every digit.
        {"X", "1234567,5", {QStringLiteral("X"), QString(), QStringLiteral("       1234567,50"), QString()}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.descricao);
        // The parsed price is dereferenced unchecked, so the texts in the table must be valid
        // amounts with a decimal comma.
        const QStringList pagina =
            paginaEtiquetas({{QString::fromLatin1(c.descricao), *Money::parse(QString::fromLatin1(c.valor))}});
        EXPECT_EQ(pagina.mid(0, 3), QStringList(3, QString()));
        EXPECT_EQ(pagina.mid(3), c.linhas);
    }
    // Six labels: a second row, with the sixth under the first.
    const QStringList seis = paginaEtiquetas(std::vector<Etiqueta>(6, Etiqueta{QStringLiteral("A"), Money()}));
    ASSERT_EQ(seis.size(), 3 + 4 + 4);
    EXPECT_EQ(seis[3], QStringLiteral("A                 A                 A                 A                 A"));
    EXPECT_EQ(seis[7], QStringLiteral("A"));
    // With no labels the three top lines are still there, so the result is never an empty list.
    EXPECT_TRUE(paginaEtiquetas({}) == QStringList(3, QString()));
}

// Two back-office computers print at once: the second writes its labels
// while the first has its own written and not yet committed. Each prints
// only its own, and neither waits for the other.
TEST(EtiquetasDeDoisTerminais, TwoComputersPrintingAtOnceKeepTheirLabelsApart)
{
    ShopDatabase db;
    cadastraProdutos(db);
    // Both share the database, but each has its own folder, data module and port file.
    Computador primeiro(db, 1);
    Computador segundo(db, 2);
    MessageRecorder mensagens;

    // What both printed before.
    for (std::int64_t caixa : {1, 2}) {
        for (std::int64_t item = 1; item <= 3; ++item)
            db.execute(QStringLiteral("INSERT INTO AUXETIQUETAPRODUTOS (CAIXA, ITEM, CODIGO, PRODUTO, VALOR)"
                                      " VALUES (?, ?, 'X', 'ANTIGA', 1)"),
                       {caixa, item});
    }
    // The first computer's new labels, written and held in its transaction.
    fb::Attachment conexao = fb::Attachment::connect(db.userParams());
    fb::Transaction pendente(conexao);
    // Limited to the terminal's own rows. The second computer's print has to be as narrow:
    // touching rows that this open transaction has deleted would make it wait or fail.
    conexao.execute(pendente, QStringLiteral("DELETE FROM AUXETIQUETAPRODUTOS WHERE CAIXA = 1"));
    for (std::int64_t item = 1; item <= 2; ++item)
        conexao.execute(pendente,
                        QStringLiteral("INSERT INTO AUXETIQUETAPRODUTOS (CAIXA, ITEM, CODIGO, PRODUTO, VALOR)"
                                       " VALUES (1, ?, '7896181900125', 'AMOXICILINA', 15.9)"),
                        {item});

    {
        DialogHost::ScopedAnswers atende(mensagens.answerer(), [](QDialog &form) {
            auto &janela = dynamic_cast<TFrmEtiquetaProdutos &>(form);
            lanca(janela, QStringLiteral("7896004700014"), 1);
            aperta(janela.BtnImprimir);
            pressKey(janela, Qt::Key_Escape);
        });
        TFrmEtiquetaProdutos janela(segundo.dm);
        DialogHost::exec(janela);
    }
    // Committed only after the second computer has printed and closed its window, so the two
    // really overlap.
    pendente.commit();

    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    // The 37 characters wrap into 13, 15 and 7, and the price fills the last 8 columns of the
    // third line. Nothing of terminal 1 may appear.
    EXPECT_EQ(segundo.impresso(), QByteArray(Inicio) + "\r\n\r\n\r\n7896004700014\r\nDIPIRONA SODICA\r\n500MG 1    3,99"
                                                       "\r\n\r\n");
    // The first computer's rows were written by hand and its window was never opened, so a file
    // here would mean that the second one printed to the wrong port.
    EXPECT_FALSE(QFile::exists(primeiro.porta()));
    const std::vector<fb::Row> linhas = db.query(QStringLiteral(
        "SELECT CAIXA, COUNT(*) FROM AUXETIQUETAPRODUTOS WHERE PRODUTO <> 'ANTIGA' GROUP BY CAIXA ORDER BY CAIXA"));
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM AUXETIQUETAPRODUTOS WHERE PRODUTO = 'ANTIGA'")).empty());
    ASSERT_EQ(linhas.size(), 2u);
    // The rows are ordered by terminal: 2 labels from the held transaction for terminal 1, then 1
    // from the window for terminal 2.
    EXPECT_EQ(fb::toInteger(linhas[0].at(1)), 2);
    EXPECT_EQ(fb::toInteger(linhas[1].at(1)), 1);
}

} // namespace
