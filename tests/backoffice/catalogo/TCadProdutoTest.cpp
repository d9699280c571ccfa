// The product register driven by keys and clicks over the shop fixture.

#include "backoffice/catalogo/ClassePrecos.h"
#include "backoffice/catalogo/ComposicaoProduto.h"
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/catalogo/ExcluiProduto.h"
#include "backoffice/catalogo/FormulariosCatalogo.h"
#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/catalogo/TPesqProdutos.h"
#include "backoffice/catalogo/TSelClassePrecos.h"
#include "backoffice/estoque/TAlteraEstoque.h"
#include "common/cadastro/ListaConsulta.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/CurrencyEdit.h"
#include "common/login/UsuarioSessao.h"
#include "common/processo/Wait.h"
#include "tests/backoffice/catalogo/CatalogoFixture.h"
#include "tests/support/DbTestHelpers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <future>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// One text serves both collisions, of the code and of the auxiliary code, so the duplicate test
// tells them apart by the data it enters and not by the message.
const QString Duplicado = QStringLiteral("Código de Barras ou Código Auxiliar já cadastrado em outro produto!!!");

// Drives the real form with key and mouse events and then checks three places: the form's
// controls, its datasets and the table itself. The helpers work on the shared form pointer, so
// abre must run before those that use it. Messages shown along the way are collected in mensagens,
// which the tests compare as a whole list, so an unexpected message fails a test just as a missing
// one does.
class TCadProdutoTest : public test::Catalogo
{
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        // The tests start with an administrator's session; the stock test calls entra again to
        // change it before it opens its form.
        entra(true);
    }

    void TearDown() override
    {
        // Deleting a null pointer does nothing, so a test that opened no form, such as the
        // picker's search, ends here without a special case.
        delete form.data();
        test::deletePendingWindows();
    }

    // The session user, administrator or not.
    void entra(bool administrador)
    {
        UsuarioSessao sessao;
        // Takes whichever employee the query returns first. The table must hold at least one with
        // a code, because both front() and the dereference rely on it.
        sessao.codigo = *db.query(QStringLiteral("SELECT FIRST 1 CODIGO FROM FUNCIONARIOS")).front().integer(
            QStringLiteral("CODIGO"));
        sessao.nome = QStringLiteral("ADMINISTRADOR");
        // The name stays ADMINISTRADOR even when the right is false, so what a test sees depends
        // on the right and not on who is named.
        sessao.direitos[QStringLiteral("ADMINISTRADOR")] = administrador;
        dm.iniciaSessao(sessao);
    }

    // Overwrites the pointer without deleting the form it held. A test that opens the register
    // again deletes form.data() first, and sets the session or the shop's settings before the
    // call.
    TCadProduto &abre()
    {
        form = new TCadProduto(dm);
        test::mostraAtiva(*form);
        return *form;
    }

    // Types into a control as the user does (the text selected first) and
    // leaves it with ENTER.
    void digita(QWidget *controle, const QString &texto)
    {
        controle->setFocus();
        // A combo box is not a QLineEdit, so for the look-up lists nothing is selected and the
        // keys go straight to the control.
        if (auto *edit = qobject_cast<QLineEdit *>(controle))
            edit->selectAll();
        QTest::keyClicks(controle, texto);
        QTest::keyClick(controle, Qt::Key_Return);
    }

    void clica(QWidget *controle) { QTest::mouseClick(controle, Qt::LeftButton); }

    void vaiPara(const QString &codigo)
    {
        // A failed assertion leaves this helper but not the test that called it, so the code is
        // printed to show which move went wrong.
        ASSERT_TRUE(form->TBProdutos.localiza(QStringLiteral("CODIGO"), codigo)) << codigo.toStdString();
    }

    // Novo and the fields of a product that may be saved, by keys.
    void novoProduto(const QString &codigo, const QString &nome = QStringLiteral("DIPIRONA 500MG"))
    {
        clica(form->BtnNovo);
        // Novo must put the focus on the code by itself; the keys that follow depend on it.
        ASSERT_EQ(QApplication::focusWidget(), form->DBEditCodigo);
        QTest::keyClicks(form->DBEditCodigo, codigo);
        QTest::keyClick(form->DBEditCodigo, Qt::Key_Return);
        // ENTER moves the focus on, and each text is typed into whatever control has it then:
        // name, unit, cost and margin. Changing the tab order of the form therefore breaks this
        // helper.
        for (const QString &texto : {nome, QStringLiteral("UN"), QStringLiteral("10,00"), QStringLiteral("35")}) {
            QTest::keyClicks(QApplication::focusWidget(), texto);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // The price is left as the form computed it, 10,00 with a margin of 35 giving 13,50; ENTER
        // merely passes over it to the tax type.
        ASSERT_EQ(QApplication::focusWidget(), form->DBEditPrecoVenda);
        QTest::keyClick(form->DBEditPrecoVenda, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), form->ComboTributacao);
        QTest::keyClick(form->ComboTributacao, Qt::Key_Down); // "Isenta"
    }

    fb::Row linha(const QString &codigo)
    {
        // Reads the table and not the form's dataset, so a test sees what was stored. The product
        // must exist, since front() needs a row.
        return db.query(QStringLiteral("SELECT * FROM PRODUTOS WHERE CODIGO = ?"), {codigo}).front();
    }

    // A money column as its shortest text ("13,5"); "NULL" for NULL.
    static QString dinheiro(const fb::Row &r, const char *coluna)
    {
        const std::optional<Money> m = r.money(QLatin1String(coluna));
        return m ? m->toPlainText() : QStringLiteral("NULL");
    }

    // A product that the register may save as it stands.
    void completo(const QString &codigo, const QString &nome, const char *preco = "10.00", const char *estoque = "0")
    {
        // Grava refuses a blank unit or a missing tax type, so both are filled in here. The margin
        // is left alone, which the test of the cost without a margin relies on.
        produto(codigo, nome, preco, std::nullopt, std::nullopt, estoque);
        db.execute(QStringLiteral("UPDATE PRODUTOS SET UNIDADE = 'UN', TRIBUTACAO = 'Isenta' WHERE CODIGO = ?"), {codigo});
    }

    // Becomes null when the form is destroyed by other means, so the deletions in TearDown and in
    // the tests cannot hit the same form twice.
    QPointer<TCadProduto> form;
};

// Enters the product wholly through the keyboard, then compares the stored row column by column,
// including those the user did not fill in.
TEST_F(TCadProdutoTest, ANewProductIsEnteredByKeysWithItsPriceFromCostAndMargin)
{
    abre();
    novoProduto(QStringLiteral("7891000100103"));
    // 10,00 x 1.35 = 13,50, computed on leaving the margin.
    EXPECT_EQ(form->DBEditPrecoVenda->text(), QStringLiteral("13,50"));
    EXPECT_EQ(form->ComboTributacao->currentText(), QStringLiteral("Isenta"));
    // Blanks are no auxiliary code (the key allows any number of NULLs, not of blanks).
    digita(form->DBEditCodigoAuxiliar, QStringLiteral("   "));
    clica(form->BtnGrava);
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    // A successful save returns the form to browsing: Novo and Exclui are available again, Grava
    // and Cancela are not.
    EXPECT_FALSE(form->TBProdutos.editando());
    EXPECT_TRUE(form->BtnNovo->isEnabled() && form->BtnExclui->isEnabled());
    EXPECT_FALSE(form->BtnGrava->isEnabled() || form->BtnCancela->isEnabled());

    const fb::Row r = linha(QStringLiteral("7891000100103"));
    EXPECT_EQ(r.string(QStringLiteral("PRODUTO")), QStringLiteral("DIPIRONA 500MG"));
    EXPECT_EQ(r.string(QStringLiteral("UNIDADE")), QStringLiteral("UN"));
    EXPECT_EQ(r.string(QStringLiteral("TRIBUTACAO")), QStringLiteral("Isenta"));
    EXPECT_EQ(r.string(QStringLiteral("FABRICACAOPROPRIA")), QStringLiteral("N"));
    EXPECT_EQ(dinheiro(r, "PRECOCUSTO"), QStringLiteral("10"));
    EXPECT_EQ(dinheiro(r, "LUCRO"), QStringLiteral("35"));
    // The control shows two decimals, but dinheiro gives the shortest text, hence 13,5 here and
    // 13,50 above.
    EXPECT_EQ(dinheiro(r, "PRECOVENDA"), QStringLiteral("13,5"));
    // Untaxed: the hidden rate and reduction are 0.
    EXPECT_EQ(dinheiro(r, "ALIQUOTA"), QStringLiteral("0"));
    EXPECT_EQ(dinheiro(r, "BASECALCULO"), QStringLiteral("0"));
    EXPECT_TRUE(fb::isNull(r[QStringLiteral("CODIGOAUXILIAR")]));
}

// The ratio of the prices is cut, not rounded, to two decimals: 12,00 / 13,50 is 88,888...%, cut
// to 88,88, which leaves a discount of 11,12. That discount gives back 13,50 x 0,8888 = 11,9988,
// stored as 12.
TEST_F(TCadProdutoTest, APromotionalPriceGivesItsCutDiscountAndTheStoredPriceThatDiscountGivesBack)
{
    struct Caso
    {
        const char *codigo, *venda, *promocional, *desconto, *guardado;
    } casos[] = {
        {"11", "13.50", "12,00", "11,12", "12"},
        // A ratio of 57 computed in binary would be 56.99...: 43.01.
        {"12", "1.00", "0,57", "43,00", "0,57"},
    };
    for (const Caso &c : casos)
        completo(QString::fromLatin1(c.codigo), QStringLiteral("PRODUTO ") + QString::fromLatin1(c.codigo), c.venda);
    abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        vaiPara(QString::fromLatin1(c.codigo));
        // Chosen before anything is typed, because the form refuses to change page once the
        // product is in edit.
        form->PageControl1->setCurrentIndex(int(PaginaProduto::Promocao));
        ASSERT_FALSE(form->GrupoPromocao->isHidden());
        digita(form->DBEditPromVista, QString::fromLatin1(c.promocional));
        EXPECT_EQ(form->DBEditDescVista->text(), QString::fromLatin1(c.desconto));
        // Saving ends the edit, so the next case can move to another product.
        clica(form->BtnGrava);
        const fb::Row r = linha(QString::fromLatin1(c.codigo));
        // Compared as amounts and not as texts: the control shows 43,00 where the stored value
        // reads 43.
        EXPECT_EQ(Money::parse(dinheiro(r, "DESCPROMVISTA")), Money::parse(QString::fromLatin1(c.desconto)));
        EXPECT_EQ(dinheiro(r, "PRECOPROMVISTA"), QString::fromLatin1(c.guardado));
    }
    ASSERT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    // A discount typed gives the price; a negative one is refused and cleared.
    vaiPara(QStringLiteral("11"));
    digita(form->DBEditDescPrazo, QStringLiteral("10"));
    // 13,50 less 10% is 12,15.
    EXPECT_EQ(form->DBEditPromPrazo->text(), QStringLiteral("12,15"));
    digita(form->DBEditDescPrazo, QStringLiteral("-1"));
    EXPECT_EQ(mensagens.texts(), QStringList{MensagemDescontoInvalido});
    // The refused discount takes the price it had produced with it, so 12,15 does not stay beside
    // an empty discount.
    EXPECT_TRUE(form->DBEditPromPrazo->text().isEmpty());
    EXPECT_TRUE(fb::isNull(form->TBProdutos.campo(QStringLiteral("DESCPROMPRAZO"))));
    clica(form->BtnCancela);
}

// Each case starts from a product that could be saved, spoils one thing and presses Grava. The
// single message, the page and the focused control together show which check stopped the save.
TEST_F(TCadProdutoTest, GravaStopsAtTheFirstFailedCheckOnItsPageAndField)
{
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, UNIDADE) VALUES (1, 'ESSENCIA', 'ML')"));
    // The text uses a decimal comma and must be a valid amount, because the result of the parse is
    // dereferenced without a test.
    const auto valor = [](const char16_t *texto) { return fb::toValue(*Money::parse(QStringView(texto))); };
    using Controle = std::function<QWidget *(TCadProduto &)>;
    // The control is given as a function because the table is built before the form is opened,
    // when there is no control to point to yet.
    struct Caso
    {
        const char *nome;
        const char *codigo;
        std::vector<std::pair<const char *, fb::Value>> campos; // in this order, after the keys
        const char *mensagem;
        PaginaProduto pagina;
        Controle controle;
    };
    // Values sit next to the limits: -0,01 is refused as negative and 100,01 as too high, while a
    // cash discount of exactly 100 passes, which lets the credit discount case reach its own
    // check. In the same way the reduced base gets a rate of 18, so that the check of the rate
    // passes and that of the reduction fails.
    const Caso casos[] = {
        {"code beginning with -", "-789", {}, "Codigo do produto inválido ou inexistente!!!", PaginaProduto::Dados,
         [](TCadProduto &f) { return f.DBEditCodigo; }},
        {"name of blanks", "789", {{"PRODUTO", QStringLiteral("  ")}}, "O nome do produto não pode ser nulo!!!",
         PaginaProduto::Dados, [](TCadProduto &f) { return f.DBEditProduto; }},
        {"price zero", "789", {{"PRECOVENDA", valor(u"0")}}, "O preço de venda não pode ser nulo ou negativo!!!",
         PaginaProduto::Dados, [](TCadProduto &f) { return f.DBEditPrecoVenda; }},
        {"unit of blanks", "789", {{"UNIDADE", QStringLiteral(" ")}},
         "É obrigatório o preenchimento do campo UNIDADE!!!", PaginaProduto::Dados,
         [](TCadProduto &f) { return f.DBEditUnidade; }},
        {"no tax type", "789", {{"TRIBUTACAO", fb::Value{}}},
         "É obrigatório o preenchimento do tipo de tributação!!!", PaginaProduto::Dados,
         [](TCadProduto &f) { return f.ComboTributacao; }},
        {"full base without rate", "789", {{"TRIBUTACAO", QStringLiteral("Base de Cálculo Integral")}},
         "O valor da ALÍQUOTA tem que ser maior que zero!!!", PaginaProduto::Dados,
         [](TCadProduto &f) { return f.DBEditAliquota; }},
        {"reduced base without reduction", "789",
         {{"TRIBUTACAO", QStringLiteral("Base de Cálculo Reduzida")}, {"ALIQUOTA", valor(u"18")}},
         "O valor da REDUÇÃO tem que ser maior que zero!!!", PaginaProduto::Dados,
         [](TCadProduto &f) { return f.DBEditReducao; }},
        {"raw material without conversion", "789", {{"MATERIAPRIMA", std::int64_t(1)}},
         "Ao ligar o produto a uma matéria-prima, você deve informar um valor de conversão!!!",
         PaginaProduto::MateriaPrima, [](TCadProduto &f) { return f.DBEditConversao; }},
        {"conversion without raw material", "789", {{"QUANTIDADECONVERSAO", fb::toValue(Quantity::fromRaw(500))}},
         "Ao cadastrar uma quantidade de conversão, você deve ligar o produto a uma matéria-prima!!!",
         PaginaProduto::MateriaPrima, [](TCadProduto &f) { return f.ListaMateriaPrima; }},
        {"negative cash discount", "789", {{"DESCPROMVISTA", valor(u"-0,01")}},
         "O Desconto Promocional não pode ser negativo!!!", PaginaProduto::Promocao,
         [](TCadProduto &f) { return f.DBEditDescVista; }},
        {"credit discount above 100", "789", {{"DESCPROMVISTA", valor(u"100")}, {"DESCPROMPRAZO", valor(u"100,01")}},
         "O Desconto Promocional máximo é de 100%!!!", PaginaProduto::Promocao,
         [](TCadProduto &f) { return f.DBEditDescPrazo; }},
        // A weighed product's cash discount is in the group of weighed products.
        {"weighed product's discount above 100", "2000012", {{"DESCPROMVISTA", valor(u"100,01")}},
         "O Desconto Promocional máximo é de 100%!!!", PaginaProduto::Promocao,
         [](TCadProduto &f) { return f.DBEditDescontoPesagem; }},
    };
    abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.asked.clear();
        novoProduto(QString::fromLatin1(c.codigo));
        // Set on the dataset, not typed, so that the value reaches Grava. A negative discount
        // typed into its control, for instance, is already refused and cleared on leaving it.
        for (const auto &[coluna, v] : c.campos)
            form->TBProdutos.setCampo(QLatin1String(coluna), v);
        clica(form->BtnGrava);
        EXPECT_EQ(mensagens.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // Grava itself brings up the page of the failed field, although the product is still being
        // entered and a change of page by the user would be refused.
        EXPECT_EQ(form->PageControl1->currentIndex(), int(c.pagina));
        EXPECT_EQ(QApplication::focusWidget(), c.controle(*form));
        // A refused save keeps the new row open for correction; Cancela then drops it, so the next
        // case can begin with Novo.
        EXPECT_EQ(form->TBProdutos.estado(), Consulta::Estado::Insercao);
        clica(form->BtnCancela);
    }
    // Twelve refusals and twelve cancellations must leave nothing behind in the table.
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM PRODUTOS")).empty());
}

// The first case repeats the code 789100; the second has a new code, 789200, but repeats the
// auxiliary code AUX1. Both must end in the same message.
TEST_F(TCadProdutoTest, ADuplicateCodeIsRefusedWithItsMessageAndTheRowStaysInEdit)
{
    produto(QStringLiteral("789100"), QStringLiteral("EXISTENTE"));
    db.execute(QStringLiteral("UPDATE PRODUTOS SET CODIGOAUXILIAR = 'AUX1' WHERE CODIGO = '789100'"));
    abre();
    for (const auto &[codigo, auxiliar] : {std::pair{"789100", ""}, std::pair{"789200", "AUX1"}}) {
        SCOPED_TRACE(codigo);
        mensagens.asked.clear();
        novoProduto(QString::fromLatin1(codigo), QStringLiteral("NOVO"));
        // An empty text means that the case leaves the auxiliary code untouched.
        if (*auxiliar)
            digita(form->DBEditCodigoAuxiliar, QString::fromLatin1(auxiliar));
        clica(form->BtnGrava);
        EXPECT_EQ(mensagens.texts(), QStringList{Duplicado});
        // After the refusal the row is still an insertion with the typed name in it, so the user
        // can correct the code and press Grava again.
        EXPECT_EQ(form->TBProdutos.estado(), Consulta::Estado::Insercao);
        EXPECT_TRUE(form->BtnGrava->isEnabled());
        EXPECT_EQ(form->DBEditProduto->text(), QStringLiteral("NOVO"));
        clica(form->BtnCancela);
    }
    EXPECT_EQ(db.query(QStringLiteral("SELECT PRODUTO FROM PRODUTOS")).size(), 1u);
}

// One sale lies a day back and the other 91 days back, on either side of the limit. The dates are
// worked out by the server from CURRENT_DATE, so the test holds on whatever day it runs.
TEST_F(TCadProdutoTest, ExcluiKeepsAProductMovedInTheLastNinetyDays)
{
    produto(QStringLiteral("1"), QStringLiteral("VENDIDO ONTEM"));
    produto(QStringLiteral("2"), QStringLiteral("VENDIDO HA 91 DIAS"));
    db.execute(QStringLiteral("INSERT INTO VENDAS (SEQUENCIAL, CODIGOPRODUTO, DATA) VALUES (1, '1', CURRENT_DATE - 1)"));
    db.execute(QStringLiteral("INSERT INTO VENDAS (SEQUENCIAL, CODIGOPRODUTO, DATA) VALUES (2, '2', CURRENT_DATE - 91)"));
    abre();
    const QString pergunta = QStringLiteral("Deseja excluir este produto ?");

    vaiPara(QStringLiteral("1"));
    clica(form->BtnExclui);
    // The question comes first and the refusal after it, so the movement is looked up once the
    // user has confirmed.
    EXPECT_EQ(mensagens.texts(), (QStringList{pergunta, MensagemProdutoMovimentado}));
    EXPECT_FALSE(db.query(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE CODIGO = '1'")).empty());

    mensagens.asked.clear();
    vaiPara(QStringLiteral("2"));
    clica(form->BtnExclui);
    EXPECT_EQ(mensagens.texts(), QStringList{pergunta});
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE CODIGO = '2'")).empty());
    // The row leaves the form's list as well as the table: two products were loaded and one
    // remains.
    EXPECT_EQ(form->TBProdutos.quantidade(), 1);
}

// A weighed product has a code of 7 characters beginning with 2. The last three cases each break
// one half of that rule: 6 characters, 8 characters, and 7 beginning with 3.
TEST_F(TCadProdutoTest, AWeighedProductShowsTheScaleShortcutAndItsPromotionGroup)
{
    // The shop's setting decides which discount group a weighed product shows: with N its own
    // group, with Y the ordinary promotion group. The other products show the ordinary group.
    struct Caso
    {
        const char *codigo;
        const char *exibeDesconto; // PADRAO.EXIBEDESCONTOPRODUTOPESAGEM
        bool atalho, fracionamento, grupoPesagem, grupoPromocao;
    } casos[] = {
        {"2000012", "N", true, false, true, false},
        {"2000012", "Y", true, false, false, true},
        {"200001", "N", false, true, false, true},   // 6 characters
        {"20000123", "N", false, true, false, true}, // 8 characters
        {"3000012", "N", false, true, false, true},  // not beginning with 2
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.codigo << " " << c.exibeDesconto);
        // Products and setting are replaced before the form is opened anew, so nothing loaded for
        // the previous case can influence this one.
        db.execute(QStringLiteral("DELETE FROM PRODUTOS"));
        db.execute(QStringLiteral("UPDATE PADRAO SET EXIBEDESCONTOPRODUTOPESAGEM = ?"), {QString::fromLatin1(c.exibeDesconto)});
        // Gives the register a second, ordinary product to move away from and back to.
        produto(QStringLiteral("1"), QStringLiteral("AAA OUTRO"));
        produto(QString::fromLatin1(c.codigo), QStringLiteral("PRODUTO"));
        delete form.data();
        abre();
        // Moving to the product and changing page both apply it.
        vaiPara(QString::fromLatin1(c.codigo));
        for (int pagina : {0, 1}) {
            form->PageControl1->setCurrentIndex(pagina);
            // isHidden tells whether the control itself was hidden. isVisible would also be false
            // for a control on a page that is not in front, and both pages are checked here.
            EXPECT_EQ(!form->DBEditAtalho->isHidden(), c.atalho);
            EXPECT_EQ(!form->LabelAtalho->isHidden(), c.atalho);
            EXPECT_EQ(!form->DBEditFracionamento->isHidden(), c.fracionamento);
            EXPECT_EQ(!form->GrupoPesagem->isHidden(), c.grupoPesagem);
            EXPECT_EQ(!form->GrupoPromocao->isHidden(), c.grupoPromocao);
        }
        // Moving to an ordinary product must undo what the weighed one changed, also in the cases
        // where the shortcut was showing.
        vaiPara(QStringLiteral("1"));
        EXPECT_TRUE(form->DBEditAtalho->isHidden());
        EXPECT_FALSE(form->GrupoPromocao->isHidden());
    }
}

// The cases run in order on one product that is never saved between them, so each starts from the
// rate and reduction the previous one left.
TEST_F(TCadProdutoTest, TheTaxTypeShowsRateAndReductionAndZeroesThemWhenHidden)
{
    produto(QStringLiteral("1"), QStringLiteral("TRIBUTADO"));
    db.execute(QStringLiteral("UPDATE PRODUTOS SET TRIBUTACAO = 'Base de Cálculo Reduzida', ALIQUOTA = 18,"
                              " BASECALCULO = 33.33 WHERE CODIGO = '1'"));
    abre();
    ASSERT_FALSE(form->DBEditReducao->isHidden());
    struct Caso
    {
        // The first case keeps the rate of 18 and turns the reduction of 33.33 into 0. Going back
        // to the reduced base shows the reduction again, but with 0: the former value does not
        // return.
        const char *tipo;
        bool aliquota, reducao;
        const char *aliquotaGuardada, *reducaoGuardada;
    } casos[] = {
        {"Base de Cálculo Integral", true, false, "18", "0"},
        {"Base de Cálculo Reduzida", true, true, "18", "0"},
        {"Substituição Tributária", false, false, "0", "0"},
        {"Não Tributada", false, false, "0", "0"},
        {"Isenta", false, false, "0", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        form->ComboTributacao->setFocus();
        const int indice = form->ComboTributacao->findText(QString::fromUtf8(c.tipo));
        // Walks the list with the arrow keys, as a user would, instead of setting the index. The
        // text must match an entry exactly, because the loop ends on reaching its index.
        while (form->ComboTributacao->currentIndex() != indice)
            QTest::keyClick(form->ComboTributacao, form->ComboTributacao->currentIndex() < indice ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(!form->DBEditAliquota->isHidden(), c.aliquota);
        EXPECT_EQ(!form->LabelAliquota->isHidden(), c.aliquota);
        EXPECT_EQ(!form->DBEditReducao->isHidden(), c.reducao);
        EXPECT_EQ(!form->LabelReducao->isHidden(), c.reducao);
        // Read from the dataset while the edit is still open, which shows that the zeros are
        // written on choosing the type and do not wait for Grava.
        EXPECT_EQ(fb::toMoney(form->TBProdutos.campo(QStringLiteral("ALIQUOTA")))->toPlainText(),
                  QString::fromLatin1(c.aliquotaGuardada));
        EXPECT_EQ(fb::toMoney(form->TBProdutos.campo(QStringLiteral("BASECALCULO")))->toPlainText(),
                  QString::fromLatin1(c.reducaoGuardada));
    }
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

// Tries the three other pages during an edit, then saves and opens one of them.
TEST_F(TCadProdutoTest, ThePageCannotChangeWhileTheProductIsEdited)
{
    completo(QStringLiteral("1"), QStringLiteral("ALFA"));
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, UNIDADE) VALUES (1, 'ESSENCIA', 'ML')"));
    // One component, so that at the end a refreshed page can be told from an empty one.
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMAPRODUTOS (PRODUTO, MATERIAPRIMA, QUANTIDADE) VALUES ('1', 1, 2)"));
    abre();
    digita(form->DBEditProduto, QStringLiteral("ALFA 2"));
    ASSERT_TRUE(form->TBProdutos.editando());
    for (int pagina : {1, 2, 3}) {
        mensagens.asked.clear();
        form->PageControl1->setCurrentIndex(pagina);
        // Each attempt falls back to page 0 with one message and leaves the edit open.
        EXPECT_EQ(form->PageControl1->currentIndex(), 0);
        EXPECT_EQ(mensagens.texts(), QStringList{FormularioCadastro::MensagemMudarDeGuia});
    }
    EXPECT_TRUE(form->TBProdutos.editando());

    // Saved, the pages open, each refreshed for the product.
    mensagens.asked.clear();
    clica(form->BtnGrava);
    form->PageControl1->setCurrentIndex(int(PaginaProduto::MateriaPrima));
    EXPECT_EQ(form->PageControl1->currentIndex(), int(PaginaProduto::MateriaPrima));
    EXPECT_TRUE(mensagens.texts().isEmpty());
    ASSERT_EQ(form->TBMatPrimaProd.quantidade(), 1);
    // The composition table holds just the code 1; the name shows that the page's query looks up
    // the raw material.
    EXPECT_EQ(form->TBMatPrimaProd.linhaAtual()->string(QStringLiteral("NOMEMATERIAPRIMA")), QStringLiteral("ESSENCIA"));
}

// First presses the button with an empty search, then with two of the three products found. The
// third one shows that the class goes to the listed products and not to the whole table.
TEST_F(TCadProdutoTest, AtribuirClasseDePrecosGivesTheChosenClassToTheSelection)
{
    db.execute(QStringLiteral("INSERT INTO CLASSEPRECOS (CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA)"
                              " VALUES (5, 'GENERICOS 13,50', 10, 35, 13.5)"));
    db.execute(QStringLiteral("INSERT INTO CLASSEPRECOS (CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA)"
                              " VALUES (7, 'ETICOS', 20, 50, 30)"));
    produto(QStringLiteral("1"), QStringLiteral("DIPIRONA GOTAS"), "4.00");
    produto(QStringLiteral("2"), QStringLiteral("DIPIRONA COMP"), "5.00");
    produto(QStringLiteral("3"), QStringLiteral("PARACETAMOL"), "6.00");
    abre();

    int formularios = 0;
    QPointer<Consulta> classes;
    // This function is called with the dialog while the click on the button is still being
    // handled, and plays the user inside it. Messages keep going to the usual recorder.
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
        ++formularios;
        auto *selecao = qobject_cast<TSelClassePrecos *>(&dialogo);
        ASSERT_TRUE(selecao);
        // Watches the dialog's dataset without owning it, so it can be checked after the dialog
        // has gone.
        classes = &selecao->TBClassePreco;
        // Nothing found: nothing chosen.
        QTest::keyClicks(selecao->Edit1, QStringLiteral("NENHUMA"));
        // With nothing found the button gives its message and leaves the dialog open, so the same
        // dialog can take the second search.
        QTest::mouseClick(selecao->BtnSelecionar, Qt::LeftButton);
        selecao->Edit1->clear();
        QTest::keyClicks(selecao->Edit1, QStringLiteral("GEN"));
        QTest::mouseClick(selecao->BtnSelecionar, Qt::LeftButton);
    });

    // An empty selection: the message and nothing else.
    form->EditPesquisa->setFocus();
    // Typing is enough to narrow the list; no ENTER is sent.
    QTest::keyClicks(form->EditPesquisa, QStringLiteral("NADA"));
    ASSERT_TRUE(form->TBProdutos.vazia());
    clica(form->BtnAtribuiClasse);
    EXPECT_EQ(mensagens.texts(), QStringList{MensagemNenhumProdutoSelecionado});
    EXPECT_EQ(formularios, 0);

    mensagens.asked.clear();
    form->EditPesquisa->clear();
    QTest::keyClicks(form->EditPesquisa, QStringLiteral("DIP"));
    ASSERT_EQ(form->TBProdutos.quantidade(), 2);
    clica(form->BtnAtribuiClasse);
    EXPECT_EQ(formularios, 1);
    // The question names the number of products found, 2, and comes before the dialog's own
    // message.
    EXPECT_EQ(mensagens.texts(), (QStringList{PerguntaAtribuicaoClasse(2), TSelClassePrecos::MensagemNenhumaClasse}));
    EXPECT_EQ(form->classeEscolhida(), 5);
    // Each entry is the code and the value, with a hyphen for no value: products 1 and 2 receive
    // class 5 and product 3 stays without one.
    EXPECT_EQ(coluna("CLASSEPRECO"), (QStringList{"1=5", "2=5", "3=-"}));
    // The class brings its price along: 4.00 and 5.00 both become 13,5, while the third product
    // keeps 6.
    EXPECT_EQ(coluna("PRECOVENDA"), (QStringList{"1=13,5", "2=13,5", "3=6"}));
    // The dataset may have been destroyed with the dialog or merely closed; either is accepted,
    // but it must not stay open.
    EXPECT_TRUE(!classes || !classes->aberta());
    // The search DIP still applies after the prices are written.
    EXPECT_EQ(form->TBProdutos.quantidade(), 2);
}

TEST_F(TCadProdutoTest, ARawMaterialIsAddedThroughThePickerWithItsQuantity)
{
    // The test needs the real picker, which the cast in the answer below checks, so the name is
    // taken out before the catalogue registers its own forms.
    RegistroFormularios::retira(QStringLiteral("TPesqProdutos"));
    registraFormulariosCatalogo();
    ASSERT_TRUE(RegistroFormularios::disponivel(QStringLiteral("TCadProduto")));
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, UNIDADE) VALUES (1, 'ALCOOL 70', 'L')"));
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, UNIDADE) VALUES (2, 'ESSENCIA', 'ML')"));
    produto(QStringLiteral("1"), QStringLiteral("COLONIA"));
    abre();
    form->PageControl1->setCurrentIndex(int(PaginaProduto::MateriaPrima));

    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
        // The picker is used as the user would: search, a refused attempt without a quantity, then
        // the quantity. A failed assertion here leaves this function and not the test.
        auto *picker = qobject_cast<TPesqProdutos *>(&dialogo);
        ASSERT_TRUE(picker);
        QTest::keyClicks(picker->Edit1, QStringLiteral("ESS"));
        ASSERT_EQ(picker->QMateriaPrima.quantidade(), 1);
        // No quantity: refused, the picker stays.
        QTest::mouseClick(picker->BtnSelecionar, Qt::LeftButton);
        // The refusal puts the focus on the missing quantity and keeps the typed search, so the
        // second attempt needs nothing but the number.
        EXPECT_EQ(QApplication::focusWidget(), picker->EditQuantidade);
        QTest::keyClicks(picker->EditQuantidade, QStringLiteral("2,5"));
        QTest::mouseClick(picker->BtnSelecionar, Qt::LeftButton);
    });
    clica(form->BtnAdicionaMateriaPrima);
    EXPECT_EQ(mensagens.texts(), QStringList{MensagemQuantidadeMateriaPrima});
    const std::vector<fb::Row> composicao =
        db.query(QStringLiteral("SELECT PRODUTO, MATERIAPRIMA, QUANTIDADE FROM MATERIAPRIMAPRODUTOS"));
    ASSERT_EQ(composicao.size(), 1u);
    EXPECT_EQ(composicao[0].string(QStringLiteral("PRODUTO")), QStringLiteral("1"));
    EXPECT_EQ(composicao[0].integer(QStringLiteral("MATERIAPRIMA")), 2);
    // Quantities are held in thousandths: 2,5 is 2500.
    EXPECT_EQ(composicao[0].quantity(QStringLiteral("QUANTIDADE")), Quantity::fromRaw(2500));
    ASSERT_EQ(form->TBMatPrimaProd.quantidade(), 1);
    EXPECT_EQ(form->TBMatPrimaProd.linhaAtual()->string(QStringLiteral("NOMEMATERIAPRIMA")), QStringLiteral("ESSENCIA"));

    // And removed again.
    mensagens.asked.clear();
    // The first click asks and removes the one component. The second finds none left and answers
    // with its message, without asking for confirmation.
    clica(form->BtnExcluiMateriaPrima);
    clica(form->BtnExcluiMateriaPrima);
    EXPECT_EQ(mensagens.texts(), (QStringList{QStringLiteral("Confirma a exclusão ???"), TCadProduto::MensagemSemComposicao}));
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM MATERIAPRIMAPRODUTOS")).empty());
}

// The picker's search: the raw material's integer code as it is written or
// the beginning of its name; a name longer than the code made text once was
// (50 characters) is a search like any other.
TEST_F(TCadProdutoTest, ThePickerFindsTheCodeAsWrittenOrTheNameAndTakesALongName)
{
    // 54 characters, more than the 50 that the note above speaks of.
    const QString nomeLongo = QStringLiteral("ESSENCIA CONCENTRADA DE LAVANDA FRANCESA PARA COLONIAS");
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, UNIDADE) VALUES (1, 'ALCOOL 70', 'L')"));
    db.execute(QStringLiteral("INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA, UNIDADE) VALUES (12, ?, 'ML')"),
               {nomeLongo});
    // Built directly over the data module, without the register, so form stays null in this test.
    TPesqProdutos picker(dm, consulta(consultas::TBMatPrimaProd), QStringLiteral("1"));
    struct Caso
    {
        QString texto;
        std::vector<std::int64_t> codigos; // by name
    };
    // A code must match whole and as written: 1 does not find 12, and 01, -1 and 1,0 find nothing,
    // though a blank after 12 is ignored. A name must match from its beginning and in the same
    // case, so alc and LAVANDA find nothing. An empty search lists everything.
    const Caso casos[] = {
        {QStringLiteral("1"), {1}},
        {QStringLiteral("12 "), {12}},
        {QStringLiteral("01"), {}},
        {QStringLiteral("-1"), {}},
        {QStringLiteral("1,0"), {}},
        {QStringLiteral("ALC"), {1}},
        {QStringLiteral("alc"), {}},
        {nomeLongo, {12}},
        {QStringLiteral("LAVANDA"), {}},
        {QString(), {1, 12}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        mensagens.asked.clear();
        // Typed: the search follows what the user types.
        picker.Edit1->selectAll();
        // Typing an empty text would send no key at all and leave the former search standing;
        // Backspace removes the selected text instead.
        if (c.texto.isEmpty())
            QTest::keyClick(picker.Edit1, Qt::Key_Backspace);
        else
            QTest::keyClicks(picker.Edit1, c.texto);
        EXPECT_EQ(mensagens.texts(), QStringList{});
        std::vector<std::int64_t> codigos;
        for (const fb::Row &linha : picker.QMateriaPrima.linhas())
            codigos.push_back(*linha.integer(QStringLiteral("CODIGO")));
        // Compares the order too: for the empty search ALCOOL 70 comes before the essence.
        EXPECT_EQ(codigos, c.codigos);
    }
}

// Runs the same click for both kinds of user on one product. The ordinary user goes first and must
// leave the stock at 3, which is where the administrator then starts.
TEST_F(TCadProdutoTest, OnlyAnAdministratorCorrectsTheStockFromItsClick)
{
    produto(QStringLiteral("1"), QStringLiteral("ALFA"), "10.00", std::nullopt, std::nullopt, "3");
    for (bool administrador : {false, true}) {
        SCOPED_TRACE(administrador);
        mensagens.asked.clear();
        // The session is set before the form is opened again, so the new form works under the user
        // of this case.
        entra(administrador);
        delete form.data();
        abre();
        EXPECT_EQ(form->LabelEstoqueAtual->text(), QStringLiteral("3,000"));
        int formularios = 0;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
            ++formularios;
            auto *correcao = qobject_cast<TAlteraEstoque *>(&dialogo);
            ASSERT_TRUE(correcao);
            QTest::keyClicks(correcao->CurrencyEdit1, QStringLiteral("7"));
            QTest::mouseClick(correcao->BitBtn1, Qt::LeftButton);
        });
        clica(form->LabelEstoqueAtual);
        // Without the right the correction dialog does not even open; the message takes its place.
        EXPECT_EQ(formularios, administrador ? 1 : 0);
        EXPECT_EQ(mensagens.texts(), administrador ? QStringList() : QStringList{TCadProduto::MensagemSemPermissao});
        // The number typed replaces the stock: 3 becomes 7, not 10.
        EXPECT_EQ(coluna("ESTOQUEATUAL"), QStringList{administrador ? "1=7" : "1=3"});
        EXPECT_EQ(form->LabelEstoqueAtual->text(), administrador ? QStringLiteral("7,000") : QStringLiteral("3,000"));
        // Asks the form for its own focus, which is kept even when the window is not the active
        // one. In both cases it returns to the search.
        EXPECT_EQ(form->focusWidget(), form->EditPesquisa);
    }
}

// Cost, margin and price are tied together, and the field just left decides which of the other two
// is computed. The steps build on each other within one edit, so their order matters.
TEST_F(TCadProdutoTest, LeavingTheCostWithoutAMarginComputesTheMarginFromThePrice)
{
    completo(QStringLiteral("1"), QStringLiteral("SEM MARGEM"), "13.50");
    abre();
    // Margin 0 with a sale price: the margin from the price, which stays.
    digita(form->DBEditPrecoCusto, QStringLiteral("10,00"));
    // 13,50 / 10,00 = 1.35, a margin of 35.
    EXPECT_EQ(form->DBEditLucro->text(), QStringLiteral("35,00"));
    EXPECT_EQ(form->DBEditPrecoVenda->text(), QStringLiteral("13,50"));
    // A new price: the margin again.
    digita(form->DBEditPrecoVenda, QStringLiteral("15"));
    // 15 / 10,00 = 1.5, a margin of 50; the cost is not touched.
    EXPECT_EQ(form->DBEditLucro->text(), QStringLiteral("50,00"));
    // A new margin: the price.
    digita(form->DBEditLucro, QStringLiteral("20"));
    // 10,00 x 1.20 = 12,00, replacing the 15 typed before.
    EXPECT_EQ(form->DBEditPrecoVenda->text(), QStringLiteral("12,00"));
    clica(form->BtnGrava);
    const fb::Row r = linha(QStringLiteral("1"));
    EXPECT_EQ(dinheiro(r, "LUCRO"), QStringLiteral("20"));
    EXPECT_EQ(dinheiro(r, "PRECOVENDA"), QStringLiteral("12"));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

// Types part of a name into three look-up lists: one that matches, one that does not, and a price
// class that fills other columns of the product.
TEST_F(TCadProdutoTest, LookUpListsTakeTheTypedNameAndAPriceClassBringsItsPrices)
{
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (1, 'LAB. SANTA LUZIA')"));
    db.execute(QStringLiteral("INSERT INTO CLASSEPRECOS (CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA, DATAINICIOPROM,"
                              " DATAFINALPROM, DESCPROMVISTA, PRECOPROMVISTA)"
                              " VALUES (5, 'GENERICOS', 10, 35, 13.5, '2024-05-01', '2024-05-31', 11.12, 12)"));
    completo(QStringLiteral("1"), QStringLiteral("DIPIRONA"), "4.00");
    abre();

    digita(form->ListaLaboratorio, QStringLiteral("lab. santa"));
    // The field receives the laboratory's code, while the list completes the name; capitals do not
    // matter in what is typed here.
    EXPECT_EQ(form->TBProdutos.campo(QStringLiteral("LABORATORIO")), fb::Value(std::int64_t(1)));
    EXPECT_EQ(form->ListaLaboratorio->currentText(), QStringLiteral("LAB. SANTA LUZIA"));

    // A name that is no supplier: the field keeps its value, the list the focus.
    digita(form->ListaFornecedor, QStringLiteral("NINGUEM"));
    EXPECT_EQ(mensagens.texts(), QStringList{ListaConsulta::MensagemNaoLocalizado});
    EXPECT_TRUE(fb::isNull(form->TBProdutos.campo(QStringLiteral("FORNECEDOR"))));
    EXPECT_EQ(QApplication::focusWidget(), form->ListaFornecedor);
    EXPECT_TRUE(form->ListaFornecedor->currentText().isEmpty());

    digita(form->ListaClassePreco, QStringLiteral("GEN"));
    // The supplier that was not found left its field empty and does not stand in the way of
    // saving.
    clica(form->BtnGrava);
    const fb::Row r = linha(QStringLiteral("1"));
    EXPECT_EQ(r.integer(QStringLiteral("LABORATORIO")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("CLASSEPRECO")), 5);
    // The class replaces the product's prices, the sale price of 4.00 among them, and fills in the
    // promotion with its dates. What the class leaves empty, such as the credit discount, is empty
    // in the product.
    EXPECT_EQ(dinheiro(r, "PRECOCUSTO"), QStringLiteral("10"));
    EXPECT_EQ(dinheiro(r, "LUCRO"), QStringLiteral("35"));
    EXPECT_EQ(dinheiro(r, "PRECOVENDA"), QStringLiteral("13,5"));
    EXPECT_EQ(dinheiro(r, "DESCPROMVISTA"), QStringLiteral("11,12"));
    EXPECT_EQ(dinheiro(r, "PRECOPROMVISTA"), QStringLiteral("12"));
    EXPECT_EQ(r.date(QStringLiteral("INICIOPROM")), QDate(2024, 5, 1));
    EXPECT_EQ(r.date(QStringLiteral("FINALPROM")), QDate(2024, 5, 31));
    EXPECT_EQ(dinheiro(r, "DESCPROMPRAZO"), QStringLiteral("NULL"));
}

// Another class chosen by mouse on a product drops its subclass when the
// subclass is not of that class (the promotions and discounts of a subclass
// reach its products); the same class chosen again keeps it.
TEST_F(TCadProdutoTest, ChoosingAnotherClassByMouseDropsASubclassOfTheFormerClass)
{
    classe(1, QStringLiteral("MEDICAMENTOS"));
    classe(2, QStringLiteral("PERFUMARIA"));
    subclasse(10, 1, QStringLiteral("GENERICOS"));
    subclasse(20, 2, QStringLiteral("COLONIAS"));
    completo(QStringLiteral("1"), QStringLiteral("DIPIRONA"));
    db.execute(QStringLiteral("UPDATE PRODUTOS SET SECAO = 1, SUBSECAO = 10 WHERE CODIGO = '1'"));
    abre();
    // Confirms that the subclass was loaded with the product; without it the later checks for an
    // empty list would prove nothing.
    ASSERT_EQ(form->ListaSubsecao->currentText(), QStringLiteral("GENERICOS"));

    // The list's entry of a class, chosen with the mouse in the list dropped down.
    const auto escolheComMouse = [&](const QString &nome) {
        ListaConsulta *lista = form->ListaSecao;
        lista->showPopup();
        QAbstractItemView *itens = lista->view();
        const int linha = lista->findText(nome);
        // findText gives -1 for a name that is not listed, and the classes are expected below the
        // first entry.
        ASSERT_GT(linha, 0);
        const QRect onde = itens->visualRect(itens->model()->index(linha, 0));
        // An item view receives its mouse events on the viewport, and visualRect gives positions
        // in that same viewport.
        QTest::mouseClick(itens->viewport(), Qt::LeftButton, {}, onde.center());
        // Lets the events still queued by the click run before the fields are read.
        QCoreApplication::processEvents();
    };
    escolheComMouse(QStringLiteral("MEDICAMENTOS"));
    // Choosing the class the product already has must not count as a change, so subclass 10 stays.
    EXPECT_EQ(form->TBProdutos.campo(QStringLiteral("SUBSECAO")), fb::Value(std::int64_t(10)));
    escolheComMouse(QStringLiteral("PERFUMARIA"));
    ASSERT_TRUE(form->TBProdutos.editando());
    EXPECT_EQ(form->ListaSecao->currentText(), QStringLiteral("PERFUMARIA"));
    EXPECT_TRUE(fb::isNull(form->TBProdutos.campo(QStringLiteral("SUBSECAO"))));
    EXPECT_TRUE(form->ListaSubsecao->currentText().isEmpty());
    // The list of subclasses now follows class 2: it offers COLONIAS and no longer GENERICOS, for
    // which findText gives a negative index.
    EXPECT_GE(form->ListaSubsecao->findText(QStringLiteral("COLONIAS")), 0);
    EXPECT_LT(form->ListaSubsecao->findText(QStringLiteral("GENERICOS")), 0);

    clica(form->BtnGrava);
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    const fb::Row r = linha(QStringLiteral("1"));
    EXPECT_EQ(r.integer(QStringLiteral("SECAO")), 2);
    EXPECT_TRUE(r.isNull(QStringLiteral("SUBSECAO")));
}

// Switches the filters on and off one after another over three products, chosen so that each
// filter removes a different one. Each step starts from the filters left by the one before.
TEST_F(TCadProdutoTest, TheFiltersNarrowTheSearchByClassSubclassAndStock)
{
    classe(1, QStringLiteral("MEDICAMENTOS"));
    classe(2, QStringLiteral("PERFUMARIA"));
    subclasse(10, 1, QStringLiteral("GENERICOS"));
    subclasse(11, 1, QStringLiteral("ETICOS"));
    produto(QStringLiteral("111"), QStringLiteral("AMOXICILINA"), "10.00", 1, 10, "5");
    produto(QStringLiteral("222"), QStringLiteral("AMBROXOL"), "10.00", 1, 11, "0");
    produto(QStringLiteral("333"), QStringLiteral("ALCOOL GEL"), "10.00", 2, std::nullopt, "3");
    abre();
    // Gives the codes in the order of the list, which is by name: ALCOOL GEL, AMBROXOL,
    // AMOXICILINA, thus 333, 222, 111.
    const auto codigos = [&] {
        QStringList lista;
        for (const fb::Row &r : form->TBProdutos.linhas())
            lista << r.string(QStringLiteral("CODIGO"));
        return lista;
    };
    EXPECT_EQ(codigos(), (QStringList{"333", "222", "111"}));
    EXPECT_TRUE(form->CheckFiltraSubclasse->isHidden());

    clica(form->CheckFiltraClasse);
    EXPECT_TRUE(form->ListaFiltroClasse->isEnabled());
    // Ticking the class filter brings up the subclass filter, but its list stays disabled until
    // its own box is ticked.
    EXPECT_FALSE(form->CheckFiltraSubclasse->isHidden());
    EXPECT_FALSE(form->ListaFiltroSubclasse->isEnabled());
    EXPECT_EQ(codigos(), (QStringList{"333", "222", "111"})); // no class chosen yet

    digita(form->ListaFiltroClasse, QStringLiteral("MEDIC"));
    EXPECT_EQ(codigos(), (QStringList{"222", "111"}));
    clica(form->CheckFiltraSubclasse);
    digita(form->ListaFiltroSubclasse, QStringLiteral("ETICOS"));
    EXPECT_EQ(codigos(), QStringList{"222"});
    clica(form->CheckSomenteEstoque);
    // The subclass ETICOS leaves only 222, which has no stock, so nothing remains.
    EXPECT_EQ(codigos(), QStringList{});
    clica(form->CheckFiltraSubclasse);
    // Without the subclass filter, class 1 with stock leaves 111.
    EXPECT_EQ(codigos(), QStringList{"111"});
    // The search text is held to the filters too.
    form->EditPesquisa->setFocus();
    QTest::keyClicks(form->EditPesquisa, QStringLiteral("AMB"));
    // AMB would find 222, but the filter on stock still excludes it.
    EXPECT_EQ(codigos(), QStringList{});
    form->EditPesquisa->clear();
    QTest::keyClicks(form->EditPesquisa, QStringLiteral("A"));
    clica(form->CheckFiltraClasse);
    EXPECT_TRUE(form->CheckFiltraSubclasse->isHidden());
    // Removing the class filter hides the subclass filter and brings back 333 from class 2; 222
    // stays out for lack of stock.
    EXPECT_EQ(codigos(), (QStringList{"333", "111"}));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

// Two sales and one purchase are enough to tell the period and the kind of movement apart: one
// sale is from today, the other from ten days ago.
TEST_F(TCadProdutoTest, TheTraceShowsTheChosenMovementOverThePeriod)
{
    completo(QStringLiteral("1"), QStringLiteral("RASTREADO"));
    db.execute(QStringLiteral("INSERT INTO VENDAS (SEQUENCIAL, CODIGOPRODUTO, DATA, QUANTIDADE) VALUES (1, '1', CURRENT_DATE, 2)"));
    db.execute(QStringLiteral("INSERT INTO VENDAS (SEQUENCIAL, CODIGOPRODUTO, DATA, QUANTIDADE) VALUES (2, '1', CURRENT_DATE - 10, 1)"));
    db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (SEQUENCIAL, DATA, NOME) VALUES (1, CURRENT_DATE, 'DISTRIBUIDORA')"));
    // The item holds no supplier name; it is reached through its invoice, which the check on
    // DISTRIBUIDORA at the end depends on.
    db.execute(QStringLiteral("INSERT INTO ITENSENTRADASESAIDAS (SEQUENCIAL, SEQNOTAFISCAL, CODIGOPRODUTO, QUANTIDADE)"
                              " VALUES (1, 1, '1', 12)"));
    abre();
    form->PageControl1->setCurrentIndex(int(PaginaProduto::Rastreamento));
    EXPECT_FALSE(form->GradeSaida->isHidden());
    EXPECT_TRUE(form->GradeEntrada->isHidden());
    // The page opens on sales with a period that leaves out the one from ten days ago.
    EXPECT_EQ(form->QSaida.quantidade(), 1); // today's

    const QString dezDiasAtras = QDate::currentDate().addDays(-10).toString(QStringLiteral("ddMMyyyy"));
    form->EditDataInicial->setFocus();
    form->EditDataInicial->selectAll();
    QTest::keyClicks(form->EditDataInicial, dezDiasAtras);
    // The list follows as soon as the date is complete, without ENTER, and now includes both
    // sales.
    EXPECT_EQ(form->QSaida.quantidade(), 2);

    form->EditDataFinal->setFocus();
    form->EditDataFinal->selectAll();
    QTest::keyClicks(form->EditDataFinal, QStringLiteral("31022024"));
    // 31 February has all its digits but is no date: the message appears, the focus stays on the
    // field and the two sales already listed remain.
    EXPECT_EQ(mensagens.texts(), QStringList{TCadProduto::MensagemDataInvalida});
    EXPECT_EQ(QApplication::focusWidget(), form->EditDataFinal);
    EXPECT_EQ(form->QSaida.quantidade(), 2);

    form->EditDataFinal->selectAll();
    // A valid final date goes in before the kind of movement is changed, so that the purchase is
    // searched over a proper period.
    QTest::keyClicks(form->EditDataFinal, QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    clica(form->RadioEntrada);
    EXPECT_TRUE(form->GradeSaida->isHidden());
    EXPECT_FALSE(form->GradeEntrada->isHidden());
    ASSERT_EQ(form->QEntrada.quantidade(), 1);
    EXPECT_EQ(form->QEntrada.linhaAtual()->string(QStringLiteral("NOME")), QStringLiteral("DISTRIBUIDORA"));
}

// Goes through the same unsaved edit twice, answering the question with yes and then with no.
TEST_F(TCadProdutoTest, ClosingWithAPendingEditSavesOrDropsItAndClosesTheProducts)
{
    for (ModalResult resposta : {ModalResult::Yes, ModalResult::No}) {
        SCOPED_TRACE(int(resposta));
        // The first pass saves DEPOIS, so the product is created again with its former name for
        // the second.
        db.execute(QStringLiteral("DELETE FROM PRODUTOS"));
        completo(QStringLiteral("1"), QStringLiteral("ANTES"));
        delete form.data();
        abre();
        digita(form->DBEditProduto, QStringLiteral("DEPOIS"));
        // A recorder of its own gives the answer of this pass, and its list of texts starts empty
        // each time.
        test::MessageRecorder respostas({resposta});
        DialogHost::ScopedAnswers escopo(respostas.answerer());
        clica(form->BtnSair);
        EXPECT_EQ(respostas.texts(), QStringList{QStringLiteral("Deseja salvar as alterações ?")});
        EXPECT_EQ(linha(QStringLiteral("1")).string(QStringLiteral("PRODUTO")),
                  resposta == ModalResult::Yes ? QStringLiteral("DEPOIS") : QStringLiteral("ANTES"));
        // The form object must outlive its closing, since its datasets are read here; it is
        // deleted at the start of the next pass or in TearDown.
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->TBProdutos.aberta());
        EXPECT_FALSE(form->TBMatPrimaProd.aberta());
    }
}

// A checkout's sale holds the product's row (its stock) and commits while
// the register posts the product: the post loses its try and is posted
// again, landing the typed name beside the stock the sale left, which the
// register shows.
TEST_F(TCadProdutoTest, APostThatLosesTheProductToASaleIsPostedAgainAndKeepsTheSalesStock)
{
    completo(QStringLiteral("11"), QStringLiteral("ANTES"), "10.00", "5");
    abre();
    vaiPara(QStringLiteral("11"));
    digita(form->DBEditProduto, QStringLiteral("DEPOIS"));
    ASSERT_EQ(form->TBProdutos.estado(), Consulta::Estado::Edicao);

    // Two connections besides the form's: one holds the sale, the other watches for the form's
    // connection to start waiting.
    fb::Attachment caixa = db.connectAdmin();
    fb::Attachment monitor = db.connectAdmin();
    fb::Transaction venda(caixa);
    // Not committed yet, so the sale keeps product 11 locked, with its stock going from 5 to 4.
    caixa.execute(venda, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL - 1 WHERE CODIGO = '11'"));
    // Started before the click, because the click does not return while the post waits for the
    // row; the sale has to be committed in the meantime by someone else.
    std::future<bool> liberacao = test::commitWhenWaiting(monitor, test::attachmentId(dm.IBDolvero), venda);
    // Records the pauses between tries, so the test can count them.
    Wait::Instant pausas;
    clica(form->BtnGrava);
    // Waits for the commit to be over, and fails if the post was not seen waiting, as the conflict
    // would then not have been tested.
    ASSERT_TRUE(liberacao.get()) << "the post was never seen waiting for the product";

    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    // One pause means one lost try, with the second succeeding.
    EXPECT_EQ(pausas.pauses().size(), 1u);
    EXPECT_EQ(form->TBProdutos.estado(), Consulta::Estado::Navegacao);
    const fb::Row r = linha(QStringLiteral("11"));
    EXPECT_EQ(r.string(QStringLiteral("PRODUTO")), QStringLiteral("DEPOIS"));
    // 4000 thousandths are 4: the repeated post writes the name and leaves the sale's stock, where
    // writing back the loaded 5 would have undone the sale.
    EXPECT_EQ(r.quantity(QStringLiteral("ESTOQUEATUAL")), Quantity::fromRaw(4000));
    EXPECT_EQ(fb::toQuantity(form->TBProdutos.campo(QStringLiteral("ESTOQUEATUAL"))), Quantity::fromRaw(4000));
}

// Presses the button and compares the product file byte by byte, since the layout has fixed
// positions.
TEST_F(TCadProdutoTest, TheHiddenScaleButtonWritesTheScaleFilesWhenPressed)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET EXIBEDESCONTOPRODUTOPESAGEM = 'N'"));
    completo(QStringLiteral("2000012"), QStringLiteral("QUEIJO MINAS KG"), "39.90");
    abre();
    EXPECT_TRUE(form->BtnAtualizaBalanca->isHidden());
    // Called on the button itself, because a hidden button has no place on the screen for a mouse
    // click.
    form->BtnAtualizaBalanca->click();
    QFile cadastro(QDir(pasta.path()).filePath(QStringLiteral("BALANCA/CADTXT.TXT")));
    ASSERT_TRUE(cadastro.open(QIODevice::ReadOnly));
    // The code 2000012 goes without its leading 2, as 000012. The name is filled with blanks to 22
    // characters, and 39.90 becomes 0003990, seven digits in cents.
    EXPECT_EQ(cadastro.readAll(), QByteArray("000012PQUEIJO MINAS KG       0003990\r\n"));
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("BALANCA/SETORTXT.TXT"))));
    EXPECT_TRUE(mensagens.texts().isEmpty());
}

} // namespace
