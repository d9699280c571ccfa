// The cancellation windows driven by keys over sales and receipts that the
// checkout's procedures recorded: what each cancels, what it shows and when,
// what it refuses, and the till closing report afterwards.

#include "backoffice/cancelamentos/FormulariosCancelamentos.h"
#include "backoffice/cancelamentos/PesquisaCliente.h"
#include "backoffice/cancelamentos/TCancVendaVista.h"
#include "backoffice/cancelamentos/TCancelaPagamento.h"
#include "backoffice/cancelamentos/TCancelaVendaPrazo.h"
#include "common/consulta/ModeloConsulta.h"
#include "common/fechamento/TFechaCaixa.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "common/processo/Wait.h"
#include "common/relatorio/PaginaRelatorio.h"
#include "common/relatorio/Relatorio.h"
#include "tests/backoffice/estoque/ModuloEstoque.h"
#include "tests/common/janelas/Visibilidade.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <future>

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test;

namespace cancelamentos_janelas {

// The series goes with a COO to identify a receipt: recebimento() records under it, and the
// two-computer test looks the sale up by it.
const QString Serie = QStringLiteral("NAOFISCAL");

// Writes one product row of a sale not yet recorded. Units become thousandths (2 gives 2000, or
// 2.000), tipoVenda is 1 for the cash sale and 2 for the credit sale, and item is the row's
// position in the sale.
void itemDaVenda(fb::Attachment &att, const char *codigo, std::int64_t unidades, std::int64_t tipoVenda,
                 std::int64_t item)
{
    ItemWrite w;
    w.codigo = QString::fromLatin1(codigo);
    w.quantidade = thousandths(unidades * 1000);
    w.tipoVenda = tipoVenda;
    w.item = item;
    writeItemAlone(att, w);
}

// The sale-wide discount row, as the sale screen writes it.
void descontoDaVenda(fb::Attachment &att, std::int64_t centavos, std::int64_t item)
{
    // The discount is an item row like the others, with code "0", no quantity and a negative
    // amount: 50 centavos are written as -0,50. That is why a sale of two products has three rows
    // in VENDAS.
    ItemWrite d;
    d.codigo = QStringLiteral("0");
    d.quantidade = thousandths(0);
    d.tipoVenda = 0;
    d.pesagem = QStringLiteral("X");
    d.valorDesconto = cents(-centavos);
    d.item = item;
    writeItemAlone(att, d);
}

// Products A (5,00, 10 in stock) and B (3,50, 4 in stock), customers 12 and
// 13, and an open till session 1 at terminal 1 of the employee logged in.
class Cancelamentos : public ::testing::Test
{
protected:
    // SetUp asks this for the kind of database, so a derived suite can run the same shop and sales
    // in another mode.
    virtual DbMode modo() const { return DbMode::Embedded; }

    // The order matters: the database comes first, then the computer whose logged-in employee the
    // till session names, then the rows, and last the clock, which takes its date from the server.
    void SetUp() override
    {
        banco.emplace(modo());
        computador.emplace(db());
        att = fb::Attachment::connect(db().userParams());
        {
            fb::Transaction tra(att);
            att.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
            // Price in centavos and stock in thousandths: 500 is 5,00 and 10000 is 10.000 units.
            insertSaleProduct(att, tra, QStringLiteral("A"), 500, 10000);
            insertSaleProduct(att, tra, QStringLiteral("B"), 350, 4000);
            att.execute(tra, QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, "
                                            "OPERADOR) VALUES (1, 1, CURRENT_TIMESTAMP, 0, ?)"),
                        {computador->usuario.codigo});
            att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CIC) VALUES "
                                            "(12, 'MARIA DA SILVA', '123.456.789-09')"));
            att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (13, 'JOSE PEREIRA')"));
            // The windows read through a connection of their own, so they see these rows only once
            // they are committed.
            tra.commit();
        }
        // Pins the program's clock to the server's date, so dates taken from either side agree in
        // the comparisons.
        hoje.emplace(serverToday(att));
        // ChamaFormulario opens the windows by class name, so the names must be registered before
        // a test calls it.
        registraFormulariosCancelamentos();
    }

    // Runs before the fixture's members are destroyed, so the windows go while their database and
    // connection still exist.
    void TearDown() override { deletePendingWindows(); }

    // Cash sale 501: 2 x A + 1 x B - 0,50 = 13,00, paid 20,00 in cash. Its COO.
    std::int64_t vendaVista()
    {
        // The rows are written first and recordSale then closes them as sale 501: 10,00 + 3,50 -
        // 0,50 = 13,00. Stock falls to 8.000 of A and 3.000 of B.
        itemDaVenda(att, "A", 2, 1, 1);
        itemDaVenda(att, "B", 1, 1, 2);
        descontoDaVenda(att, 50, 3);
        CashSale venda;
        venda.codigoVenda = 501;
        venda.valorDinheiro = cents(2000);
        fb::Transaction tra(att);
        recordSale(att, tra, venda);
        tra.commit();
        // The sale has three rows, so MAX brings its COO down to a single value.
        return countOf(att, QStringLiteral("SELECT MAX(NUMEROCOO) FROM VENDAS WHERE VENDA = 501"));
    }

    // Credit sale 601 to customer 12: 4 x A - 1,00 = 19,00 in two instalments
    // (9,50 each), no entry.
    void vendaPrazo()
    {
        // 4 x 5,00 = 20,00 less 1,00. The stock of A falls from 10.000 to 6.000, the figure to
        // expect while the sale stands.
        itemDaVenda(att, "A", 4, 2, 1);
        descontoDaVenda(att, 100, 2);
        CreditSale venda;
        venda.codigoVenda = 601;
        venda.codigoCliente = 12;
        venda.nomeCliente = QStringLiteral("MARIA DA SILVA");
        venda.numeroParcelas = 2;
        fb::Transaction tra(att);
        recordCreditSale(att, tra, venda);
        tra.commit();
    }

    // A receipt of customer 12 paid in cash at terminal 1.
    void recebimento(std::int64_t centavos)
    {
        fb::Transaction tra(att);
        // The same amount goes in twice, and each call draws a new COO from the generator, so two
        // receipts never share a number.
        att.execute(tra,
                    QStringLiteral("EXECUTE PROCEDURE PROC_EXECUTABAIXA(NULL, ?, 1, 12, ?, 0, ?, 'N', "
                                   "NEXT VALUE FOR GEN_NUMEROCOO, 0, 1)"),
                    {Serie, cents(centavos), cents(centavos)});
        tra.commit();
    }

    // The customer's statement balance after its last line.
    std::string saldo()
    {
        // The statement has a running balance, so only its last line counts. With no lines the
        // result is "none", which equals no amount and makes a comparison fail readably.
        const auto linhas = queryAlone(att, QStringLiteral("SELECT SALDO FROM PROC_FICHA(12)"));
        return linhas.empty() ? "none" : dec(linhas.back(), "SALDO");
    }

    // Counts rows, not sales: sale 501 cancelled whole gives 3, and one of its items alone gives
    // 1.
    std::int64_t canceladas() { return countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CANCELAMENTO IS NOT NULL")); }
    // A cash sale leaves one line here and its cancellation adds another, so 2 means cancelled
    // once.
    std::int64_t linhasCaixa() { return countOf(att, QStringLiteral("SELECT COUNT(*) FROM CAIXA")); }

    // Opens the cash-sale window from its menu item's class and runs `conduz`.
    void abreVendaVista(const std::function<void(TCancVendaVista &)> &conduz)
    {
        // The first handler answers the message boxes from respostas, the second drives the window
        // itself. Both must be in place before ChamaFormulario, which returns only when the modal
        // window has closed.
        DialogHost::ScopedAnswers atende(respostas.answerer(), [&](QDialog &form) {
            if (auto *janela = dynamic_cast<TCancVendaVista *>(&form)) {
                conduz(*janela);
                // Closes the window whatever conduz did. A failed ASSERT inside conduz leaves only
                // conduz, so this line still runs.
                janela->reject();
            }
        });
        ChamaFormulario(QStringLiteral("TCancVendaVista"), ModoFormulario::Modal);
    }

    // A modeless window opened from its class, shown.
    template <class Janela>
    Janela &abreNaoModal(const QString &classe)
    {
        // The class name and Janela must mean the same class: the window is created by name, then
        // fetched from the registry and cast. It is made active and the events are processed so
        // that it can take focus and keys.
        ChamaFormulario(classe, ModoFormulario::Mostra);
        auto *janela = qobject_cast<Janela *>(RegistroFormularios::existente(classe));
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        QCoreApplication::processEvents();
        return *janela;
    }

    // Types the search text into the customer search, as the user does.
    static void pesquisaCliente(PesquisaCliente &pesquisa, const QString &texto)
    {
        // Keys are added to the text already in the field, so a test that searches a second time
        // clears it first.
        pesquisa.EditPesquisa->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(pesquisa.EditPesquisa, texto);
    }

    // Makes the grid's row whose column holds the value current, as a click
    // on it does.
    static void escolhe(QTableView &grade, Consulta &consulta, const QString &coluna, const QString &valor)
    {
        // The query's position serves as the grid's row number, so the value has to be found
        // first. A failed ASSERT here leaves only this function, and the calling test goes on with
        // the failure recorded.
        ASSERT_TRUE(consulta.localiza(coluna, valor)) << valor.toStdString();
        grade.setFocus(Qt::OtherFocusReason);
        grade.setCurrentIndex(grade.model()->index(consulta.posicao(), 0));
    }

    static QString texto(const fb::Row &linha, const char *coluna)
    {
        // A null column gives "NULL", which keeps it apart from a real 0,00.
        const std::optional<Money> valor = linha.money(QLatin1String(coluna));
        return valor ? valor->format() : QStringLiteral("NULL");
    }

    ShopDatabase &db() { return *banco; }

    // Members are destroyed in reverse order, so the database, declared first, outlives the
    // computer and the connections that use it.
    std::optional<ShopDatabase> banco;
    std::optional<ModuloEstoque> computador;
    fb::Attachment att;
    std::optional<Clock::Fixed> hoje;
    // Says Yes to the confirmations unless a test puts another list in its place. textos()
    // collects the questions and the information messages alike, in the order shown.
    RespostasEmOrdem respostas{{ModalResult::Yes, ModalResult::Yes, ModalResult::Yes}};
};

// The text that follows a caption on the laid-out pages (its value).
QString depoisDe(const QStringList &textos, const QString &legenda)
{
    // Takes the first occurrence of the caption. If it is missing or is the last text, the result
    // names it, as in "<Cancelado por: ausente>", so the failing comparison shows which caption
    // was not found.
    const qsizetype i = textos.indexOf(legenda);
    return i >= 0 && i + 1 < textos.size() ? textos[i + 1] : QStringLiteral("<%1 ausente>").arg(legenda);
}

// Cancels sale 501 twice inside the modal window, then checks the messages, stock, cash and till
// closing report. The second attempt is there to show that nothing moves twice.
TEST_F(Cancelamentos, ACashSaleIsCancelledShowingItsMessageOnlyAfterTheCommit)
{
    vendaVista();
    // Starts at -1 to tell a message that never came from one shown too early, which would leave
    // 0.
    std::int64_t canceladasAoMostrar = -1;
    // The usual answerer is kept and wrapped, so the check below runs at the moment of the message
    // and the answers still come from respostas.
    auto anota = respostas.answerer();
    DialogHost::MessageAnswerer observa = [&](const MessageRequest &pedido) {
        // The second attempt's text begins with "Esta venda", so it does not overwrite the count
        // taken here.
        if (pedido.text.startsWith(QStringLiteral("Venda cancelada")))
            canceladasAoMostrar = canceladas(); // read on another connection: committed
        return anota(pedido);
    };

    DialogHost::ScopedAnswers atende(observa, [&](QDialog &form) {
        auto *janela = dynamic_cast<TCancVendaVista *>(&form);
        ASSERT_NE(janela, nullptr);
        // The sale as one row: the discount under "Desc/Acr.", not in the subtotal.
        ASSERT_EQ(janela->QVendas.quantidade(), 1);
        const fb::Row &venda = *janela->QVendas.linhaAtual();
        // 2 x 5,00 + 1 x 3,50 = 13,50; with the discount of 0,50 the value is 13,00.
        EXPECT_EQ(texto(venda, "SUBTOTAL"), QStringLiteral("13,50"));
        EXPECT_EQ(texto(venda, "DESCONTO_ACRESCIMO"), QStringLiteral("-0,50"));
        EXPECT_EQ(texto(venda, "VALOR"), QStringLiteral("13,00"));
        // The column is found by its field name, so the check holds if the columns change places.
        auto &modelo = static_cast<ModeloConsulta &>(*janela->GridVendas->model());
        EXPECT_EQ(modelo.headerData(modelo.coluna(QStringLiteral("DESCONTO_ACRESCIMO")), Qt::Horizontal).toString(),
                  QStringLiteral("Desc/Acr."));
        // Products A and B and the discount row, which this window lists among the items.
        EXPECT_EQ(janela->QItens.quantidade(), 3);

        QTest::mouseClick(janela->BtnCancelarVenda, Qt::LeftButton);
        // Every row shows its cancellation at once.
        janela->QItens.leTudo();
        for (const fb::Row &item : janela->QItens.linhas())
            EXPECT_EQ(item.date(QStringLiteral("CANCELAMENTO")), serverToday(att));

        // A second cancellation changes nothing more.
        QTest::mouseClick(janela->BtnCancelarVenda, Qt::LeftButton);
        janela->reject();
    });
    // Everything above only prepares the handlers; the window opens, is driven and closes within
    // this call.
    ChamaFormulario(QStringLiteral("TCancVendaVista"), ModoFormulario::Modal);

    EXPECT_EQ(respostas.textos(),
              (QStringList{TCancVendaVista::ConfirmaVenda, QStringLiteral("Venda cancelada com sucesso!!!"),
                           TCancVendaVista::ConfirmaVenda, QStringLiteral("Esta venda já foi cancelada!!!")}));
    // All three rows of the sale, the discount included, were already committed when the message
    // came up.
    EXPECT_EQ(canceladasAoMostrar, 3);
    // The sale took A from 10 to 8 and the cancellation brought it back to 10; a second return of
    // the goods would show 12.000.
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "4.000");
    // The sale's line and its reversal. A third line would mean that the second attempt had moved
    // cash again.
    EXPECT_EQ(linhasCaixa(), 2);
    // DISTINCT leaves a single row only if all the sale's rows name the same person as
    // responsible.
    const auto linhas = queryAlone(att, QStringLiteral("SELECT DISTINCT CODIGORESPONSAVEL, RESPONSAVEL FROM VENDAS"));
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas.front().integer(QStringLiteral("CODIGORESPONSAVEL")), computador->usuario.codigo);
    EXPECT_EQ(linhas.front().string(QStringLiteral("RESPONSAVEL")), computador->usuario.nome);

    // The till closing lists the sale with who cancelled it, and its cash is back.
    TFechaCaixa fechamento(att, computador->usuario, computador->pasta.path());
    fechamento.flag = false;
    fechamento.show();
    QStringList textos;
    // The texts of all pages go into one list, so depoisDe finds a caption whichever page it is
    // on.
    for (const PaginaRelatorio &p : fechamento.frxReport1().prepara())
        textos += p.textos();
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Cancelado por:")), computador->usuario.nome);
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Total das Vendas Canceladas:")), QStringLiteral("13,00"));
    EXPECT_EQ(depoisDe(textos, QStringLiteral("Total de Vendas à Vista:")), QStringLiteral("0,00"));
}

// No runs nothing; one item is cancelled; the discount row alone is refused.
TEST_F(Cancelamentos, ItemsAreCancelledOneByOneAndNoRunsNothing)
{
    vendaVista();
    // In order: No to the sale, No to item A, Yes to item A, Yes to the discount row.
    respostas = RespostasEmOrdem({ModalResult::No, ModalResult::No, ModalResult::Yes, ModalResult::Yes});
    abreVendaVista([&](TCancVendaVista &janela) {
        QTest::mouseClick(janela.BtnCancelarVenda, Qt::LeftButton);
        escolhe(*janela.GridItens, janela.QItens, QStringLiteral("CODIGOPRODUTO"), QStringLiteral("A"));
        QTest::mouseClick(janela.BtnCancelarItem, Qt::LeftButton);
        // After the two refusals nothing is cancelled and the cash book has only the sale's own
        // line.
        EXPECT_EQ(canceladas(), 0);
        EXPECT_EQ(linhasCaixa(), 1);

        escolhe(*janela.GridItens, janela.QItens, QStringLiteral("CODIGOPRODUTO"), QStringLiteral("A"));
        QTest::mouseClick(janela.BtnCancelarItem, Qt::LeftButton);
        // Back on the item, now cancelled.
        ASSERT_NE(janela.QItens.linhaAtual(), nullptr);
        EXPECT_EQ(janela.QItens.linhaAtual()->string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("A"));
        EXPECT_EQ(janela.QItens.linhaAtual()->date(QStringLiteral("CANCELAMENTO")), serverToday(att));

        // The discount row, written with code "0", appears in the item list under this code.
        escolhe(*janela.GridItens, janela.QItens, QStringLiteral("CODIGOPRODUTO"), QStringLiteral("XXDESCONTOXX"));
        QTest::mouseClick(janela.BtnCancelarItem, Qt::LeftButton);
    });
    // The refusal for the discount row comes after its confirmation: the user is asked first and
    // told afterwards.
    EXPECT_EQ(respostas.textos(),
              (QStringList{TCancVendaVista::ConfirmaVenda, TCancVendaVista::ConfirmaItem, TCancVendaVista::ConfirmaItem,
                           QStringLiteral("Item cancelado com sucesso!!!"), TCancVendaVista::ConfirmaItem,
                           QStringLiteral("O desconto ou acréscimo da venda não pode ser cancelado sozinho!!! "
                                          "Cancele a venda.")}));
    // Only A's row is cancelled: its stock goes from 8 back to 10, while B stays at 3 because its
    // unit is still sold.
    EXPECT_EQ(canceladas(), 1);
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "3.000");
}

// The cash sales of the period whose till operator is the one chosen.
TEST_F(Cancelamentos, TheCashSalesAreThoseOfThePeriodAndOfTheOperatorChosen)
{
    vendaVista();
    // An employee with no sales, added before the window opens so that the list of operators can
    // offer the name.
    db().execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME) VALUES (77, 'OUTRO CAIXA')"));
    abreVendaVista([&](TCancVendaVista &janela) {
        EXPECT_EQ(janela.CBOperadores->itemText(0), QStringLiteral("Todos os operadores"));
        EXPECT_EQ(janela.QVendas.quantidade(), 1);
        const struct
        {
            QString operador;
            QString de;
            int vendas;
        } casos[] = {
            {QStringLiteral("OUTRO CAIXA"), {}, 0},
            {computador->usuario.nome, {}, 1},
            {QStringLiteral("Todos os operadores"), serverToday(att).addDays(1).toString(QStringLiteral("ddMMyyyy")), 0},
            {QStringLiteral("Todos os operadores"), serverToday(att).toString(QStringLiteral("ddMMyyyy")), 1},
        };
        // The cases share one window and depend on their order. An empty date leaves the period as
        // it is, so the first two use the one the window opened with; the third moves the start to
        // tomorrow and finds nothing, and the fourth types today again.
        for (const auto &c : casos) {
            SCOPED_TRACE(c.operador.toStdString() + " " + c.de.toStdString());
            janela.CBOperadores->setCurrentIndex(janela.CBOperadores->findText(c.operador));
            if (!c.de.isEmpty())
                retype(janela.MaskEdit1, c.de);
            QTest::mouseClick(janela.BtnPesquisar, Qt::LeftButton);
            EXPECT_EQ(janela.QVendas.quantidade(), c.vendas);
            // With no sale found the item list may be closed, which counts as 0 rows; with the
            // sale found it has its 3 rows.
            EXPECT_EQ(janela.QItens.aberta() ? janela.QItens.quantidade() : 0, c.vendas ? 3 : 0);
        }
    });
    // Searching shows no message, not even when it finds nothing.
    EXPECT_TRUE(respostas.textos().isEmpty()) << respostas.textos().join(u'|').toStdString();
}

// A procedure that fails shows the failure and commits nothing.
TEST_F(Cancelamentos, AFailingCancellationCommitsNothing)
{
    // The sale must be recorded before the trigger exists, since the sale writes to CAIXA too and
    // would be stopped by it.
    vendaVista();
    db().executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE 'Livro do caixa fechado para o teste'"));
    db().executeImmediate(QStringLiteral("CREATE TRIGGER TRG_TESTE_CAIXA FOR CAIXA BEFORE INSERT AS "
                                       "BEGIN EXCEPTION E_TESTE; END"));
    // Lets the trigger raise the exception, so that the failure shown carries the text looked for
    // below and not a permission error.
    db().executeImmediate(QStringLiteral("GRANT USAGE ON EXCEPTION E_TESTE TO TRIGGER TRG_TESTE_CAIXA"));
    abreVendaVista([&](TCancVendaVista &janela) { QTest::mouseClick(janela.BtnCancelarVenda, Qt::LeftButton); });
    // The confirmation and the failure. The size is asserted first because the second text is read
    // by index.
    ASSERT_EQ(respostas.textos().size(), 2);
    EXPECT_TRUE(respostas.textos()[1].startsWith(ModuloDados::MensagemFalhaOperacao)) << respostas.textos()[1].toStdString();
    EXPECT_TRUE(respostas.textos()[1].contains(QStringLiteral("Livro do caixa fechado para o teste")))
        << respostas.textos()[1].toStdString();
    // The failure on the cash line undoes the rest as well: no row is marked cancelled and A stays
    // at 8.000, as the sale left it.
    EXPECT_EQ(canceladas(), 0);
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "8.000");
}

// A credit sale found by its customer: the items without the discount row,
// cancelled with its instalments, and the statement square again.
TEST_F(Cancelamentos, ACreditSaleIsCancelledFromTheCustomersPurchases)
{
    vendaPrazo();
    ASSERT_EQ(saldo(), "19.00");
    auto &janela = abreNaoModal<TCancelaVendaPrazo>(QStringLiteral("TCancelaVendaPrazo"));
    // The answerer works on the respostas object itself, so the new list assigned to it further
    // down takes effect while this stays installed.
    DialogHost::ScopedAnswers atende(respostas.answerer());

    // "12" finds the customer by code; the name finds it as well.
    pesquisaCliente(*janela.Pesquisa, QStringLiteral("12"));
    ASSERT_EQ(janela.Pesquisa->QClientes.quantidade(), 1);
    EXPECT_EQ(janela.Pesquisa->codigo(), 12);
    janela.Pesquisa->EditPesquisa->clear();
    pesquisaCliente(*janela.Pesquisa, QStringLiteral("MARIA"));
    ASSERT_EQ(janela.Pesquisa->QClientes.quantidade(), 1);

    // Finding the customer is enough to fill the list of purchases; no other button is pressed.
    ASSERT_EQ(janela.QVendas.quantidade(), 1);
    const fb::Row &venda = *janela.QVendas.linhaAtual();
    EXPECT_EQ(venda.string(QStringLiteral("DESCRICAO")), QStringLiteral("COMPRA A PRAZO N° 601"));
    EXPECT_EQ(texto(venda, "SUBTOTAL"), QStringLiteral("20,00"));
    EXPECT_EQ(texto(venda, "DESCONTO_ACRESCIMO"), QStringLiteral("-1,00"));
    EXPECT_EQ(texto(venda, "VALOR"), QStringLiteral("19,00"));
    janela.QItens.leTudo();
    // One row, although two were written: unlike the cash-sale window, this one leaves the
    // discount row out of the items.
    ASSERT_EQ(janela.QItens.quantidade(), 1);
    EXPECT_EQ(janela.QItens.linhaAtual()->string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("A"));

    // No runs nothing.
    respostas = RespostasEmOrdem({ModalResult::No, ModalResult::Yes});
    QTest::mouseClick(janela.BtnCancelarVenda, Qt::LeftButton);
    EXPECT_EQ(canceladas(), 0);
    EXPECT_EQ(saldo(), "19.00");

    QTest::mouseClick(janela.BtnCancelarVenda, Qt::LeftButton);
    EXPECT_EQ(respostas.textos(), (QStringList{TCancelaVendaPrazo::ConfirmaVenda, TCancelaVendaPrazo::ConfirmaVenda,
                                               QStringLiteral("Venda cancelada com sucesso!!!")}));
    // The item shows its date without a new search, so the window rereads its lists after
    // cancelling.
    EXPECT_EQ(janela.QItens.linhaAtual()->date(QStringLiteral("CANCELAMENTO")), serverToday(att));
    // The whole 19,00 leaves the statement, the instalments are gone from the table and the 4
    // units return, taking A from 6 to 10.
    EXPECT_EQ(saldo(), "0.00");
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA")), 0);
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    janela.close();
}

// A credit sale whose instalments are on a slip still open is refused,
// naming the slip, and nothing is cancelled.
TEST_F(Cancelamentos, ACreditSaleOnAnOpenSlipIsRefusedNamingTheSlip)
{
    vendaPrazo();
    db().execute(QStringLiteral("INSERT INTO BANCOS (CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, VALORBOLETO, "
                                "VALORMINIMO) VALUES (104, '1234-5', 'CAIXA', 104, 2.50, 0)"));
    // Fixes the number of the next slip, so that the message can be compared with 104B012345
    // exactly.
    db().execute(QStringLiteral("ALTER SEQUENCE GEN_COBRANCAS_BOLETO RESTART WITH 12344"));
    runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_GERACOBRANCA(12, 104, 0, ?, ?, ?, 0, 2.50, 'SR', 'N', 'N')"),
             {serverToday(att), serverToday(att).addMonths(3), serverToday(att).addMonths(4)});
    // Both instalments, 19,00 in all, plus the slip's 2,50. It is an ASSERT because the refusal
    // means nothing unless the slip was really made.
    ASSERT_EQ(decimalOf(att, QStringLiteral("SELECT VALORTOTAL FROM COBRANCAS WHERE BOLETO = '104B012345'")), "21.50");

    auto &janela = abreNaoModal<TCancelaVendaPrazo>(QStringLiteral("TCancelaVendaPrazo"));
    DialogHost::ScopedAnswers atende(respostas.answerer());
    pesquisaCliente(*janela.Pesquisa, QStringLiteral("MARIA"));
    ASSERT_EQ(janela.QVendas.quantidade(), 1);
    QTest::mouseClick(janela.BtnCancelarVenda, Qt::LeftButton);
    EXPECT_EQ(respostas.textos(), (QStringList{TCancelaVendaPrazo::ConfirmaVenda,
                                               QStringLiteral("Esta venda possui parcelas no boleto 104B012345, em "
                                                              "aberto!!! Desfaça antes a cobrança deste boleto!!!")}));
    EXPECT_EQ(canceladas(), 0);
    EXPECT_EQ(saldo(), "19.00");
    // Both instalments are still on the slip, the balance is unchanged and A stays at 10 - 4 = 6
    // units.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM PARCELADECOMPRA WHERE BOLETO = '104B012345'")), 2);
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "6.000");
    janela.close();
}

// The credit-sale window opens wide enough for every column of its lists,
// "Quantidade" of the items among them.
TEST_F(Cancelamentos, TheCreditSaleWindowShowsItsListsColumnsWhole)
{
    vendaPrazo();
    auto &janela = abreNaoModal<TCancelaVendaPrazo>(QStringLiteral("TCancelaVendaPrazo"));
    // The search comes before the measuring so that the lists hold rows when their columns are
    // checked.
    pesquisaCliente(*janela.Pesquisa, QStringLiteral("MARIA"));
    ASSERT_EQ(janela.QVendas.quantidade(), 1);
    for (QTableView *grade : {janela.Pesquisa->GridClientes, janela.GridVendas, janela.GridItens}) {
        SCOPED_TRACE(grade->objectName().toStdString());
        // Gives the columns that do not fit; a failure prints their names, under the name of the
        // grid traced above.
        const QStringList cortadas = colunasCortadas(*grade);
        EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(u'|').toStdString();
    }
    janela.close();
}

// ESC closes the credit-sale and the payment windows, from the search as
// from the lists, as it closes every window; their lists close with them.
TEST_F(Cancelamentos, EscClosesTheCreditSaleAndPaymentWindows)
{
    vendaPrazo();
    // Two passes over both windows: first the focus stays in the search field, then it is moved to
    // the list before ESC.
    for (const bool daLista : {false, true}) {
        SCOPED_TRACE(daLista ? "from the list" : "from the search");
        {
            // A window may delete itself on closing. QPointer turns null when that happens, so the
            // checks accept a window that is gone as well as one that is only hidden.
            QPointer<TCancelaVendaPrazo> janela = &abreNaoModal<TCancelaVendaPrazo>(QStringLiteral("TCancelaVendaPrazo"));
            pesquisaCliente(*janela->Pesquisa, QStringLiteral("MARIA"));
            ASSERT_EQ(janela->QVendas.quantidade(), 1);
            if (daLista)
                janela->GridVendas->setFocus(Qt::TabFocusReason);
            pressKey(*janela, Qt::Key_Escape);
            deletePendingWindows();
            EXPECT_TRUE(!janela || !janela->isVisible());
            EXPECT_TRUE(!janela || !janela->QVendas.aberta());
            // Removes a window that was only hidden, so the next pass opens a new one; if it is
            // already gone, deleting null does nothing.
            delete janela.data();
        }
        {
            QPointer<TCancelaPagamento> janela = &abreNaoModal<TCancelaPagamento>(QStringLiteral("TCancelaPagamento"));
            pesquisaCliente(*janela->Pesquisa, QStringLiteral("MARIA"));
            // No receipt was recorded, so this list is empty; it has only to take the focus.
            if (daLista)
                janela->GridPagamentos->setFocus(Qt::TabFocusReason);
            pressKey(*janela, Qt::Key_Escape);
            deletePendingWindows();
            EXPECT_TRUE(!janela || !janela->isVisible());
            delete janela.data();
        }
    }
}

// A payment cancelled reopens what it paid; it stays listed with its date
// of cancellation and can no longer be chosen for cancellation.
TEST_F(Cancelamentos, APaymentIsCancelledOnceAndItsButtonStaysOff)
{
    vendaPrazo();
    // 19,00 - 12,00 leaves 7,00 to pay. The receipt covers the first instalment of 9,50 and part
    // of the second.
    recebimento(1200);
    ASSERT_EQ(saldo(), "7.00");
    auto &janela = abreNaoModal<TCancelaPagamento>(QStringLiteral("TCancelaPagamento"));
    DialogHost::ScopedAnswers atende(respostas.answerer());
    pesquisaCliente(*janela.Pesquisa, QStringLiteral("MARIA"));
    ASSERT_EQ(janela.QPagamentos.quantidade(), 1);
    EXPECT_TRUE(janela.BtnCancelarRecebimento->isEnabled());
    EXPECT_EQ(texto(*janela.QPagamentos.linhaAtual(), "VALOR"), QStringLiteral("12,00"));

    // No runs nothing.
    respostas = RespostasEmOrdem({ModalResult::No, ModalResult::Yes});
    // The balance stays at 7.00 and the button stays on, so the same payment can be tried again
    // just below.
    QTest::mouseClick(janela.BtnCancelarRecebimento, Qt::LeftButton);
    EXPECT_EQ(saldo(), "7.00");
    EXPECT_TRUE(janela.BtnCancelarRecebimento->isEnabled());

    QTest::mouseClick(janela.BtnCancelarRecebimento, Qt::LeftButton);
    EXPECT_EQ(respostas.textos(),
              (QStringList{TCancelaPagamento::ConfirmaRecebimento, TCancelaPagamento::ConfirmaRecebimento,
                           QStringLiteral("Recebimento cancelado com sucesso!!!")}));
    ASSERT_EQ(janela.QPagamentos.quantidade(), 1);
    EXPECT_EQ(janela.QPagamentos.linhaAtual()->date(QStringLiteral("CANCELAMENTO")), serverToday(att));
    EXPECT_FALSE(janela.BtnCancelarRecebimento->isEnabled());
    EXPECT_EQ(saldo(), "19.00");
    // The instalments are open again for their full amounts, 2 x 9,50, in agreement with the
    // statement.
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT SUM(VALORRESTANTE) FROM PARCELADECOMPRA")), "19.00");

    // Another customer has no payments: nothing to cancel.
    janela.Pesquisa->EditPesquisa->clear();
    // The button follows the list: with no payment under the cursor it goes off, as it did for a
    // payment already cancelled.
    pesquisaCliente(*janela.Pesquisa, QStringLiteral("JOSE"));
    EXPECT_EQ(janela.QPagamentos.quantidade(), 0);
    EXPECT_FALSE(janela.BtnCancelarRecebimento->isEnabled());
    janela.close();
}

/* ------------------------------------------------------------------------ */
/* Two computers                                                            */
/* ------------------------------------------------------------------------ */

class CancelamentoConcorrente : public Cancelamentos, public ::testing::WithParamInterface<DbMode>
{
protected:
    DbMode modo() const override { return GetParam(); }
    void SetUp() override
    {
        // Comes before the base SetUp, which would otherwise try to create its database on a
        // server that is not there.
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        Cancelamentos::SetUp();
    }
};

// Another computer cancels the sale at the moment this window does: the
// window waits for it, runs again on what it committed and is told the sale
// is cancelled already; stock and cash move once.
TEST_P(CancelamentoConcorrente, TheWindowWaitsForTheOtherComputerAndChangesNothingMore)
{
    const std::int64_t coo = vendaVista();
    fb::Attachment outro = fb::Attachment::connect(db().userParams());
    fb::Attachment monitor = db().connectAdmin();
    // The other computer runs the same procedure, so the watch is tied to the window's own
    // connection and cannot take one for the other.
    const std::int64_t janelaId = attachmentId(computador->dm.IBDolvero);
    Wait::Instant pausas;

    // Stays open after the cancellation below, so the sale's rows remain held and the window's own
    // attempt has to wait for them.
    fb::Transaction primeira(outro);
    const auto resposta = outro.query(primeira, QStringLiteral("SELECT MENSAGEM FROM PROC_EXTORNAVENDA_ECF(?, ?, 1, 'OUTRO')"),
                                      {Serie, coo});
    ASSERT_EQ(resposta.front().string(QStringLiteral("MENSAGEM")), QStringLiteral("Venda cancelada com sucesso!!!"));
    // Runs on another thread because the click further down keeps this one busy until the
    // cancellation is over. From here on, only that thread touches the transaction.
    auto liberacao = std::async(std::launch::async, [&] {
        const bool viu = awaitStatementRunning(monitor, janelaId, QStringLiteral("PROC_EXTORNAVENDA_ECF"),
                                               [] { return false; });
        // Commits even if the wait was never seen, so the window is always released; the result
        // then makes the test fail instead of hanging.
        primeira.commit();
        return viu;
    });

    abreVendaVista([&](TCancVendaVista &janela) { QTest::mouseClick(janela.BtnCancelarVenda, Qt::LeftButton); });
    // Without this the test could pass with the two cancellations merely one after the other,
    // never meeting.
    EXPECT_TRUE(liberacao.get()) << "the window was never seen waiting";
    EXPECT_EQ(respostas.textos(),
              (QStringList{TCancVendaVista::ConfirmaVenda, QStringLiteral("Esta venda já foi cancelada!!!")}));
    // The goods returned once, from 8 to 10, and there is one reversal in the cash book. All three
    // rows still name OUTRO, so the window did not write its own user over them.
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    EXPECT_EQ(linhasCaixa(), 2);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE RESPONSAVEL = 'OUTRO'")), 3);
}

// Runs the test once in each mode, with the mode's name in the test's name; the server run is
// skipped when there is no test server.
INSTANTIATE_TEST_SUITE_P(Modes, CancelamentoConcorrente, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

} // namespace cancelamentos_janelas
