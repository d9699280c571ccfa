/*
 * Exercises the product search, the manual entry and the salesperson choice against a small
 * catalogue, checking both what the forms show and the rows that end up in the database. The
 * search tests mostly build TPesqProdutos straight on the data module and read its query. The
 * others put a lambda in outroFormulario first, because the form runs modally and is driven from
 * inside the call that opens it. Wherever a test changes PADRAO by SQL it refreshes dm.TBPadrao
 * before it builds the form.
 */
#include "common/configuracao/DolveroConfig.h"
#include "common/processo/Clock.h"
#include "common/janelas/CurrencyEdit.h"
#include "pos/venda/TLancManual.h"
#include "pos/venda/TPesqProdutos.h"
#include "pos/venda/TSelVendedor.h"
#include "tests/pos/venda/CatalogoDeTeste.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

using VendaComCatalogo = test::VendaComCatalogo;

// Keeps the order of the query's rows, so the comparisons below check the sorting as well as the
// selection. A search without rows gives an empty list.
QStringList codigos(const Consulta &consulta)
{
    QStringList lista;
    for (const fb::Row &linha : consulta.linhas())
        lista << linha.string(QStringLiteral("CODIGO"));
    return lista;
}

TEST_F(VendaComCatalogo, ProductSearchTakesTheTextsAsParametersOnly)
{
    db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = 'Y'")); // names containing the text
    dm.TBPadrao.atualiza();
    TPesqProdutos pesquisa(dm);
    EXPECT_EQ(pesquisa.windowTitle(), QStringLiteral("Pesquisa de Produtos"));
    EXPECT_TRUE(pesquisa.Q.vazia()); // nothing searched yet

    struct Caso
    {
        const char *nome;
        QString texto;
        QStringList codigos;
    };
    // In this mode "agua" finds both names, as COLIRIO D'AGUA contains it. The last two texts are
    // pieces of SQL that must be looked up as plain names, and so find nothing.
    const Caso casos[] = {
        {"aspas no nome", QStringLiteral("D'AGUA"), {QStringLiteral("COL01")}},
        {"minusculas", QStringLiteral("agua"), {QStringLiteral("AGUA01"), QStringLiteral("COL01")}},
        {"codigo", QStringLiteral("7891000100103"), {QStringLiteral("7891000100103")}},
        {"codigo auxiliar", QStringLiteral("dip500"), {QStringLiteral("7891000100103")}},
        {"texto que seria SQL", QStringLiteral("' OR '1'='1"), {}},
        {"comentario", QStringLiteral("AGUA' --"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        pesquisa.pesquisa(c.texto);
        EXPECT_EQ(codigos(pesquisa.Q), c.codigos);
        // The text has to travel as a parameter, so it must not turn up in the statement, whatever
        // it holds.
        EXPECT_FALSE(pesquisa.Q.sql().contains(c.texto));
    }

    // Refined: the active principle (with a quote) and the products in stock.
    pesquisa.pesquisa(QStringLiteral("AGUA"));
    // click() is used because it runs the handlers of a user's click, which setChecked() would not
    // all do. The name searched before, AGUA, stays in force: the box narrows two products to one
    // and the second click brings both back.
    pesquisa.CheckBox2->click();
    EXPECT_EQ(codigos(pesquisa.Q), QStringList{QStringLiteral("COL01")}); // AGUA DESTILADA has none
    pesquisa.CheckBox2->click();
    EXPECT_EQ(codigos(pesquisa.Q), (QStringList{QStringLiteral("AGUA01"), QStringLiteral("COL01")}));
    pesquisa.CheckBox1->click();
    EXPECT_TRUE(pesquisa.EdtPrincipioAtivo->isEnabled());
    // Typed in lower case and with a quote, the principle still finds COL01, so the match ignores
    // case and takes the quote as data.
    pesquisa.EdtPrincipioAtivo->setText(QStringLiteral("d'sodio"));
    QTest::keyClick(pesquisa.EdtPrincipioAtivo, Qt::Key_Return);
    EXPECT_EQ(codigos(pesquisa.Q), QStringList{QStringLiteral("COL01")});
    // Compared without regard to case, since the text may be put in capitals before it is used.
    EXPECT_FALSE(pesquisa.Q.sql().contains(QStringLiteral("SODIO"), Qt::CaseInsensitive));
    // Joined into the statement, this text could make the condition true for other rows; as a
    // parameter it matches no active principle and the result is empty.
    pesquisa.EdtPrincipioAtivo->setText(QStringLiteral("' OR ''='"));
    QTest::keyClick(pesquisa.EdtPrincipioAtivo, Qt::Key_Return);
    EXPECT_TRUE(pesquisa.Q.vazia());
}

TEST_F(VendaComCatalogo, ProductSearchRefinedKeepsTheCompanysWayOfMatchingNames)
{
    struct Caso
    {
        const char *modo; // PADRAO.ENTERPARAPESQUISAR
        QStringList codigos;
    };
    // "AGUA": AGUA DESTILADA starts with it, COLIRIO D'AGUA only contains it.
    const Caso casos[] = {
        {"Y", {QStringLiteral("AGUA01"), QStringLiteral("COL01")}},
        {"N", {QStringLiteral("AGUA01")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modo);
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = ?"), {QString::fromLatin1(c.modo)});
        dm.TBPadrao.atualiza();
        // A new form for each mode, built after the refresh, so nothing of the previous mode's
        // search is carried over.
        TPesqProdutos pesquisa(dm);
        pesquisa.pesquisa(QStringLiteral("AGUA"));
        EXPECT_EQ(codigos(pesquisa.Q), c.codigos);
        // The filter rebuilt with nothing to refine finds the same names.
        pesquisa.CheckBox2->click();
        // The second click leaves the box as it was at the start, but the filter has been rebuilt
        // on the way.
        pesquisa.CheckBox2->click();
        EXPECT_EQ(codigos(pesquisa.Q), c.codigos);
    }
}

// The code and the auxiliary code in any letter case, or the name (its
// beginning, or any part by the company's mode), in the search as opened and
// as refined; a name longer than the codes (20 characters) is a search like
// any other.
TEST_F(VendaComCatalogo, ProductSearchFindsCodesInAnyCaseOrTheNameAndTakesANameLongerThanACode)
{
    // The codes searched for are compared whole while names may match in part. "500" is the tail
    // of SORO500, yet under N it finds nothing; under Y it finds that product through the 500ML in
    // its name.
    const QString nomeLongo = QStringLiteral("SORO FISIOLOGICO 0,9% 500ML"); // 27
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGOAUXILIAR, PRODUTO, PRECOVENDA, ESTOQUEATUAL) "
                              "VALUES ('SORO500', 'SF09', ?, 5, 1)"),
               {nomeLongo});
    struct Caso
    {
        const char *modo; // PADRAO.ENTERPARAPESQUISAR
        QString texto;
        QStringList codigos; // by name
    };
    const QString dipirona = QStringLiteral("7891000100103");
    // The blank after the dipirona code must be ignored. "DIP" is no code of any product here and
    // is found as the beginning of a name. The long name followed by FRASCO goes past the stored
    // name, so it finds nothing, and it must do so without an error.
    const Caso casos[] = {
        {"N", dipirona, {dipirona}},
        {"N", dipirona + u' ', {dipirona}},
        {"N", QStringLiteral("dip500"), {dipirona}},
        {"N", QStringLiteral("soro500"), {QStringLiteral("SORO500")}},
        {"N", QStringLiteral("Sf09"), {QStringLiteral("SORO500")}},
        {"N", QStringLiteral("DIP"), {dipirona}},
        {"N", QStringLiteral("500"), {}},
        {"Y", QStringLiteral("500"), {QStringLiteral("SORO500")}},
        {"N", nomeLongo, {QStringLiteral("SORO500")}},
        {"N", QStringLiteral("soro fisiologico 0,9% 500ml"), {QStringLiteral("SORO500")}},
        {"N", nomeLongo + QStringLiteral(" FRASCO"), {}},
        {"Y", QStringLiteral("FISIOLOGICO 0,9% 500ML"), {QStringLiteral("SORO500")}},
    };
    for (const Caso &c : casos) {
        // The mode is part of the trace because the same text, "500", is tried under both modes
        // with different results.
        SCOPED_TRACE(std::string(c.modo) + " " + c.texto.toStdString());
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = ?"), {QString::fromLatin1(c.modo)});
        dm.TBPadrao.atualiza();
        TPesqProdutos pesquisa(dm);
        pesquisa.pesquisa(c.texto);
        EXPECT_EQ(codigos(pesquisa.Q), c.codigos);
        // Refining with no box ticked must give the same products as the plain search; the two
        // ways of building the filter are held together here.
        pesquisa.RefinaPesquisa();
        EXPECT_EQ(codigos(pesquisa.Q), c.codigos);
        // A text longer than the code columns must not surface as a database error in a message
        // box.
        EXPECT_TRUE(mensagens.asked.empty());
    }
}

TEST_F(VendaComCatalogo, ProductSearchShowsItsColumnsAndFollowsTheOrdering)
{
    TPesqProdutos pesquisa(dm);
    // Read through the grid's model, so the values below are the formatted texts the operator
    // sees, with decimal commas, and not the raw columns.
    QAbstractItemModel &modelo = *pesquisa.IB_Grid1->model();
    QStringList titulos;
    for (int i = 0; i < modelo.columnCount(); ++i)
        titulos << modelo.headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Laboratório"),
                                    QStringLiteral("Subclasse"), QStringLiteral("Pr.Prazo"), QStringLiteral("Pr.Vista")}));

    // This product has no laboratory and no subclass, which brings out the two placeholder texts
    // checked below. Its code sorts before the dipirona code while its name sorts after it, so the
    // two orderings give opposite lists.
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, PRECOPROMVISTA) "
                              "VALUES ('000DIP', 'DIPIRONA GOTAS', 6, 5.5)"));
    pesquisa.pesquisa(QStringLiteral("DIPIRONA"));
    ASSERT_EQ(codigos(pesquisa.Q), (QStringList{QStringLiteral("7891000100103"), QStringLiteral("000DIP")}));
    QStringList primeira;
    for (int i = 0; i < modelo.columnCount(); ++i)
        primeira << modelo.data(modelo.index(0, i)).toString();
    EXPECT_EQ(primeira, (QStringList{QStringLiteral("7891000100103"), QStringLiteral("DIPIRONA 500 MG"),
                                     QStringLiteral("MEDLEY"), QStringLiteral("ANALGESICOS"), QStringLiteral("12,35"),
                                     QStringLiteral("12,35")}));
    // The labels under the grid follow the current row, here the first. Stock is shown with three
    // decimals.
    EXPECT_EQ(pesquisa.LblEstoque->text(), QStringLiteral("40,000"));
    EXPECT_EQ(pesquisa.LblPrincipioAtivo->text(), QStringLiteral("DIPIRONA SODICA"));
    EXPECT_EQ(modelo.data(modelo.index(1, 2)).toString(), QStringLiteral("NÃO DEFINIDO"));
    EXPECT_EQ(modelo.data(modelo.index(1, 3)).toString(), QStringLiteral("NÃO DEFINIDA"));
    // The cash price comes from PRECOPROMVISTA, 5.5, and not from the selling price of 6.
    EXPECT_EQ(modelo.data(modelo.index(1, 5)).toString(), QStringLiteral("5,50"));

    // The order changes without another call to pesquisa: the rows already found must be listed
    // again by code.
    pesquisa.RBCodigo->setChecked(true);
    EXPECT_EQ(codigos(pesquisa.Q), (QStringList{QStringLiteral("000DIP"), QStringLiteral("7891000100103")}));
    // By code, the search moves to the first code that starts with the text.
    pesquisa.pesquisa(QStringLiteral("7891000100103"));
    EXPECT_EQ(pesquisa.Q.linhaAtual()->string(QStringLiteral("CODIGO")), QStringLiteral("7891000100103"));
}

TEST_F(VendaComCatalogo, ProductSearchEscClearsTheSearchBeforeItCloses)
{
    // A counter and not a flag, so the final check also shows that the form was opened and closed
    // exactly once.
    int fechou = 0;
    outroFormulario = [&](QDialog &form) {
        auto &pesquisa = static_cast<TPesqProdutos &>(form);
        QTest::keyClicks(pesquisa.IB_IncSearch1, QStringLiteral("VITAMINA"));
        // Down takes the focus from the search field to the grid, so that the first Escape is
        // pressed in the grid.
        QTest::keyClick(pesquisa.IB_IncSearch1, Qt::Key_Down);
        ASSERT_EQ(pesquisa.focusWidget(), pesquisa.IB_Grid1);
        // The first Escape empties the text and returns to the field with the form still open;
        // only the second, pressed on an empty field, closes it.
        QTest::keyClick(pesquisa.IB_Grid1, Qt::Key_Escape);
        EXPECT_TRUE(pesquisa.isVisible());
        EXPECT_TRUE(pesquisa.IB_IncSearch1->text().isEmpty());
        EXPECT_EQ(pesquisa.focusWidget(), pesquisa.IB_IncSearch1);
        QTest::keyClick(pesquisa.IB_IncSearch1, Qt::Key_Escape);
        fechou += pesquisa.isVisible() ? 0 : 1;
    };
    abreTela();
    iniciaVenda();
    // Text already in the entry field must survive a search that ends without a choice.
    QTest::keyClicks(pdv->Edit1, QStringLiteral("2*"));
    tecla(Qt::Key_F7);
    EXPECT_EQ(fechou, 1);
    EXPECT_EQ(pdv->Edit1->text(), QStringLiteral("2*")); // nothing chosen
    EXPECT_EQ(pdv->focusWidget(), pdv->Edit1);
    EXPECT_TRUE(itens().isEmpty());
}

TEST_F(VendaComCatalogo, ManualEntryRefusesNothingOrLessAndWritesOneRow)
{
    DolveroConfig(pasta.path()).writeBool(QStringLiteral("LancManual"), true);
    struct Caso
    {
        const char *nome;
        QString quantidade;
        QString valor;
        QStringList mensagens;
        QStringList paineis;
    };
    // The two kinds of refusal show in different places. A number that cannot be read, such as
    // "1.5" with a point where a comma is expected, gives a message box; a readable number of zero
    // or less gives a text on the panel.
    const Caso casos[] = {
        {"quantidade zero", QStringLiteral("0"), QStringLiteral("5"), {},
         {QStringLiteral("Quantidade não pode ser menor ou igual a zero!!!")}},
        {"quantidade negativa", QStringLiteral("-1"), QStringLiteral("5"), {},
         {QStringLiteral("Quantidade não pode ser menor ou igual a zero!!!")}},
        {"quantidade com ponto", QStringLiteral("1.5"), QStringLiteral("5"), {QStringLiteral("Quantidade Inválida!!!")},
         {}},
        {"valor zero", QStringLiteral("1"), QStringLiteral("0"), {},
         {QStringLiteral("Valor unitário não pode ser menor ou igual a zero!!!")}},
        {"valor negativo", QStringLiteral("1"), QStringLiteral("-5"), {},
         {QStringLiteral("Valor unitário não pode ser menor ou igual a zero!!!")}},
    };
    abreTela();
    iniciaVenda();
    // One ordinary item is registered first, so a refusal can be seen to leave both the list and
    // the total of 10,00 as they were.
    digita(QStringLiteral("789100"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.asked.clear();
        paineis.clear();
        bool aberto = false;
        // Set again on each turn because the lambda holds the current case by reference.
        outroFormulario = [&](QDialog &form) {
            auto &lanc = static_cast<TLancManual &>(form);
            lanc.Edit1->setText(QStringLiteral("DESCONTO DO DIA"));
            lanc.Edit2->setText(c.quantidade);
            lanc.CurrencyEdit1->setText(c.valor);
            QTest::mouseClick(lanc.BitBtn1, Qt::LeftButton);
            // Read before the Escape below, which closes the form: a refused entry must leave it
            // open for the operator to correct.
            aberto = lanc.isVisible();
            QTest::keyClick(lanc.Edit1, Qt::Key_Escape); // leaves without writing
        };
        tecla(Qt::Key_F2);
        EXPECT_TRUE(aberto);
        EXPECT_EQ(textos(), c.mensagens);
        EXPECT_EQ(paineis, c.paineis);
        EXPECT_EQ(itens(), QStringList{QStringLiteral("789100 1,000 10,00")});
        EXPECT_EQ(pdv->TotalVenda, reais(u"10"));
    }

    mensagens.asked.clear();
    paineis.clear();
    // Fixes the day, so that DATA and DATAMOVIMENTO of the row can be compared with an exact date.
    const Clock::Fixed hoje(QDate(2024, 5, 10));
    outroFormulario = [&](QDialog &form) {
        auto &lanc = static_cast<TLancManual &>(form);
        EXPECT_EQ(lanc.windowTitle(), QStringLiteral("Lançamento Manual"));
        EXPECT_EQ(lanc.Edit2->text(), QStringLiteral("1,000"));
        QTest::keyClicks(lanc.Edit1, QStringLiteral("CONSERTO DE BOLSA TERMICA"));
        QTest::keyClick(lanc.Edit1, Qt::Key_Return); // to the quantity
        ASSERT_EQ(lanc.focusWidget(), lanc.Edit2);
        // Selected first so that the typed quantity replaces the 1,000 the form proposes instead
        // of being added to it.
        lanc.Edit2->selectAll();
        QTest::keyClicks(lanc.Edit2, QStringLiteral("2,5"));
        QTest::keyClick(lanc.Edit2, Qt::Key_Return); // to the value
        ASSERT_EQ(lanc.focusWidget(), lanc.CurrencyEdit1);
        lanc.CurrencyEdit1->selectAll();
        QTest::keyClicks(lanc.CurrencyEdit1, QStringLiteral("3,33"));
        QTest::mouseClick(lanc.BitBtn1, Qt::LeftButton);
    };
    tecla(Qt::Key_F2);
    EXPECT_TRUE(mensagens.asked.empty()) << textos().join(u'|').toStdString();
    EXPECT_TRUE(paineis.isEmpty());
    // 2,5 x 3,33 = 8,325: 8,33 to the cent.
    EXPECT_EQ(itens(), (QStringList{QStringLiteral("789100 1,000 10,00"), QStringLiteral("LANCMANUAL 2,500 8,33")}));
    EXPECT_EQ(pdv->TotalVenda, reais(u"18,33"));
    EXPECT_EQ(pdv->TotalVenda, somaDoCaixa());
    EXPECT_EQ(pdv->Label11->text(), QStringLiteral("R$ 18,33"));
    EXPECT_EQ(pdv->ContadorItem, 2); // not counted
    EXPECT_EQ(dm.TBAuxVendas.posicao(), 1);
    const fb::Row linha = db.query(QStringLiteral("SELECT * FROM AUXVENDAS WHERE CODIGOPRODUTO = 'LANCMANUAL'")).front();
    EXPECT_EQ(linha.string(QStringLiteral("PRODUTO")), QStringLiteral("CONSERTO DE BOLSA TERMICA"));
    EXPECT_EQ(linha.integer(QStringLiteral("CAIXA")), Caixa);
    // The row takes the counter's present value, which is 2 after the one product registered
    // before it.
    EXPECT_EQ(linha.integer(QStringLiteral("ITEM")), 2);
    EXPECT_EQ(linha.money(QStringLiteral("VALORUNITARIO")), reais(u"3,33"));
    // The four total columns hold the product already rounded to the cent, while VALORUNITARIO
    // keeps the 3,33 that was typed.
    for (const char *coluna : {"SUBTOTAL", "VALORTOTAL", "VALORTOTALUNITARIO", "VALORITEMAPOSRATEIO"})
        EXPECT_EQ(linha.money(QLatin1String(coluna)), reais(u"8,33")) << coluna;
    for (const char *coluna : {"DESCONTO", "ALIQUOTA", "PORCENTAGEMVENDA", "DESCONTOUNITARIO", "ACRESCIMOUNITARIO",
                               "VALORTOTALPACIENTE", "QUANTIDADEDIARIA", "QUANTIDADEEMBALAGEM"})
        EXPECT_EQ(linha.money(QLatin1String(coluna)), Money()) << coluna;
    EXPECT_EQ(linha.string(QStringLiteral("UNIDADE")), QStringLiteral("UN"));
    EXPECT_EQ(linha.string(QStringLiteral("TRIBUTACAO")), QStringLiteral("Não Tributada"));
    EXPECT_EQ(linha.string(QStringLiteral("FRACIONADO")), QStringLiteral("N"));
    EXPECT_EQ(linha.string(QStringLiteral("FABRICACAOPROPRIA")), QStringLiteral("N"));
    EXPECT_EQ(linha.string(QStringLiteral("NUMEROSERIE")), QString());
    EXPECT_EQ(linha.integer(QStringLiteral("NUMEROCOO")), 0);
    EXPECT_EQ(linha.date(QStringLiteral("DATA")), QDate(2024, 5, 10));
    EXPECT_EQ(linha.date(QStringLiteral("DATAMOVIMENTO")), QDate(2024, 5, 10));
}

TEST_F(VendaComCatalogo, SalespersonIsChosenOnlyByAKnownCode)
{
    db.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME) VALUES (502, 'CARLA VENDAS')"));
    dm.TBFuncionarios.atualiza();
    // Puts the employees' query on the session user, 501. The form moves it while looking up
    // codes, and the last check wants it back here.
    dm.TBFuncionarios.localiza(QStringLiteral("CODIGO"), std::int64_t(501));
    abreTela();
    // Set to 0 so that the 502 expected at the end can only come from this selection.
    pdv->CodigoAtendente = 0;
    // Starts without a value, so the test also fails if the form's lambda never gets to its end.
    std::optional<int> escolhido;
    outroFormulario = [&](QDialog &form) {
        auto &sel = static_cast<TSelVendedor &>(form);
        EXPECT_EQ(sel.windowTitle(), QStringLiteral("Seleção de Vendedor"));
        // Not closed while no salesperson is shown.
        QTest::keyClick(sel.Edit1, Qt::Key_Escape);
        // Closing the window must be refused just as Escape is, or the sale could go on with no
        // salesperson.
        sel.close();
        EXPECT_TRUE(sel.isVisible());

        struct Caso
        {
            QString codigo;
            QString mensagem;
        };
        // Letters and an empty field are refused as invalid before there is a code to look up; 999
        // is well formed but belongs to no employee. After each refusal the name stays hidden and
        // the focus goes back to the field.
        for (const Caso &c : {Caso{QStringLiteral("12A"), QStringLiteral("Código Inválido!!!")},
                              Caso{QString(), QStringLiteral("Código Inválido!!!")},
                              Caso{QStringLiteral("999"), QStringLiteral("Código Inexistente no sistema!!!")}}) {
            mensagens.asked.clear();
            sel.Edit1->setText(c.codigo);
            QTest::keyClick(sel.Edit1, Qt::Key_Return); // leaves the field
            EXPECT_EQ(textos(), QStringList{c.mensagem}) << c.codigo.toStdString();
            EXPECT_TRUE(sel.Label2->isHidden());
            EXPECT_EQ(sel.focusWidget(), sel.Edit1);
        }
        mensagens.asked.clear();
        QTest::mouseClick(sel.BitBtn1, Qt::LeftButton);
        // Only the last message is compared: the click also takes the focus from the field, which
        // still holds 999 and may complain first.
        EXPECT_EQ(textos().last(), QStringLiteral("Não existe nenhum vendedor selecionado!!!"));
        EXPECT_TRUE(sel.isVisible());

        mensagens.asked.clear();
        sel.Edit1->setText(QStringLiteral("502"));
        QTest::keyClick(sel.Edit1, Qt::Key_Return);
        EXPECT_TRUE(mensagens.asked.empty());
        EXPECT_FALSE(sel.Label2->isHidden());
        EXPECT_EQ(sel.Label2->text(), QStringLiteral("CARLA VENDAS"));
        QTest::keyClick(sel.BitBtn1, Qt::Key_Return);
        escolhido = sel.CodigoAtendente;
    };
    TSelVendedor selecao(dm, pdv.get());
    // As the program's factory hands the choice to the sale screen.
    QObject::connect(&selecao, &TSelVendedor::vendedorEscolhido, pdv.get(),
                     [&](int codigo) { pdv->CodigoAtendente = codigo; });
    // The lambda above runs inside this call. Ok comes back only because it ended by confirming a
    // known code.
    EXPECT_EQ(DialogHost::exec(selecao), ModalResult::Ok);
    EXPECT_EQ(escolhido, 502);
    EXPECT_EQ(pdv->CodigoAtendente, 502);
    // The employees' query is back on the session user.
    EXPECT_EQ(dm.TBFuncionarios.linhaAtual()->integer(QStringLiteral("CODIGO")), 501);
}

} // namespace
