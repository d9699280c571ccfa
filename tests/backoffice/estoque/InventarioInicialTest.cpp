/*
 * Drives the initial stock inventory window by keys and buttons against scratch databases, then
 * reads the stock and the confirmation date back from the tables. Most tests follow one path:
 * fixture products go into the database, a stock module is opened over it, a queue of dialog
 * answers is installed, and the window is worked while its messages are recorded. The answers have
 * to be in place before a button is pressed, because the questions come up while the key is being
 * handled. The first test also starts a checkout before and after the confirmation, and the
 * parameterized suite at the end sets a second connection against an open window.
 */
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/estoque/ConsultasEstoque.h"
#include "backoffice/estoque/FormulariosEstoque.h"
#include "backoffice/estoque/TFrmInventarioInicial.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/processo/Wait.h"
#include "pos/principal/InicializaPDV.h"
#include "tests/backoffice/estoque/ModuloEstoque.h"
#include "tests/pos/servicos/FakePinger.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/LogDoTeste.h"

#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <future>

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test;
using Janela = dolvero::retaguarda::TFrmInventarioInicial;

namespace {

// The one message a checkout start shows while the company row has no confirmation date.
const QString SemInventario =
    QStringLiteral("Você deve fazer o inventário inicial de estoque no retaguarda antes de realizar as vendas!!!");
// Text the database gives to a second confirmation; the window shows it after its general failure
// message.
const QString JaConfirmado = QStringLiteral("O inventário inicial já foi confirmado!!!");

// The day comes from the database, not from the test process, so it can be compared with the date
// the confirmation stores even when a server keeps the clock.
QDate hoje(const ShopDatabase &db)
{
    return *db.query(QStringLiteral("SELECT CURRENT_DATE AS HOJE FROM RDB$DATABASE")).front().date(QStringLiteral("HOJE"));
}

// Queries anew at each call, so it sees what other connections have committed; a NULL date comes
// back as an empty optional.
std::optional<QDate> dataConfirmacao(const ShopDatabase &db)
{
    return db.query(QStringLiteral("SELECT DATACONFIRMACAOESTOQUE FROM PADRAO")).front().date(QStringLiteral("DATACONFIRMACAOESTOQUE"));
}

// Not the opposite of botoesDesabilitados: with one button enabled and two disabled both give
// false, so a test that needs all three in one state must call the function for that state.
bool botoesHabilitados(const Janela &janela)
{
    return janela.BtnLancar->isEnabled() && janela.BtnExcluir->isEnabled() && janela.BtnConfirmar->isEnabled();
}

bool botoesDesabilitados(const Janela &janela)
{
    return !janela.BtnLancar->isEnabled() && !janela.BtnExcluir->isEnabled() && !janela.BtnConfirmar->isEnabled();
}

// Searches the product, walks with ENTER to the quantity, types it and
// launches it with the button.
void lanca(Janela &janela, const QString &produto, const QString &quantidade)
{
    // The search may still hold the text of the previous launch; selecting it makes the typing
    // replace it, where "AUX2" would otherwise be joined to "P1".
    janela.Edit1->setFocus();
    selecionaTudo(janela);
    typeText(janela, produto);
    pressKey(janela, Qt::Key_Return);
    // The focus checks do not stop the walk: a wrong focus is recorded and the remaining keys are
    // still sent.
    EXPECT_EQ(QApplication::focusWidget(), janela.IB_Grid1);
    pressKey(janela, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.CurrencyEdit1);
    selecionaTudo(janela);
    typeText(janela, quantidade);
    pressKey(janela, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), janela.BtnLancar);
    // The key goes straight to the button, so the launch is tried even if the focus ended
    // elsewhere. Space is what clicks a focused push button.
    QTest::keyClick(janela.BtnLancar, Qt::Key_Space);
}

// Returns after the questions have been answered by whatever answerer the caller installed, so the
// messages can be checked on the next line.
void confirma(Janela &janela)
{
    janela.BtnConfirmar->setFocus();
    QTest::keyClick(janela.BtnConfirmar, Qt::Key_Space);
}

// Removes the current row of the inventory after a question; the caller positions the row and
// supplies the answer.
void exclui(Janela &janela)
{
    janela.BtnExcluir->setFocus();
    QTest::keyClick(janela.BtnExcluir, Qt::Key_Space);
}

// The items counted, as "code quantity unit".
QStringList itens(Consulta &inventario)
{
    QStringList lista;
    // The order is the query's own, and quantities have a decimal comma and three places: 3.5 of
    // P1 reads "P1 3,500 FR". The quantity is dereferenced, so a row with a NULL count must not
    // get here.
    for (const fb::Row &linha : inventario.linhas())
        lista << QStringLiteral("%1 %2 %3")
                     .arg(linha.string(QStringLiteral("CODIGOPRODUTO")),
                          linha.quantity(QStringLiteral("ESTOQUE"))->format(), linha.string(QStringLiteral("UNIDADE")));
    return lista;
}

// A checkout's folder over the same database, on the local engine, with
// the company's mandatory data filled in (not the inventory's date).
class Checkout
{
public:
    explicit Checkout(const ShopDatabase &db)
    {
        // The settings are written into the scratch folder before inicia runs, since the startup
        // is given that same folder.
        DolveroConfig config(pasta());
        config.writeString(QStringLiteral("Caminho"), db.adminParams().path);
        config.writeString(QStringLiteral("Protocolo"), QStringLiteral("LOCAL"));
        db.execute(QStringLiteral("UPDATE PADRAO SET RAZAOSOCIAL = ?, NOME = ?, ENDERECO = ?, NUMERO = ?, BAIRRO = ?, "
                                  "CIDADE = ?, ESTADO = ?, CEP = ?, CONTATO = ?"),
                   {QStringLiteral("Drogaria Paineira Ltda"), QStringLiteral("Drogaria Paineira"),
                    QStringLiteral("Rua das Acácias"), QStringLiteral("120"), QStringLiteral("Centro"),
                    QStringLiteral("Campinas"), QStringLiteral("SP"), QStringLiteral("13010-000"),
                    QStringLiteral("Marta")});
    }

    // Both the settings and the startup take the folder from here, with the closing slash, so they
    // refer to the same place.
    QString pasta() const { return pasta_.path() + QLatin1Char('/'); }

    // Starts the checkout; gives the messages it showed and whether it got
    // as far as the login.
    std::pair<QStringList, bool> inicia()
    {
        pos::InicializaPDV inicio(pasta());
        inicio.setPinger(&pinger_);
        MessageRecorder mensagens;
        Wait::Instant pausa;
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        // The run is stored before the pair is built: braced initializers are evaluated from left
        // to right, so a run() inside the pair would come after texts() had been read, and the
        // messages would be missed.
        const bool login = inicio.run() == pos::InicializaPDV::Resultado::Login;
        return {mensagens.texts(), login};
    }

private:
    // Belongs to the object, not to one start, so two calls of inicia use the same settings.
    ScratchDir pasta_;
    // The startup gets a pointer to it, so it has to outlive the local InicializaPDV.
    FakePinger pinger_;
};

// The same Checkout is started twice: first it stops with the missing inventory message, and after
// the confirmation it reaches the login without a message.
TEST(InventarioInicial, CountedAndConfirmedLetsTheCheckoutStart)
{
    ShopDatabase db;
    cadastraProdutosEMateriasPrimas(db);
    Checkout checkout(db);
    EXPECT_EQ(checkout.inicia(), std::make_pair(QStringList{SemInventario}, false));

    ModuloEstoque computador(db);
    registraFormulariosEstoque();
    // No and Yes go to the two removals of P2, the last Yes to the final confirmation. Warnings
    // and notices are recorded among the questions too, but use up none of these answers.
    RespostasEmOrdem respostas({ModalResult::No, ModalResult::Yes, ModalResult::Yes});
    // A QPointer becomes null if the window takes its query with it, so it can be examined after
    // the modal call has returned.
    QPointer<Consulta> itensDaJanela;
    {
        // The steps are handed over before the form is opened: ChamaFormulario is modal, and they
        // run on the form it creates.
        DialogHost::ScopedAnswers atende(respostas.answerer(), [&](QDialog &form) {
            auto &janela = dynamic_cast<Janela &>(form);
            itensDaJanela = &janela.TBInvInicial;
            Consulta &inventario = janela.TBInvInicial;
            EXPECT_EQ(janela.LblConfirmacao->text(), Janela::Cabecalho + Janela::NaoConfirmado);
            EXPECT_TRUE(botoesHabilitados(janela));

            lanca(janela, QStringLiteral("P1"), QStringLiteral("3,5"));
            lanca(janela, QStringLiteral("AUX2"), QStringLiteral("2")); // by the auxiliary code
            EXPECT_TRUE(respostas.perguntas.empty()) << respostas.textos().join(u'|').toStdString();
            EXPECT_EQ(itens(inventario), (QStringList{QStringLiteral("P1 3,500 FR"), QStringLiteral("P2 2,000 UN")}));

            lanca(janela, QStringLiteral("P1"), QStringLiteral("1"));
            // SAB finds P2, which is counted already, yet the message expected is the one for the
            // invalid quantity: zero is refused before the repetition is looked at.
            lanca(janela, QStringLiteral("SAB"), QStringLiteral("0"));
            lanca(janela, QStringLiteral("XYZ"), QStringLiteral("1"));
            EXPECT_EQ(respostas.textos(), (QStringList{Janela::JaLancado, Janela::QuantidadeInvalida,
                                                       Janela::NenhumProduto}));
            EXPECT_EQ(QApplication::focusWidget(), janela.Edit1);
            EXPECT_EQ(itens(inventario), (QStringList{QStringLiteral("P1 3,500 FR"), QStringLiteral("P2 2,000 UN")}));

            // P2's row goes at the second asking.
            janela.IB_Grid2->setFocus();
            pressKey(form, Qt::Key_Down);
            // Positions count from zero, so 1 is P2. The test stops here on another row, because
            // the removal would take the wrong product.
            ASSERT_EQ(inventario.posicao(), 1);
            for (int vez = 0; vez < 2; ++vez)
                exclui(janela);
            EXPECT_EQ(itens(inventario), QStringList{QStringLiteral("P1 3,500 FR")});

            // Drops the texts recorded so far but not the answers still waiting, so the last Yes
            // remains for the confirmation.
            respostas.perguntas.clear();
            confirma(janela);
            EXPECT_EQ(respostas.textos(), (QStringList{Janela::ConfirmaDefinitivo, Janela::Confirmado}));
            EXPECT_EQ(janela.LblConfirmacao->text(),
                      Janela::Cabecalho + hoje(db).toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_TRUE(botoesDesabilitados(janela));
            pressKey(form, Qt::Key_Escape);
        });
        ChamaFormulario(QStringLiteral("TFrmInventarioInicial"), ModoFormulario::Modal);
    }
    // Either outcome will do, the query destroyed with the window or left closed; what must not
    // remain is an open query.
    EXPECT_TRUE(!itensDaJanela || !itensDaJanela->aberta());

    EXPECT_EQ(dataConfirmacao(db), hoje(db));
    // The count replaces the stock and is not added to it: the fixture's 5 becomes 3,5, not 8,5.
    EXPECT_EQ(estoqueProduto(db, "P1"), QStringLiteral("3,500"));
    EXPECT_EQ(estoqueProduto(db, "P2"), QStringLiteral("1,000")); // no longer counted: kept

    EXPECT_EQ(checkout.inicia(), std::make_pair(QStringList{}, true));

    // Opened again, the inventory is read-only.
    Janela janela(computador.dm);
    EXPECT_EQ(janela.LblConfirmacao->text(), Janela::Cabecalho + hoje(db).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(botoesDesabilitados(janela));
}

// The road of the README by keys alone: the code or name, ENTER, ENTER on
// the product found, the quantity, ENTER, ENTER on "Lançar Item"; the search
// then has the focus for the next product, and a stray key goes into it
// instead of launching the product again.
TEST(InventarioInicial, ThreeProductsAreCountedByKeysAlone)
{
    ShopDatabase db;
    cadastraProdutosEMateriasPrimas(db);
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE) VALUES ('P3', 'ALCOOL GEL', 'FR')"));
    ModuloEstoque computador(db);
    registraFormulariosEstoque();
    RespostasEmOrdem respostas;
    // This reference belongs to the module, not to the window, so it can be used after the window
    // has closed.
    Consulta &inventario = computador.consulta(consultas::TBInvInicial);
    {
        DialogHost::ScopedAnswers atende(respostas.answerer(), [&](QDialog &form) {
            auto &janela = dynamic_cast<Janela &>(form);
            // Nothing in this test sets the focus by hand. Keys go where the window has put it, so
            // a wrong start would make the rest meaningless.
            ASSERT_EQ(QApplication::focusWidget(), janela.Edit1);
            const struct
            {
                const char *busca;
                const char *quantidade;
            } contagens[] = {{"P1", "3,5"}, {"AUX2", "2"}, {"ALC", "12"}};
            for (const auto &c : contagens) {
                SCOPED_TRACE(c.busca);
                typeText(form, QString::fromLatin1(c.busca));
                pressKey(form, Qt::Key_Return);
                pressKey(form, Qt::Key_Return);
                ASSERT_EQ(QApplication::focusWidget(), janela.CurrencyEdit1);
                // Unlike lanca, nothing is selected before typing, neither here nor in the search.
                // The counts at the end therefore also show that old contents are replaced and not
                // added to.
                typeText(form, QString::fromLatin1(c.quantidade));
                pressKey(form, Qt::Key_Return);
                ASSERT_EQ(QApplication::focusWidget(), janela.BtnLancar);
                pressKey(form, Qt::Key_Return);
                EXPECT_EQ(QApplication::focusWidget(), janela.Edit1);
            }
            // On the launch button a space would launch again. In the search it replaces the "ALC"
            // left there, hence the single blank expected.
            pressKey(form, Qt::Key_Space);
            EXPECT_EQ(janela.Edit1->text(), QStringLiteral(" "));
            EXPECT_TRUE(respostas.perguntas.empty()) << respostas.textos().join(u'|').toStdString();
            pressKey(form, Qt::Key_Escape);
        });
        ChamaFormulario(QStringLiteral("TFrmInventarioInicial"), ModoFormulario::Modal);
    }
    // The window does not leave its query open, so it is opened again to read what was stored.
    inventario.abre();
    // P3 was launched last and comes first: the list keeps the query's order, not the order of
    // counting.
    EXPECT_EQ(itens(inventario), (QStringList{QStringLiteral("P3 12,000 FR"), QStringLiteral("P1 3,500 FR"),
                                              QStringLiteral("P2 2,000 UN")}));
}

// A counted product given another code keeps its count under the new code;
// a deleted one takes its count away: the window lists what is left and the
// inventory is confirmed.
TEST(InventarioInicial, ACountedProductRecodedOrDeletedLeavesAnInventoryThatIsConfirmed)
{
    ShopDatabase db;
    cadastraProdutosEMateriasPrimas(db);
    db.execute(QStringLiteral("INSERT INTO INVENTARIOINICIAL (CODIGOPRODUTO, ESTOQUE, UNIDADE) VALUES ('P1', 3, 'FR')"));
    db.execute(QStringLiteral("INSERT INTO INVENTARIOINICIAL (CODIGOPRODUTO, ESTOQUE, UNIDADE) VALUES ('P2', 4, 'UN')"));
    ModuloEstoque computador(db);
    // As the product register posts them.
    Consulta &produtos = computador.consulta(consultas::TBProdutos);
    // With a null name the filter has to let both products through, as the two searches below
    // require.
    produtos.parametro(QStringLiteral("PRODUTO"), QString());
    produtos.abre();
    ASSERT_TRUE(produtos.localiza(QStringLiteral("CODIGO"), QStringLiteral("P1")));
    produtos.edita();
    produtos.setCampo(QStringLiteral("CODIGO"), QStringLiteral("7891000000001"));
    ASSERT_TRUE(produtos.grava());
    // The removal acts on the current row, so P2 must have been found first.
    ASSERT_TRUE(produtos.localiza(QStringLiteral("CODIGO"), QStringLiteral("P2")));
    produtos.exclui();

    RespostasEmOrdem respostas({ModalResult::Yes});
    DialogHost::ScopedAnswers atende(respostas.answerer());
    Janela janela(computador.dm);
    janela.show();
    // Lets the window handle its show event before the rows are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(itens(janela.TBInvInicial), QStringList{QStringLiteral("7891000000001 3,000 FR")});
    confirma(janela);
    EXPECT_EQ(respostas.textos(), (QStringList{Janela::ConfirmaDefinitivo, Janela::Confirmado}));
    // The stock is found under the new code: the 3 counted for P1 followed the product through the
    // change.
    EXPECT_EQ(estoqueProduto(db, "7891000000001"), QStringLiteral("3,000"));
    EXPECT_EQ(dataConfirmacao(db), hoje(db));
}

// A count left without its product by an older database is listed (first,
// without a name) and can be removed; until then the confirmation is
// refused with the procedure's own text, and the window stays open.
TEST(InventarioInicial, ACountWithoutItsProductIsListedAndCanBeRemoved)
{
    ShopDatabase db;
    cadastraProdutosEMateriasPrimas(db);
    // The trigger is switched off just for the two inserts, so that SUMIU can be stored without a
    // product, and is active again before the module opens.
    db.executeImmediate(QStringLiteral("ALTER TRIGGER TRG_INVENTARIOINICIAL_PRODUTO INACTIVE"));
    db.execute(QStringLiteral("INSERT INTO INVENTARIOINICIAL (CODIGOPRODUTO, ESTOQUE, UNIDADE) VALUES ('P1', 3, 'FR')"));
    db.execute(QStringLiteral("INSERT INTO INVENTARIOINICIAL (CODIGOPRODUTO, ESTOQUE, UNIDADE) VALUES ('SUMIU', 9, 'UN')"));
    db.executeImmediate(QStringLiteral("ALTER TRIGGER TRG_INVENTARIOINICIAL_PRODUTO ACTIVE"));
    ModuloEstoque computador(db);
    test::LogDoTeste log;
    // One Yes for the refused confirmation, one for the removal and one for the confirmation that
    // succeeds.
    RespostasEmOrdem respostas({ModalResult::Yes, ModalResult::Yes, ModalResult::Yes});
    DialogHost::ScopedAnswers atende(respostas.answerer());
    Janela janela(computador.dm);
    janela.show();
    QCoreApplication::processEvents();
    Consulta &inventario = janela.TBInvInicial;
    EXPECT_EQ(itens(inventario), (QStringList{QStringLiteral("SUMIU 9,000 UN"), QStringLiteral("P1 3,000 FR")}));

    confirma(janela);
    EXPECT_EQ(respostas.textos(),
              (QStringList{Janela::ConfirmaDefinitivo,
                           ModuloDados::MensagemFalhaOperacao + u'\n'
                               + QStringLiteral("O produto SUMIU do inventário não está cadastrado!!!")}));
    // The size is asserted because front() needs an entry. The log names the procedure, which the
    // message to the user does not.
    ASSERT_EQ(log.linhas().size(), 1);
    EXPECT_TRUE(log.linhas().front().contains(QStringLiteral("PROC_CONFIRMAESTOQUEINICIAL")))
        << log.linhas().front().toStdString();
    // The refused confirmation leaves no date behind, so the window can still correct the
    // inventory.
    EXPECT_EQ(janela.LblConfirmacao->text(), Janela::Cabecalho + Janela::NaoConfirmado);
    EXPECT_TRUE(botoesHabilitados(janela));

    ASSERT_TRUE(inventario.localiza(QStringLiteral("CODIGOPRODUTO"), QStringLiteral("SUMIU")));
    exclui(janela);
    EXPECT_EQ(itens(inventario), QStringList{QStringLiteral("P1 3,000 FR")});
    respostas.perguntas.clear();
    confirma(janela);
    EXPECT_EQ(respostas.textos(), (QStringList{Janela::ConfirmaDefinitivo, Janela::Confirmado}));
    EXPECT_EQ(estoqueProduto(db, "P1"), QStringLiteral("3,000"));
}

// The product search of the window: the code as typed, the auxiliary code
// or the name (its beginning, or any part by the company's mode). A name
// longer than the codes (20 characters) is a search like any other.
TEST(InventarioInicial, TheSearchFindsCodeAuxiliaryCodeOrNameAndTakesANameLongerThanACode)
{
    ShopDatabase db;
    cadastraProdutosEMateriasPrimas(db);
    // The name has 28 characters, more than the 20 of a code, while the code itself has 13.
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGOAUXILIAR, PRODUTO, UNIDADE) VALUES "
                              "('7891000100103', 'AUXLONGO', 'SABONETE DE GLICERINA NEUTRO', 'UN')"));
    ModuloEstoque computador(db);
    struct Caso
    {
        const char *modo; // PADRAO.ENTERPARAPESQUISAR
        const char *texto;
        QStringList codigos; // by name
    };
    const QString longo = QStringLiteral("7891000100103");
    // Mode N matches the beginning of a name, so "SAB" gives P2 and the long one. Mode Y matches
    // any part, so "DE GLICERINA NEUTRO" is found although it starts at the tenth character. Case
    // counts, an empty text lists all three products, and the text with a quote is matched as
    // plain text and finds nothing.
    const Caso casos[] = {
        {"N", "P1", {QStringLiteral("P1")}},
        {"N", "P1 ", {QStringLiteral("P1")}}, // trailing blanks do not count
        {"N", "p1", {}},
        {"N", "AUX2", {QStringLiteral("P2")}},
        {"N", "AUXLONGO", {longo}},
        {"N", "SAB", {QStringLiteral("P2"), longo}},
        {"N", "SABONETE DE GLICERINA NEUTRO", {longo}},
        {"N", "SABONETE DE GLICERINA NEUTRO E MAIS", {}},
        {"Y", "DE GLICERINA NEUTRO", {longo}},
        {"Y", "SABONETE DE GLICERINA", {longo}},
        {"N", "", {QStringLiteral("P1"), QStringLiteral("P2"), longo}},
        {"N", "' OR 1=1 --", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.modo) + " " + c.texto);
        // The mode is stored before the window is built, so each case gets a new window under its
        // own mode.
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = ?"), {QString::fromLatin1(c.modo)});
        RespostasEmOrdem respostas;
        DialogHost::ScopedAnswers atende(respostas.answerer());
        Janela janela(computador.dm);
        // Setting the text is enough to run the search; no ENTER is sent and the window is not
        // shown.
        janela.Edit1->setText(QString::fromLatin1(c.texto));
        // A search without results is silent; the message about no product belongs to the launch,
        // as the first test shows.
        EXPECT_EQ(respostas.textos(), QStringList{});
        QStringList codigos;
        for (const fb::Row &linha : janela.QProdutos.linhas())
            codigos << linha.string(QStringLiteral("CODIGO"));
        EXPECT_EQ(codigos, c.codigos);
    }
}

// An empty inventory brings one question more, before the definitive one, and a No to either ends
// the confirmation with nothing changed.
TEST(InventarioInicial, ConfirmationAsksAsTheInventoryIsEmptyOrNot)
{
    struct Caso
    {
        const char *nome;
        bool comItem;
        std::optional<QDate> dataAntes;
        std::deque<ModalResult> respostas;
        // Holds the closing notice as well, so it can be longer than the answers: "vazio, sim e
        // sim" has two answers and three texts.
        QStringList perguntas;
        bool confirma;
    };
    const QDate zero(1899, 12, 30);
    const std::vector<Caso> casos = {
        {"vazio, nao", false, {}, {ModalResult::No}, {Janela::InventarioVazio}, false},
        {"vazio, sim e nao", false, {}, {ModalResult::Yes, ModalResult::No},
         {Janela::InventarioVazio, Janela::ConfirmaDefinitivo}, false},
        {"vazio, sim e sim", false, {}, {ModalResult::Yes, ModalResult::Yes},
         {Janela::InventarioVazio, Janela::ConfirmaDefinitivo, Janela::Confirmado}, true},
        {"com item, nao", true, {}, {ModalResult::No}, {Janela::ConfirmaDefinitivo}, false},
        // The zero date of a company row is no confirmation, for the
        // checkout's start as for this window.
        {"data zero", true, zero, {ModalResult::Yes}, {Janela::ConfirmaDefinitivo, Janela::Confirmado}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new database for each case, since a confirmation is final and would decide the cases
        // after it.
        ShopDatabase db;
        cadastraProdutosEMateriasPrimas(db);
        if (c.comItem)
            db.execute(QStringLiteral("INSERT INTO INVENTARIOINICIAL (CODIGOPRODUTO, ESTOQUE, UNIDADE) "
                                      "VALUES ('P1', 8, 'FR')"));
        if (c.dataAntes)
            db.execute(QStringLiteral("UPDATE PADRAO SET DATACONFIRMACAOESTOQUE = ?"), {*c.dataAntes});
        ModuloEstoque computador(db);
        RespostasEmOrdem respostas(c.respostas);
        DialogHost::ScopedAnswers atende(respostas.answerer());
        Janela janela(computador.dm);
        janela.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(janela.LblConfirmacao->text(), Janela::Cabecalho + Janela::NaoConfirmado);
        EXPECT_TRUE(botoesHabilitados(janela));
        confirma(janela);

        EXPECT_EQ(respostas.textos(), c.perguntas);
        // For the refused cases this says just that not all three buttons are disabled.
        EXPECT_EQ(botoesDesabilitados(janela), c.confirma);
        // Without a confirmation the earlier date stays as it was; in "data zero" the zero date
        // gives way to today.
        EXPECT_EQ(dataConfirmacao(db), c.confirma ? std::optional<QDate>(hoje(db)) : c.dataAntes);
        // With the item confirmed, the 8 counted replaces the fixture's 5. An empty inventory
        // confirmed sets the date but leaves the 5, as nothing was counted for P1.
        EXPECT_EQ(estoqueProduto(db, "P1"), c.confirma && c.comItem ? QStringLiteral("8,000") : QStringLiteral("5,000"));
    }
}

// Two computers with the window open on the open inventory.
class ConfirmacaoDupla : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        db.emplace(GetParam());
        cadastraProdutosEMateriasPrimas(*db);
        db->execute(QStringLiteral("INSERT INTO INVENTARIOINICIAL (CODIGOPRODUTO, ESTOQUE, UNIDADE) "
                                   "VALUES ('P1', 3, 'FR')"));
        segundo.emplace(*db);
        // Opened while the inventory is unconfirmed, so its buttons stay enabled after another
        // connection confirms. The tests depend on this outdated window.
        janelaSegundo.emplace(segundo->dm);
        janelaSegundo->show();
        QCoreApplication::processEvents();
    }

    // The second computer confirms; the confirmation is refused with the
    // database's message, and the window then shows the inventory confirmed,
    // taking no more counts.
    void segundoConfirmaERecusa()
    {
        // A single Yes is enough: the second text is an error to be read, not a question.
        RespostasEmOrdem respostas({ModalResult::Yes});
        DialogHost::ScopedAnswers atende(respostas.answerer());
        confirma(*janelaSegundo);
        ASSERT_EQ(respostas.perguntas.size(), 2u);
        EXPECT_EQ(respostas.perguntas[0].text, Janela::ConfirmaDefinitivo);
        EXPECT_EQ(respostas.perguntas[1].kind, MessageKind::Error);
        EXPECT_EQ(respostas.perguntas[1].text, ModuloDados::MensagemFalhaOperacao + u'\n' + JaConfirmado);
        // Read from the database because it need not be today: one of the tests moves it three
        // days back, and the window must show the stored date.
        const std::optional<QDate> data = dataConfirmacao(*db);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(janelaSegundo->LblConfirmacao->text(), Janela::Cabecalho + data->toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(botoesDesabilitados(*janelaSegundo));
    }

    // The order of these members matters: they are destroyed in reverse, the window before the
    // module it uses and the module before the database.
    std::optional<ShopDatabase> db;
    std::optional<ModuloEstoque> segundo;
    std::optional<Janela> janelaSegundo;
};

TEST_P(ConfirmacaoDupla, TheSecondConfirmationIsRefusedAndChangesNothing)
{
    // The first computer has a module of its own. Its window and answers end with the block below,
    // before the second computer installs its answers.
    ModuloEstoque primeiro(*db);
    {
        RespostasEmOrdem respostas({ModalResult::Yes});
        DialogHost::ScopedAnswers atende(respostas.answerer());
        Janela janela(primeiro.dm);
        janela.show();
        QCoreApplication::processEvents();
        confirma(janela);
        ASSERT_EQ(respostas.textos(), (QStringList{Janela::ConfirmaDefinitivo, Janela::Confirmado}));
    }
    ASSERT_EQ(estoqueProduto(*db, "P1"), QStringLiteral("3,000"));
    // The checkouts sell; the count of the inventory is no longer the stock.
    db->execute(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 2 WHERE CODIGO = 'P1'"));
    // With the stock at 2 and the date three days old, a second application would show: it would
    // bring back the 3 counted and today's date.
    db->execute(QStringLiteral("UPDATE PADRAO SET DATACONFIRMACAOESTOQUE = DATEADD(-3 DAY TO CURRENT_DATE)"));
    const std::optional<QDate> data = dataConfirmacao(*db);

    segundoConfirmaERecusa();
    EXPECT_EQ(estoqueProduto(*db, "P1"), QStringLiteral("2,000"));
    EXPECT_EQ(dataConfirmacao(*db), data);
}

TEST_P(ConfirmacaoDupla, ConfirmationsAtTheSameTimeApplyTheInventoryOnce)
{
    // The first computer is confirming: its transaction holds the company row.
    fb::Attachment primeiro = fb::Attachment::connect(db->userParams());
    fb::Transaction emCurso(primeiro, fb::TransactionOptions::readWrite());
    // Run but not committed, so the second confirmation cannot go past the company row until this
    // transaction ends.
    primeiro.execute(emCurso, QStringLiteral("EXECUTE PROCEDURE PROC_CONFIRMAESTOQUEINICIAL"));

    // It ends once the second computer's confirmation is seen waiting for it.
    fb::Attachment monitor = db->connectAdmin();
    // Taken before the thread starts, while the second computer's connection is not yet busy with
    // the confirmation.
    const std::int64_t idSegundo = attachmentId(segundo->dm.IBDolvero);
    // The confirmation blocks this thread, so the commit has to come from another one. A deferred
    // task would start at get(), which is never reached while the confirmation waits.
    auto termina = std::async(std::launch::async, [&] {
        const bool esperou = awaitStatementRunning(monitor, idSegundo, QStringLiteral("PROC_CONFIRMAESTOQUEINICIAL"),
                                                   [] { return false; });
        // Commits whether or not the wait was seen, so that the blocked thread is released; the
        // returned flag tells which it was.
        emCurso.commit();
        return esperou;
    });

    segundoConfirmaERecusa();
    EXPECT_TRUE(termina.get()) << "the second confirmation was never seen waiting";
    EXPECT_EQ(estoqueProduto(*db, "P1"), QStringLiteral("3,000"));
    EXPECT_EQ(dataConfirmacao(*db), hoje(*db));
}

// A checkout's sale holds P1's row while the confirmation, which has set the
// company's date, waits for it. The sale commits: the confirmation's try is
// lost and run again from a new transaction, and the inventory is applied
// once, without a refusal of an inventory "confirmed already" by the lost try.
TEST_P(ConfirmacaoDupla, AConfirmationThatWaitedForAProductASaleHeldAppliesTheInventoryWhenTheSaleCommits)
{
    fb::Attachment checkout = fb::Attachment::connect(db->userParams());
    fb::Attachment sonda = fb::Attachment::connect(db->userParams());
    fb::Transaction venda(checkout);
    // The sale takes the fixture's 5 to 4 and stays uncommitted, which keeps P1's row locked.
    checkout.execute(venda, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL - 1 WHERE CODIGO = 'P1'"));
    // The probe statement gives the date its own value, so it alters nothing, but it conflicts
    // with an uncommitted change of the company row. That is how the confirmation is known to have
    // set the date before the sale is released.
    std::future<bool> liberacao =
        commitWhenWaiting(sonda, attachmentId(segundo->dm.IBDolvero), venda,
                          QStringLiteral("UPDATE PADRAO SET DATACONFIRMACAOESTOQUE = DATACONFIRMACAOESTOQUE"));

    // One Yes for two tries: the repeated try must not ask the user again.
    RespostasEmOrdem respostas({ModalResult::Yes});
    {
        DialogHost::ScopedAnswers atende(respostas.answerer());
        Wait::Instant pausa;
        confirma(*janelaSegundo);
    }
    // Checked first, because without the wait the results below would say nothing about the second
    // try.
    ASSERT_TRUE(liberacao.get()) << "the confirmation was never seen waiting with the company's date set";
    EXPECT_EQ(respostas.textos(), (QStringList{Janela::ConfirmaDefinitivo, Janela::Confirmado}));
    // The sale commits 4 and the count then replaces it with 3; the unit sold is not taken from
    // the count.
    EXPECT_EQ(estoqueProduto(*db, "P1"), QStringLiteral("3,000"));
    EXPECT_EQ(dataConfirmacao(*db), hoje(*db));
}

// Runs each of the three tests in both modes and puts the mode's name in the test's name, so a
// failure tells which engine it happened on.
INSTANTIATE_TEST_SUITE_P(Modos, ConfirmacaoDupla, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return modeName(info.param); });

} // namespace
