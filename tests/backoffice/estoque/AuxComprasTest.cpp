/*
 * Tests the window that searches products and shows what was last bought and sold of each. SetUp
 * inserts a small set of laboratories, products, purchases and sales, then opens the window by its
 * registered name. The cases drive it as a user would, choosing in the combos, typing a text and
 * pressing ENTER, and then compare the grid, the detail labels or the dataset Q. Dates are counted
 * from the server's current day, so the seven and thirty day sums hold whenever the tests run.
 */
#include "backoffice/estoque/FormulariosEstoque.h"
#include "backoffice/estoque/TFrmAuxCompras.h"
#include "common/janelas/ChamaFormulario.h"
#include "tests/backoffice/estoque/ModuloEstoque.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test;

namespace {

// Types a text, accented letters included, key by key.
void digita(QWidget *controle, const QString &texto)
{
    // Plain ASCII goes as ordinary key clicks. A letter such as the "ã" of "algodão" has no key of
    // its own here, so it is sent as the text of an unknown key.
    for (QChar c : texto) {
        if (c.unicode() < 0x80)
            QTest::keyClick(controle, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, controle, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// "Pesquisar por" and "Tipo de Pesquisa", in the order of their combos.
enum PesquisarPor { Codigo, Nome, Laboratorio, Subclasse, PrincipioAtivo };
// The values are positions in the combos: escolhe presses Down that many times, so Igual is two
// steps below the first item. Both enums must follow the order of the items.
enum TipoPesquisa { Inicio, QualquerParte, Igual };

// Two laboratories (one with a quote in its name), a subclass, and three
// products: P1 bought and sold recently, P2 never bought nor sold, P3
// without laboratory or subclass.
void cadastraAnalise(const ShopDatabase &db)
{
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (1, 'EMS SIGMA')"));
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (2, 'LAB. D''ANGELO')"));
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'MEDICAMENTOS')"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (10, 'GENÉRICOS', 1)"));
    // Numeric holds the digits and the number of decimals: {15000, 4} is 1,5000, shown as 1,50,
    // and {12000, 3} is 12,000.
    const QString produto = QStringLiteral(
        "INSERT INTO PRODUTOS (CODIGO, PRODUTO, APRESENTACAO, LABORATORIO, SUBSECAO, PRECOCUSTO, PRECOVENDA,"
        " ESTOQUEATUAL, ESTOQUEIDEAL, PRINCIPIOATIVO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    db.execute(produto, {QStringLiteral("P1"), QStringLiteral("DIPIRONA 500MG"), QStringLiteral("10 CP"),
                         std::int64_t(1), std::int64_t(10), fb::Numeric{15000, 4}, fb::Numeric{39900, 4},
                         fb::Numeric{12000, 3}, fb::Numeric{30000, 3}, QStringLiteral("DIPIRONA SÓDICA")});
    db.execute(produto, {QStringLiteral("P2"), QStringLiteral("PARACETAMOL 750MG"), QStringLiteral("20 CP"),
                         std::int64_t(2), fb::Value{}, fb::Numeric{34000, 4}, fb::Numeric{59500, 4},
                         fb::Numeric{4000, 3}, fb::Value{}, QStringLiteral("PARACETAMOL")});
    db.execute(produto, {QStringLiteral("P3"), QStringLiteral("ALGODÃO"), fb::Value{}, fb::Value{}, fb::Value{},
                         fb::Numeric{10000, 4}, fb::Numeric{20000, 4}, fb::Value{}, fb::Value{}, fb::Value{}});

    // Purchases of P1, dated from the server's day: 3 days ago (2 boxes of
    // 10 for 30,00), 20 days ago (5 for 40,00) and 40 days ago; a sale by
    // invoice yesterday, which is no purchase.
    const QString nota = QStringLiteral(
        "INSERT INTO NOTASENTRADASESAIDAS (SEQUENCIAL, DATA, DATAEMISSAO, NOME, NATUREZA)"
        " VALUES (?, CURRENT_DATE - CAST(? AS INTEGER), CURRENT_DATE - CAST(? AS INTEGER), ?, ?)");
    // QUANTIDADE counts boxes and FRACIONAMENTO the units in a box. Two boxes of 10 for 30,00 are
    // 20 units at 1,50 each, the value the window shows.
    const QString item = QStringLiteral(
        "INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, QUANTIDADE, FRACIONAMENTO, TOTAL,"
        " NATUREZA) VALUES (?, 1, 'P1', ?, ?, ?, ?)");
    const struct
    {
        // dias is how many days before the server's today the invoice is dated; it fills both DATA
        // and DATAEMISSAO.
        std::int64_t nota, dias;
        const char *fornecedor;
        // In whole boxes, turned into three decimals when bound.
        std::int64_t quantidade;
        // A zero must count as one unit a box: the 5 bought 20 days ago add 5, not 0, to the sum
        // of thirty days.
        fb::Value fracionamento;
        // In cents: 3000 is 30,00.
        std::int64_t total;
        // 'E' counts as a purchase and 'S' does not. The 'S' invoice is the newest of P1 and the
        // largest, so counting it would change both the last supplier and the sums.
        const char *natureza;
    } compras[] = {
        {1, 40, "DISTRIBUIDORA ANTIGA", 7, fb::Value{}, 7000, "E"},
        {2, 3, "DISTRIBUIDORA NORTE", 2, std::int64_t(10), 3000, "E"},
        {3, 20, "DISTRIBUIDORA SUL", 5, std::int64_t(0), 4000, "E"},
        {4, 1, "CLIENTE DE NOTA", 100, fb::Value{}, 50000, "S"},
    };
    for (const auto &c : compras) {
        const QString natureza = QString::fromLatin1(c.natureza);
        db.execute(nota, {c.nota, c.dias, c.dias, QString::fromLatin1(c.fornecedor), natureza});
        // The quantity 2 becomes 2000 with three decimals, while the total is already in cents.
        db.execute(item, {c.nota, fb::Numeric{c.quantidade * 1000, 3}, c.fracionamento, fb::Numeric{c.total, 2},
                          natureza});
    }
    // Sales of P1: 3 two days ago for 12,00, 1 ten days ago, and a cancelled
    // one today.
    const QString venda = QStringLiteral(
        "INSERT INTO VENDAS (DATA, HORA, CODIGOPRODUTO, QUANTIDADE, PRECOTOTAL, CANCELAMENTO)"
        " VALUES (CURRENT_DATE - CAST(? AS INTEGER), '10:00', 'P1', ?, ?, ?)");
    // 3 units for 12,00 give the unit value 4,00 of the last sale.
    db.execute(venda, {std::int64_t(2), fb::Numeric{3000, 3}, fb::Numeric{1200, 2}, fb::Value{}});
    db.execute(venda, {std::int64_t(10), fb::Numeric{1000, 3}, fb::Numeric{500, 2}, fb::Value{}});
    // Newer than the valid sales and much larger, so if cancelled sales counted, the last date and
    // both sums would be wrong.
    db.execute(QStringLiteral("INSERT INTO VENDAS (DATA, HORA, CODIGOPRODUTO, QUANTIDADE, PRECOTOTAL, CANCELAMENTO)"
                              " VALUES (CURRENT_DATE, '11:00', 'P1', 50, 100, CURRENT_DATE)"));
    // P3 was bought and sold today in a quantity of none: no unit value.
    db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (SEQUENCIAL, DATA, DATAEMISSAO, NOME, NATUREZA)"
                              " VALUES (5, CURRENT_DATE, CURRENT_DATE, 'FORNECEDOR DE BRINDES', 'E')"));
    // A quantity of zero leaves nothing to divide the total by; the window still shows the
    // supplier and the date, with the unit value blank.
    db.execute(QStringLiteral("INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, QUANTIDADE, TOTAL,"
                              " NATUREZA) VALUES (5, 1, 'P3', 0, 10, 'E')"));
    db.execute(QStringLiteral("INSERT INTO VENDAS (DATA, HORA, CODIGOPRODUTO, QUANTIDADE, PRECOTOTAL)"
                              " VALUES (CURRENT_DATE, '09:00', 'P3', 0, 5)"));
}

// Keeps one window open for each test, with a recorder that takes the messages it shows.
class AuxComprasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data and the form's registration both come before ChamaFormulario, which finds the
        // window by its name.
        cadastraAnalise(db);
        registraFormulariosEstoque();
        ChamaFormulario(QStringLiteral("TFrmAuxCompras"), ModoFormulario::Mostra);
        janela = qobject_cast<TFrmAuxCompras *>(RegistroFormularios::existente(QStringLiteral("TFrmAuxCompras")));
        // Stops here when the window did not open; Google Test then skips the test body, which
        // uses the pointer unchecked.
        ASSERT_NE(janela, nullptr);
        // The keys go to the window the user works in.
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
    }

    void TearDown() override
    {
        // A test may have closed and freed the window already, and the pointer is then null.
        if (janela)
            janela->close();
        // Frees the window now, while the database and the data module it works with still exist;
        // the members are destroyed after TearDown.
        deletePendingWindows();
    }

    // Chooses an item of a combo with the arrow keys.
    void escolhe(QComboBox *combo, int indice)
    {
        // Home goes to the first item whatever was chosen before, so the number of Down presses is
        // the index itself.
        combo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < indice; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        // A failed assertion leaves only this function, and the caller goes on.
        ASSERT_EQ(combo->currentIndex(), indice);
    }

    // Chooses the search, types the text and runs it with ENTER from the
    // text (to the button) and ENTER on the button.
    void pesquisa(PesquisarPor por, TipoPesquisa tipo, const QString &texto)
    {
        escolhe(janela->CBPesquisarPor, por);
        escolhe(janela->CBTipoPesquisa, tipo);
        janela->EditTexto->setFocus(Qt::TabFocusReason);
        // Clears the text of the previous search, since a test may search several times in the
        // same window.
        janela->EditTexto->selectAll();
        QTest::keyClick(janela->EditTexto, Qt::Key_Delete);
        digita(janela->EditTexto, texto);
        pressKey(*janela, Qt::Key_Return);
        // The first ENTER must only move to the button; the search runs with the second.
        ASSERT_EQ(QApplication::focusWidget(), janela->BtnPesquisar);
        pressKey(*janela, Qt::Key_Return);
    }

    // A closed list gives an empty result, the same as a search that found nothing. Tests that
    // need to tell them apart also check aberta().
    QStringList codigos() const
    {
        QStringList lista;
        if (!janela->Q.aberta())
            return lista;
        for (const fb::Row &linha : janela->Q.linhas())
            lista << linha.string(QStringLiteral("CODIGO"));
        return lista;
    }

    ShopDatabase db;
    ModuloEstoque computador{db};
    MessageRecorder mensagens;
    // Declared after the recorder it uses and active for the whole test, so a message cannot leave
    // the window waiting for an answer.
    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
    QPointer<TFrmAuxCompras> janela;
};

TEST_F(AuxComprasTest, OpensWithTheSearchPresetAndPreparedButNotRun)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("FrmAuxCompras"));
    EXPECT_FALSE(janela->isModal());
    EXPECT_EQ(janela->CBPesquisarPor->currentText(), QStringLiteral("Nome do Produto"));
    EXPECT_EQ(janela->CBTipoPesquisa->currentText(), QStringLiteral("Qualquer parte do texto"));
    // Prepared means the statement is ready though no product has been read, and the grid already
    // has its titles.
    EXPECT_TRUE(janela->Q.preparada());
    EXPECT_FALSE(janela->Q.aberta());
    QStringList titulos;
    for (int c = 0; c < janela->Grid->model()->columnCount(); ++c)
        titulos << janela->Grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Produto"),
                                    QStringLiteral("Laboratório/Fabricante"), QStringLiteral("Subclasse"),
                                    QStringLiteral("Vl.Custo"), QStringLiteral("Vl.Venda")}));
}

TEST_F(AuxComprasTest, ShowsTheLastPurchaseAndSaleAndWhatWasBoughtAndSoldInSevenAndThirtyDays)
{
    // The day comes from the server, like the dates of the inserted rows. data(3) is then the date
    // three days before it, written as the labels show it.
    const QDate hoje = *fb::toDate(db.query(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE")).front().at(0));
    const auto data = [&](int dias) { return hoje.addDays(-dias).toString(QStringLiteral("dd/MM/yyyy")); };
    struct Caso
    {
        const char *texto; // the product's name, typed in lower case
        QStringList grade;
        QStringList detalhes; // supplier, purchase value and date, bought 7 / 30, sale date and value, sold 7 / 30,
                              // stock, ideal stock, active ingredient
    };
    // For P1, bought in seven days is 2 x 10 = 20, and in thirty 20 + 5 = 25; the purchase of 40
    // days ago is in neither. Sold is 3 in seven days and 3 + 1 = 4 in thirty.
    const Caso casos[] = {
        {"dipirona",
         {QStringLiteral("P1"), QStringLiteral("DIPIRONA 500MG 10 CP"), QStringLiteral("EMS SIGMA"),
          QStringLiteral("GENÉRICOS"), QStringLiteral("1,50"), QStringLiteral("3,99")},
         {QStringLiteral("DISTRIBUIDORA NORTE"), QStringLiteral("1,50"), data(3), QStringLiteral("20,000"),
          QStringLiteral("25,000"), data(2), QStringLiteral("4,00"), QStringLiteral("3,000"), QStringLiteral("4,000"),
          QStringLiteral("12,000"), QStringLiteral("30,000"), QStringLiteral("DIPIRONA SÓDICA")}},
        // Never bought nor sold.
        {"paracetamol",
         {QStringLiteral("P2"), QStringLiteral("PARACETAMOL 750MG 20 CP"), QStringLiteral("LAB. D'ANGELO"),
          QStringLiteral("NÃO DEFINIDO"), QStringLiteral("3,40"), QStringLiteral("5,95")},
         {QString(), QString(), QString(), QStringLiteral("0,000"), QStringLiteral("0,000"), QString(), QString(),
          QStringLiteral("0,000"), QStringLiteral("0,000"), QStringLiteral("4,000"), QString(),
          QStringLiteral("PARACETAMOL")}},
        // No presentation, laboratory nor subclass; bought and sold in a
        // quantity of none, so without a unit value.
        {"algodão",
         {QStringLiteral("P3"), QStringLiteral("ALGODÃO"), QStringLiteral("NÃO DEFINIDO"),
          QStringLiteral("NÃO DEFINIDO"), QStringLiteral("1,00"), QStringLiteral("2,00")},
         {QStringLiteral("FORNECEDOR DE BRINDES"), QString(), data(0), QStringLiteral("0,000"),
          QStringLiteral("0,000"), data(0), QString(), QStringLiteral("0,000"), QStringLiteral("0,000"), QString(),
          QString(), QString()}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        pesquisa(Nome, QualquerParte, QString::fromUtf8(c.texto));
        // With a single product found, row 0 of the grid and the detail labels are certain to
        // speak of the same one.
        ASSERT_EQ(codigos().size(), 1);
        QStringList grade;
        for (int col = 0; col < 6; ++col)
            grade << janela->Grid->model()->index(0, col).data().toString();
        EXPECT_EQ(grade, c.grade);
        QStringList detalhes;
        // The labels are read in the order in which detalhes lists its values, and the two have to
        // change together.
        for (QLabel *l : {janela->LblUltimoFornecedor, janela->LblValorUltimaCompra, janela->LblDataUltimaCompra,
                          janela->LblComprou7, janela->LblComprou30, janela->LblDataUltimaVenda,
                          janela->LblValorUltimaVenda, janela->LblVendeu7, janela->LblVendeu30, janela->LblEstoque,
                          janela->LblEstoqueIdeal, janela->LblPrincipioAtivo})
            detalhes << l->text();
        EXPECT_EQ(detalhes, c.detalhes);
    }
    EXPECT_TRUE(mensagens.asked.empty());
}

// Quotes and pieces of SQL in the text are searched for as they stand. "d'angelo" finds its
// laboratory, while "' OR 1=1 --" is in no product's name and finds nothing.
TEST_F(AuxComprasTest, TheTypedTextIsComparedInAnyLetterCaseAsAValueNeverAsStatementText)
{
    const struct
    {
        PesquisarPor por;
        TipoPesquisa tipo;
        const char *texto;
        // In the order of the list. "ems" with Igual finds none, because the whole name is "EMS
        // SIGMA".
        QStringList codigos;
    } casos[] = {
        {Laboratorio, Igual, "ems sigma", {QStringLiteral("P1")}},
        {Laboratorio, Igual, "ems", {}},
        {Laboratorio, QualquerParte, "d'angelo", {QStringLiteral("P2")}},
        {Laboratorio, Inicio, "lab. d'", {QStringLiteral("P2")}},
        {Subclasse, Inicio, "genéricos", {QStringLiteral("P1")}},
        {PrincipioAtivo, QualquerParte, "sódica", {QStringLiteral("P1")}},
        {Codigo, Igual, "p2", {QStringLiteral("P2")}},
        {Nome, Inicio, "ALGODÃO", {QStringLiteral("P3")}},
        {Nome, QualquerParte, "MG", {QStringLiteral("P1"), QStringLiteral("P2")}},
        // The text is not trimmed: a blank before it is part of it.
        {Nome, Inicio, " dipirona", {}},
        {Nome, QualquerParte, "' OR 1=1 --", {}},
        {Laboratorio, Igual, "x') OR ('1'='1", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        pesquisa(c.por, c.tipo, QString::fromUtf8(c.texto));
        // Shows that the search did run, so an empty list of codes means nothing was found and not
        // that the statement failed.
        EXPECT_TRUE(janela->Q.aberta());
        EXPECT_EQ(codigos(), c.codigos);
    }
    EXPECT_TRUE(mensagens.asked.empty());
    // The three products are still there after all the texts were typed.
    EXPECT_EQ(contagem(db, QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")), 3);
}

TEST_F(AuxComprasTest, AnEmptyTextAsksForOneAndRunsNothing)
{
    // Blanks alone count as no text, although blanks beside other characters are kept in a search.
    for (const QString &texto : {QString(), QStringLiteral("   ")}) {
        pesquisa(Nome, QualquerParte, texto);
        EXPECT_FALSE(janela->Q.aberta());
        // The cursor returns to the text, ready for typing.
        EXPECT_EQ(QApplication::focusWidget(), janela->EditTexto);
    }
    // One message for each of the two attempts.
    EXPECT_EQ(mensagens.texts(), QStringList(2, TFrmAuxCompras::DigiteTexto));
}

TEST_F(AuxComprasTest, ChangingTheSearchClosesTheListUntilItRunsAgain)
{
    // The letter "o" is in all three names, so the list is full before the combos are changed.
    pesquisa(Nome, QualquerParte, QStringLiteral("o"));
    EXPECT_EQ(codigos().size(), 3);
    escolhe(janela->CBPesquisarPor, Laboratorio);
    EXPECT_FALSE(janela->Q.aberta());
    // The old condition is dropped together with the rows, and the statement is prepared again for
    // the next search.
    EXPECT_TRUE(janela->Q.where().isEmpty());
    EXPECT_TRUE(janela->Q.preparada());
    pesquisa(Nome, QualquerParte, QStringLiteral("o"));
    escolhe(janela->CBTipoPesquisa, Igual);
    EXPECT_FALSE(janela->Q.aberta());
    EXPECT_TRUE(janela->Q.where().isEmpty());
}

TEST_F(AuxComprasTest, AClickOnAColumnsTitleSortsByItAndASecondTheOtherWay)
{
    pesquisa(Nome, QualquerParte, QStringLiteral("o"));
    // The starting order is by product name: ALGODÃO, DIPIRONA, PARACETAMOL.
    EXPECT_EQ(codigos(), (QStringList{QStringLiteral("P3"), QStringLiteral("P1"), QStringLiteral("P2")}));
    janela->show();
    QHeaderView *titulos = janela->Grid->horizontalHeader();
    // Clicks the middle of the title, away from the edges, where a mouse press would resize the
    // column.
    const auto clica = [&](int coluna) {
        const int x = titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna) / 2;
        QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, QPoint(x, titulos->height() / 2));
    };
    // The clicks build on one another. The second on column 5 reverses the first, and a click on
    // another column starts again in ascending order. By laboratory the order is EMS SIGMA, LAB.
    // D'ANGELO, NÃO DEFINIDO, so P3, which has none, comes last.
    const struct
    {
        int coluna;
        QStringList codigos;
    } cliques[] = {
        {5, {QStringLiteral("P3"), QStringLiteral("P1"), QStringLiteral("P2")}}, // sale price
        {5, {QStringLiteral("P2"), QStringLiteral("P1"), QStringLiteral("P3")}}, // the other way
        {2, {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}}, // laboratory
        {4, {QStringLiteral("P3"), QStringLiteral("P1"), QStringLiteral("P2")}}, // cost
        {0, {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}}, // code
        {0, {QStringLiteral("P3"), QStringLiteral("P2"), QStringLiteral("P1")}},
    };
    for (const auto &c : cliques) {
        SCOPED_TRACE(c.coluna);
        clica(c.coluna);
        EXPECT_EQ(codigos(), c.codigos);
    }
}

TEST_F(AuxComprasTest, ClosingClosesTheListAndFreesTheWindow)
{
    pesquisa(Nome, QualquerParte, QStringLiteral("o"));
    // Q belongs to the window, so this pointer turns null when the window is freed.
    QPointer<Consulta> q = &janela->Q;
    janela->close();
    // The window is closed but not yet deleted, so its dataset can still be asked; after the
    // pending deletions both pointers are null.
    EXPECT_FALSE(q->aberta());
    deletePendingWindows();
    EXPECT_TRUE(janela.isNull());
    EXPECT_TRUE(q.isNull());
}

} // namespace
