// The examples at the head of common/relatorio/Relatorio.h, Listagem.h and
// FormularioRelatorio.h, compiled as they are written there
// (ExtraiExemplo.cmake copies them), printed over the products of a shop.

#include "common/configuracao/DolveroConfig.h"
#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/dados/DefinicaoConsulta.h"
#include "common/dados/ModuloDados.h"
#include "common/relatorio/FormularioRelatorio.h"
#include "common/relatorio/Listagem.h"
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/SaidaRelatorio.h"
#include "common/relatorio/VisualizacaoMatricial.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "common/processo/Clock.h"
#include "tests/common/dados/ModuloDeTeste.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <tuple>

#include <gtest/gtest.h>

namespace dolvero {
namespace {

#include "ExemploRelatorio.inc"
#include "ExemploListagem.inc"
#include "ExemploFormularioRelatorio.inc"

// A line of texts, each from its character.
QString emColunas(const std::vector<std::pair<int, const char *>> &textos)
{
    // Counting is in characters, not bytes: the pieces are decoded from UTF-8 first, so "CÓDIGO"
    // takes 6 places although it is 7 bytes long.
    QString linha;
    // Pads what is there so far with blanks up to the column, then appends. {0, "CÓDIGO"}, {16,
    // "PRODUTO"} gives 6 characters, 10 blanks and PRODUTO at 16. The pairs must come in rising
    // columns: leftJustified does not cut, so a text already past the column just gets the next
    // one glued to its end. No blanks follow the last text.
    for (const auto &[coluna, texto] : textos)
        linha = linha.leftJustified(coluna) + QString::fromUtf8(texto);
    return linha;
}

// A shop database with the product query the examples print from. Nothing is inserted or opened
// here: a test adds its products first and then calls produtos.abre(), so that the query finds
// them. The clock stands still because the date and time are part of the expected headers.
class ExemploRelatorio : public ::testing::Test
{
protected:
    // The price in ten-thousandths, the stock in thousandths.
    void produto(int codigo, const QString &nome, int secao, std::int64_t preco, std::int64_t estoque)
    {
        // The amounts are unscaled integers paired with their number of decimals: 123450 with 4 is
        // 12,3450 and 2500 with 3 is 2,500. The code goes in as text, the section as a number that
        // must match a SECAO row, since the query joins the two tables and drops products without
        // one.
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, SECAO, PRECOVENDA, ESTOQUEATUAL) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {QString::number(codigo), nome, std::int64_t(secao), fb::Numeric{preco, 4},
                    fb::Numeric{estoque, 3}});
    }

    // 60 medicines (1,000 in stock each) and 2 perfumes (2,500 each).
    void produtosDeDuasClasses()
    {
        db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'MEDICAMENTOS')"));
        db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (2, 'PERFUMARIA')"));
        // The number is padded to two digits so that the order by name is also the order by
        // number: REMEDIO 01 comes first and REMEDIO 60 is the last row of its class, which the
        // tests on the continued group and on the last row's values rely on. Sixty rows are enough
        // to push the class onto a second page.
        for (int i = 1; i <= 60; ++i)
            produto(7891000 + i, QStringLiteral("REMEDIO %1").arg(i, 2, 10, QLatin1Char('0')), 1, 123450, 1000);
        // With SABONETE this makes a stock of 5,000 for the class and, with the 60,000 of the
        // medicines, 65,000 in all.
        produto(7892001, QStringLiteral("COLONIA"), 2, 300000, 2500);
        produto(7892002, QStringLiteral("SABONETE"), 2, 22000, 2500);
    }

    // The whole file's text, page by page.
    QStringList pdf(const Relatorio &relatorio)
    {
        // Each call writes over the same file, so the text is read back at once and returned, one
        // string for each page.
        const QString arquivo = pasta.filePath(QStringLiteral("produtos.pdf"));
        relatorio.salvaPdf(arquivo);
        return test::textoDasPaginas(arquivo, true);
    }

    // The order of these members matters: the connection is opened with the parameters of db, the
    // transaction is built on the connection and the query on both. They are destroyed in reverse,
    // the query first and the database last.
    test::ShopDatabase db;
    fb::Attachment conexao = fb::Attachment::connect(db.userParams());
    Transacao leitura{conexao, QStringLiteral("Leitura"), fb::TransactionOptions::reading(), false};
    // The sort by class and then by product keeps the rows of a class together, as the grouping
    // needs, and settles which row is the last of each class.
    Consulta produtos{conexao,
                      leitura,
                      QStringLiteral("QProdutos"),
                      QStringLiteral("SELECT P.CODIGO, P.PRODUTO, S.SECAO AS CLASSE, P.PRECOVENDA, P.ESTOQUEATUAL "
                                     "FROM PRODUTOS P JOIN SECAO S ON S.CODIGO = P.SECAO"),
                      {},
                      QStringLiteral("ORDER BY S.SECAO, P.PRODUTO")};
    Clock::Fixed relogio{QDateTime(QDate(2024, 5, 10), QTime(19, 0))};
    QTemporaryDir pasta;
};

// The 62 products take two pages. The medicines cross the break, so page two has to repeat the
// header, the column titles and the group's caption before it goes on with the rows.
TEST_F(ExemploRelatorio, AGroupedListingWithItsTotalsRunsOverPagesRepeatingTheGroupItContinues)
{
    produtosDeDuasClasses();
    produtos.abre();

    const Relatorio relatorio = relatorioProdutosPorClasse(produtos);
    // The report keeps the rows it was given.
    produtos.fecha();
    const QStringList paginas = pdf(relatorio);
    // An assertion that stops the test, because both pages are indexed below.
    ASSERT_EQ(paginas.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(paginas[p].contains(QStringLiteral("PRODUTOS POR CLASSE"))) << p;
        EXPECT_TRUE(paginas[p].contains(
            QRegularExpression(QStringLiteral("Data: +10/05/2024 +Hora: +19:00:00 +Página: +%1 de 2").arg(p + 1))))
            << paginas[p].toStdString();
        EXPECT_TRUE(paginas[p].contains(QRegularExpression(QStringLiteral("Código +Produto +Pr. Venda +Estoque")))) << p;
    }
    // The price 12,3450 prints with two decimals as 12,35. The " +" in the patterns accepts
    // whatever run of blanks the column layout leaves between the texts.
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(QStringLiteral("7891001 +REMEDIO 01 +12,35 +1,000"))));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("(cont.)")));
    const QString segunda = paginas[1];
    const qsizetype continua = segunda.indexOf(QStringLiteral("MEDICAMENTOS (cont.)"));
    // indexOf gives -1 for a missing text, and -1 would pass the "comes before" check that
    // follows, so a missing caption has to stop the test here.
    ASSERT_GE(continua, 0) << segunda.toStdString();
    EXPECT_LT(continua, segunda.indexOf(QStringLiteral("REMEDIO 60")));
    // All the totals fall on page two: 60 x 1,000 for the medicines, 2 x 2,500 for the perfumes,
    // and 65,000 over 62 products in all.
    for (const char *esperado : {"Estoque da classe: +60,000", "Produtos na classe: 60", "PERFUMARIA",
                                 "COLONIA +30,00 +2,500", "Estoque da classe: +5,000", "Produtos na classe: 2",
                                 "Estoque total: +65,000", "Total de produtos: 62"})
        EXPECT_TRUE(segunda.contains(QRegularExpression(QString::fromUtf8(esperado)))) << esperado;
}

TEST_F(ExemploRelatorio, WithoutProductsItSaysSoOverZeroTotals)
{
    // Opened with no product inserted, the query has no rows. The report still yields one page,
    // with its message and its totals at zero, rather than an empty document.
    produtos.abre();
    const QStringList paginas = pdf(relatorioProdutosPorClasse(produtos));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Nenhum produto cadastrado."))) << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains(QRegularExpression(QStringLiteral("Estoque total: +0,000"))));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Total de produtos: 0")));
}

TEST_F(ExemploRelatorio, TheListingDeclaredOncePrintsTheSameOnBothLayouts)
{
    produtosDeDuasClasses();
    produtos.abre();
    // Both layouts below are made from this one object, so a difference between them cannot come
    // from the declaration or from the rows.
    const Listagem listagem = produtosPorClasse(produtos);

    // The laser report: as the one written band by band above, but for the
    // caption of its groups.
    const QStringList paginas = pdf(listagem.relatorio());
    ASSERT_EQ(paginas.size(), 2);
    // The line break right after the name tells the first caption of the group from the continued
    // one, which has "(cont.)" there.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Classe: MEDICAMENTOS\n")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Classe: MEDICAMENTOS (cont.)")));
    for (const char *esperado : {"Estoque da classe: +60,000", "Produtos na classe: 60", "Estoque total: +65,000",
                                 "Total de produtos: 62"})
        EXPECT_TRUE(paginas[1].contains(QRegularExpression(QString::fromUtf8(esperado)))) << esperado;

    // The dot-matrix pages: two pages of 60 lines, the second opening with
    // a form feed, the same rows and totals in their columns (characters
    // 0, 16, 65 and 78 of 96).
    const QStringList linhas = listagem.textoMatricial();
    ASSERT_EQ(linhas.size(), 2 * Listagem::LinhasMatriciais);
    // The form feed shares a line with the first text of page two instead of taking a line of its
    // own, so each page still counts 60 lines.
    EXPECT_TRUE(linhas[60].startsWith(QLatin1Char('\f')));
    EXPECT_EQ(linhas[1], emColunas({{0, "DATA: 10/05/2024   HORA: 19:00:00"}, {82, "PÁGINA: 1 DE 2"}}));
    // Titles of numeric columns are aligned to the right like their values: "PR. VENDA" starts at
    // 68 and "12,35" at 72, and both end just before 77. "ESTOQUE" at 88 and "1,000" at 90 both
    // end just before 95.
    EXPECT_EQ(linhas[3], emColunas({{0, "CÓDIGO"}, {16, "PRODUTO"}, {68, "PR. VENDA"}, {88, "ESTOQUE"}}));
    EXPECT_EQ(linhas[6], emColunas({{0, "7891001"}, {16, "REMEDIO 01"}, {72, "12,35"}, {90, "1,000"}}));
    const QStringList segunda = linhas.mid(60);
    EXPECT_EQ(segunda[5], QStringLiteral("CLASSE: MEDICAMENTOS (CONT.)"));
    // Here contains() looks for an equal element of the list, so each expected text must be a
    // whole line, without trailing blanks. The captions of the sums end just before 77, where the
    // price column ends: 59 + 18 and 63 + 14 characters.
    for (const QString &esperada : {emColunas({{59, "ESTOQUE DA CLASSE:"}, {89, "60,000"}}),
                                    emColunas({{0, "PRODUTOS NA CLASSE: 60"}}),
                                    emColunas({{63, "ESTOQUE TOTAL:"}, {89, "65,000"}}),
                                    emColunas({{0, "TOTAL DE PRODUTOS: 62"}})})
        EXPECT_TRUE(segunda.contains(esperada)) << esperada.toStdString();
}

// A group's values under its totals come from its last row, on both layouts.
TEST_F(ExemploRelatorio, AGroupsValuesPrintUnderItsTotalsFromItsLastRow)
{
    produtosDeDuasClasses();
    produtos.abre();
    Listagem listagem = produtosPorClasse(produtos);
    // Changed before either layout is made, so both print it. The second value carries a format
    // because the price has four decimals: 12,3450 prints as 12,35 and 2,2000 as 2,20.
    listagem.grupos.front().valores = {{QStringLiteral("Último produto:"), QStringLiteral("PRODUTO")},
                                       {QStringLiteral("Último preço:"), QStringLiteral("PRECOVENDA"),
                                        QStringLiteral("0.00")}};

    // The pages are joined because the two groups need not end on the same page, and the patterns
    // do not depend on where they do.
    const QString laser = pdf(listagem.relatorio()).join(u'\n');
    for (const char *esperado : {"Último produto:\\s*REMEDIO 60", "Último preço:\\s*12,35",
                                 "Último produto:\\s*SABONETE", "Último preço:\\s*2,20"})
        EXPECT_TRUE(laser.contains(QRegularExpression(QString::fromUtf8(esperado)))) << esperado;

    const QStringList linhas = listagem.textoMatricial();
    // Builds the whole expected line: the value aligned to the right in 15 characters after its
    // caption, and the two together against the right edge of the 96. "ÚLTIMO PRODUTO:" and
    // "REMEDIO 60" make 30 characters, 5 of them blanks before the value, after 66 blanks of
    // margin.
    const auto aoFim = [](const char *legenda, const char *valor) {
        return (QString::fromUtf8(legenda) + QString::fromUtf8(valor).rightJustified(15)).rightJustified(96);
    };
    // Exactly one line for each: a value repeated on a continued page, or taken from a row other
    // than the last, would change the count.
    for (const auto &[legenda, valor] : {std::pair{"ÚLTIMO PRODUTO:", "REMEDIO 60"}, std::pair{"ÚLTIMO PREÇO:", "12,35"},
                                         std::pair{"ÚLTIMO PRODUTO:", "SABONETE"}, std::pair{"ÚLTIMO PREÇO:", "2,20"}})
        EXPECT_EQ(linhas.count(aoFim(legenda, valor)), 1) << legenda << valor;
    // Under the totals of the group: the rule and the sum come first.
    const qsizetype produto = linhas.indexOf(aoFim("ÚLTIMO PRODUTO:", "SABONETE"));
    // At least 1, not 0, because the line before it is read next.
    ASSERT_GE(produto, 1);
    EXPECT_TRUE(linhas[produto - 1].startsWith(QStringLiteral("PRODUTOS NA CLASSE: 2")));
}

// Runs a whole report form against a database and a scratch folder. The members depend on each
// other in order: the folder comes first, since both the port's path and the data module are made
// from it.
class ExemploFormularioRelatorio : public ::testing::Test
{
protected:
    // The form reads its products through dm and its port from the settings in the folder, so both
    // are set before a test creates it. Of the three products only DIPIRONA has no stock, which is
    // what the form's option turns on: two products without it, three with it.
    void SetUp() override
    {
        db.connect(dm);
        DolveroConfig(pasta.path()).setPortaMatricial(porta);
        // The price in ten-thousandths, the stock in thousandths.
        for (const auto &[codigo, nome, preco, estoque] :
             {std::tuple{"7891001", "ALCOOL 70", 89000, 3000}, std::tuple{"7891002", "DIPIRONA 500MG", 45000, 0},
              std::tuple{"7891003", "BENZOATO DE BENZILA", 123400, 12500}})
            db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEATUAL) "
                                      "VALUES (?, ?, ?, ?)"),
                       {QString::fromLatin1(codigo), QString::fromLatin1(nome), fb::Numeric{preco, 4},
                        fb::Numeric{estoque, 3}});
    }

    test::ShopDatabase db;
    test::ScratchDir pasta;
    // The "port" is a plain file in the scratch folder, so the test can tell whether anything was
    // printed and read the bytes back.
    QString porta = pasta.path(QStringLiteral("LPT1.prn"));
    test::ModuloDeTeste dm{pasta.path()};
    Clock::Fixed relogio{QDateTime(QDate(2026, 3, 20), QTime(14, 30))};
    test::MessageRecorder mensagens;
};

// "Laser ou Tinta": the products in stock in the report preview; with the
// option and "Matricial", every product in the preview of the dot-matrix
// pages, and from there on the port. Closing the form closes its dataset.
TEST_F(ExemploFormularioRelatorio, TheListingItsOptionsAskForPrintsOnEitherLayout)
{
    auto *form = new TListaProdutos(dm);
    // Found by its object name among the form's children. The form owns it, so the pointer is good
    // only until the form is deleted.
    auto *produtos = form->findChild<Consulta *>(QStringLiteral("QListaProdutos"));
    ASSERT_NE(produtos, nullptr);

    Paginas paginas;
    QStringList folha;
    // Answers the dialogs that the clicks below open. The type of the dialog tells which layout
    // was asked for, and what it shows is copied out, since the checks run after it has closed. An
    // ASSERT in here leaves only this function, not the test.
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
        if (auto *previa = qobject_cast<VisualizacaoMatricial *>(&dialogo)) {
            ASSERT_EQ(previa->folhas().size(), 1u);
            folha = previa->folhas()[0];
            // Printing does not stand in for closing: the preview is closed by its own button
            // afterwards.
            previa->BtnImprimir->click();
            previa->BtnFechar->click();
        } else {
            auto *visualizacao = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
            ASSERT_NE(visualizacao, nullptr);
            paginas = visualizacao->paginas();
            visualizacao->BtnFechar->click();
        }
    });

    // Chosen explicitly, so the result does not hang on which layout the form presets.
    form->RBLaser->click();
    form->BtnImprimir->click();
    const QString arquivo = pasta.path(QStringLiteral("produtos.pdf"));
    salvaPdf(paginas, arquivo);
    const QString laser = test::textoDasPaginas(arquivo, true).join(u'\n');
    for (const char *esperado : {"LISTA DE PRODUTOS", "7891001 +ALCOOL 70 +8,90 +3,000",
                                 "7891003 +BENZOATO DE BENZILA +12,34 +12,500", "Total de produtos: 2"})
        EXPECT_TRUE(laser.contains(QRegularExpression(QString::fromLatin1(esperado)))) << esperado << "\n"
                                                                                       << laser.toStdString();
    EXPECT_FALSE(laser.contains(QStringLiteral("DIPIRONA")));
    // The laser layout must leave the port alone. This has to be checked before the matrix
    // printing below creates the file.
    EXPECT_FALSE(QFile::exists(porta));

    form->CBSemEstoque->click();
    form->RBMatricial->click();
    form->BtnImprimir->click();
    const QString texto = folha.join(u'\n');
    for (const char *esperado : {"ALCOOL 70", "BENZOATO DE BENZILA", "DIPIRONA 500MG", "TOTAL DE PRODUTOS: 3"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(esperado))) << esperado << "\n" << texto.toStdString();
    const QByteArray impresso = test::readBytes(porta);
    // The printer's control bytes come before any text of the listing.
    EXPECT_TRUE(impresso.startsWith("\x1B@\x1BM\x14")) << impresso.toStdString();
    // A line break on both sides shows that the total stands alone on its line.
    EXPECT_TRUE(impresso.contains("\r\nTOTAL DE PRODUTOS: 3\r\n")) << impresso.toStdString();
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();

    EXPECT_TRUE(produtos->aberta());
    form->BtnFechar->click();
    // Checked between the closing and the delete: closing the form must close the dataset by
    // itself, and after the delete the pointer would be dangling.
    EXPECT_FALSE(produtos->aberta());
    delete form;
}

} // namespace
} // namespace dolvero
