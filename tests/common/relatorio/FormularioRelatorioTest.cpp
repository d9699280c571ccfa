// One listing declared once, printed from its report form both ways: in the
// preview for laser printers, and in the preview of its dot-matrix pages,
// raw on the dot-matrix port.

#include "common/configuracao/DolveroConfig.h"
#include "common/relatorio/FormularioRelatorio.h"
#include "common/relatorio/SaidaRelatorio.h"
#include "common/relatorio/VisualizacaoMatricial.h"
#include "common/relatorio/VisualizacaoRelatorio.h"
#include "common/processo/Clock.h"
#include "tests/common/relatorio/DadosRelatorio.h"
#include "tests/common/relatorio/LeitorPdf.h"
#include "tests/common/relatorio/PreviaMatricial.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dolvero;
using dolvero::test::tabela;

namespace {

// Products of two classes: 52 medicines, then three perfumes, one with a
// name that does not fit its column and one with a price wider than its
// column. Prices have four decimals and print with two.
std::vector<fb::Row> produtos()
{
    // The values follow the order of the column names given to tabela() at the end. Amounts are
    // unscaled: 12345 with 4 decimals is 1,2345 and prints as 1,23, so a sum of exact prices
    // differs from a sum of printed ones.
    std::vector<std::vector<fb::Value>> valores;
    for (int i = 1; i <= 52; ++i)
        valores.push_back({QString::number(7891000 + i), QStringLiteral("REMEDIO %1").arg(i, 2, 10, QLatin1Char('0')),
                           QStringLiteral("MEDICAMENTOS"), fb::Numeric{12345, 4}, fb::Numeric{1000, 3}});
    valores.push_back({QStringLiteral("7892001"), QStringLiteral("COLONIA DE ALFAZEMA COM ESSENCIA NATURAL DE FLORES DO CAMPO"),
                       QStringLiteral("PERFUMARIA"), fb::Numeric{300000, 4}, fb::Numeric{2500, 3}});
    // This is 1234567890123,0000, wide enough to test both the price column and the grand total.
    valores.push_back({QStringLiteral("7892002"), QStringLiteral("PERFUME IMPORTADO"), QStringLiteral("PERFUMARIA"),
                       fb::Numeric{12345678901230000, 4}, fb::Numeric{1000, 3}});
    // The negative stock, -0,500, must be subtracted: the class adds up to 2,500 + 1,000 - 0,500 =
    // 3,000.
    valores.push_back({QStringLiteral("7892003"), QStringLiteral("SABONETE"), QStringLiteral("PERFUMARIA"),
                       fb::Numeric{22000, 4}, fb::Numeric{-500, 3}});
    return tabela({QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("CLASSE"),
                   QStringLiteral("PRECOVENDA"), QStringLiteral("ESTOQUEATUAL")},
                  valores);
}

// The smallest report form: it only declares its listing. The buttons, the choice of layout and
// the previews come from the base class, so the tests exercise those through it.
class TProdutosPorClasse : public FormularioRelatorio
{
public:
    // The folder goes to the base class, which presets the layout from the settings kept there.
    // They must therefore be written before the form is created.
    TProdutosPorClasse(const QString &pasta, std::vector<fb::Row> linhas)
        : FormularioRelatorio(pasta), linhas_(std::move(linhas))
    {
        setWindowTitle(QStringLiteral("Produtos por Classe"));
    }

protected:
    Listagem listagem() override
    {
        // CLASSE is the field of the group and not a column, so it shows only in the group's
        // captions. A class sums the stock alone, while the end of the listing sums prices too.
        // linhas_ is passed without a move, so the form keeps its rows and can print again.
        return {.nome = QStringLiteral("Produtos por Classe"),
                .titulo = QStringLiteral("Produtos por Classe"),
                .subtitulos = {QStringLiteral("Todos os produtos")},
                .colunas = {{u"Código", u"CODIGO", 32},
                            {u"Produto", u"PRODUTO", 96, {}, ColunaRelatorio::Estica},
                            {u"Pr. Venda", u"PRECOVENDA", 26, u"0.00"},
                            {u"Estoque", u"ESTOQUEATUAL", 36, u"0.000"}},
                .grupos = {{.campo = QStringLiteral("CLASSE"),
                            .legenda = QStringLiteral("Classe:"),
                            .totais = {QStringLiteral("Estoque da classe:"), {QStringLiteral("ESTOQUEATUAL")},
                                       QStringLiteral("Produtos na classe:")}}},
                .totais = {QStringLiteral("Totais:"), {QStringLiteral("PRECOVENDA"), QStringLiteral("ESTOQUEATUAL")},
                           QStringLiteral("Total de produtos:")},
                .semLinhas = QStringLiteral("Nenhum produto cadastrado."),
                .linhas = linhas_};
    }

private:
    std::vector<fb::Row> linhas_;
};

// Each test writes the printer settings into a temporary folder and then creates the form on it.
// The fixed clock makes the headers, and so the bytes sent to the port, the same on every run.
class FormularioRelatorioTest : public ::testing::Test
{
protected:
    // Writes the settings a form will find. Without a value for imprime the key is left as it is,
    // not set to false, so a test of the missing key has to start from a folder without the file.
    void impressora(std::optional<bool> imprime, const QString &porta)
    {
        DolveroConfig ini(pasta.path());
        if (imprime)
            ini.setImprimeMatricial(*imprime);
        ini.setPortaMatricial(porta);
    }

    // A file in the temporary folder stands for the printer port: it exists only once something
    // was printed.
    QString porta() const { return pasta.filePath(QStringLiteral("matricial.prn")); }

    QTemporaryDir pasta;
    Clock::Fixed relogio{QDateTime(QDate(2024, 5, 10), QTime(19, 0))};
    test::MessageRecorder mensagens;
};

TEST_F(FormularioRelatorioTest, TheLayoutIsPresetFromImprimeMatricialOfTheComputer)
{
    struct Caso
    {
        const char *nome;
        std::optional<bool> imprimeMatricial;
        bool matricial;
    };
    // A missing key must act like "0": laser is the default.
    const Caso casos[] = {{"no key", std::nullopt, false}, {"0", false, false}, {"1", true, true}};
    for (const Caso &c : casos) {
        // Removes what the case before wrote. Otherwise "no key" would hold only while it is the
        // first of the list.
        QFile::remove(pasta.filePath(QStringLiteral("dolvero.ini")));
        impressora(c.imprimeMatricial, porta());
        TProdutosPorClasse form(pasta.path(), produtos());
        EXPECT_EQ(form.RBMatricial->isChecked(), c.matricial) << c.nome;
        // Both buttons are checked, so a form with neither or both of them chosen fails too.
        EXPECT_EQ(form.RBLaser->isChecked(), !c.matricial) << c.nome;
    }
    TProdutosPorClasse form(pasta.path(), {});
    EXPECT_EQ(form.GBTipoImpressao->title(), QStringLiteral("Tipo de Impressão"));
    EXPECT_EQ(form.RBLaser->text(), QStringLiteral("Laser ou Tinta"));
    EXPECT_EQ(form.RBMatricial->text(), QStringLiteral("Matricial"));
    EXPECT_EQ(form.BtnImprimir->text(), QStringLiteral("&Imprimir"));
    EXPECT_EQ(form.BtnFechar->text(), QStringLiteral("&Fechar"));
}

TEST_F(FormularioRelatorioTest, LaserShowsTheListingInThePreview)
{
    impressora(false, porta());
    TProdutosPorClasse form(pasta.path(), produtos());
    Paginas paginas;
    // Runs while the preview is open: it copies the pages for the checks below and closes the
    // dialog. If another kind of dialog came up, the ASSERT would leave this function and paginas
    // would stay empty.
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
        auto *previa = qobject_cast<VisualizacaoRelatorio *>(&dialogo);
        ASSERT_NE(previa, nullptr);
        EXPECT_EQ(previa->windowTitle(), QStringLiteral("Produtos por Classe"));
        paginas = previa->paginas();
        previa->BtnFechar->click();
    });
    form.BtnImprimir->click();
    EXPECT_TRUE(mensagens.texts().isEmpty());
    // The laser layout must not touch the port, although one is configured.
    EXPECT_FALSE(QFile::exists(porta()));

    const QString arquivo = pasta.filePath(QStringLiteral("produtos.pdf"));
    // The pages taken from the preview are written to a PDF and read back, so the checks see the
    // text that was laid out and not the listing's declaration.
    salvaPdf(paginas, arquivo);
    const QStringList texto = test::textoDasPaginas(arquivo, true);
    ASSERT_EQ(texto.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(texto[p].contains(QStringLiteral("Produtos por Classe"))) << p;
        EXPECT_TRUE(texto[p].contains(QStringLiteral("Todos os produtos"))) << p;
        EXPECT_TRUE(texto[p].contains(
            QRegularExpression(QStringLiteral("Data: +10/05/2024 +Hora: +19:00:00 +Página: +%1 de 2").arg(p + 1))))
            << texto[p].toStdString();
        EXPECT_TRUE(texto[p].contains(QRegularExpression(QStringLiteral("Código +Produto +Pr. Venda +Estoque")))) << p;
    }
    // The text is a regular expression: " +" takes any run of blanks, and the parentheses of
    // "(cont.)" have to be escaped.
    const auto contem = [&](int p, const char *padrao) {
        EXPECT_TRUE(texto[p].contains(QRegularExpression(QString::fromUtf8(padrao)))) << padrao << "\n"
                                                                                      << texto[p].toStdString();
    };
    // The line break after the name rules out the continued caption, which is expected on page two
    // only.
    contem(0, "Classe: MEDICAMENTOS\n");
    contem(0, "7891001 +REMEDIO 01 +1,23 +1,000");
    contem(1, "Classe: MEDICAMENTOS \\(cont.\\)");
    // 52 medicines of 1,000 each. The total goes under the last row of the class, on page two, and
    // covers the rows of both pages.
    contem(1, "Estoque da classe: +52,000");
    contem(1, "Produtos na classe: 52");
    contem(1, "Classe: PERFUMARIA\n");
    // The price wider than its column has to print whole, with no digit lost.
    contem(1, "1234567890123,00");
    contem(1, "Estoque da classe: +3,000");
    // Each price as printed: 52 x 1,23 + 30,00 + 1234567890123,00 + 2,20.
    contem(1, "Totais: +1234567890219,16 +55,000");
    // 52 medicines and 3 perfumes.
    contem(1, "Total de produtos: 55");
}

TEST_F(FormularioRelatorioTest, DotMatrixSendsTheSameListingAsTextPagesToThePort)
{
    impressora(true, porta());
    TProdutosPorClasse form(pasta.path(), produtos());
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), test::imprimeDaPreviaMatricial);
    form.BtnImprimir->click();
    EXPECT_TRUE(mensagens.texts().isEmpty());
    // Compared byte by byte with a stored print, so control codes, line ends and padding count as
    // much as the text. A change to the rows, to the listing or to the fixed clock needs a new
    // stored file.
    EXPECT_EQ(test::readBytes(porta()),
              test::readBytes(test::caminhoFonte(DOLVERO_PRINTING_DADOS "/listagem_matricial.prn")));
}

// "Matricial" shows the listing's dot-matrix pages first, in the form's
// name: nothing reaches the port until the preview's "Imprimir", nor when
// the preview is closed without it.
TEST_F(FormularioRelatorioTest, DotMatrixShowsItsPagesBeforeTheyGoToThePort)
{
    impressora(true, porta());
    TProdutosPorClasse form(pasta.path(), produtos());
    // The order matters: the pass that only closes the preview must come first, while the port's
    // file does not exist yet. The same form is used for both, so it also has to print properly
    // the second time.
    for (bool imprime : {false, true}) {
        // Counted because the checks inside the function would be skipped silently if no preview
        // opened.
        int previas = 0;
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
            auto *previa = qobject_cast<VisualizacaoMatricial *>(&dialogo);
            ASSERT_NE(previa, nullptr);
            ++previas;
            EXPECT_EQ(previa->windowTitle(), QStringLiteral("Produtos por Classe"));
            // Two pages of 60 lines, each on its sheet.
            ASSERT_EQ(previa->folhas().size(), 2u);
            for (const QStringList &folha : previa->folhas())
                EXPECT_EQ(folha.size(), Listagem::LinhasMatriciais);
            // The title is centred, so trimmed() drops the blanks around it. It would drop a form
            // feed at the start of the sheet as well.
            EXPECT_EQ(previa->folhas()[1][0].trimmed(), QStringLiteral("PRODUTOS POR CLASSE"));
            EXPECT_TRUE(previa->Texto->toPlainText().contains(QStringLiteral("CLASSE: MEDICAMENTOS\n")))
                << previa->Texto->toPlainText().toStdString();
            // Holds in both passes: having the preview open sends nothing, even when it is about
            // to be printed.
            EXPECT_FALSE(QFile::exists(porta()));
            if (imprime)
                previa->BtnImprimir->click();
            previa->BtnFechar->click();
        });
        form.BtnImprimir->click();
        EXPECT_EQ(previas, 1);
        // The file appears exactly in the pass that clicked "Imprimir".
        EXPECT_EQ(QFile::exists(porta()), imprime);
    }
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    // The print made from the preview is the same as the stored one, so the first, cancelled pass
    // left nothing behind in it.
    EXPECT_EQ(test::readBytes(porta()),
              test::readBytes(test::caminhoFonte(DOLVERO_PRINTING_DADOS "/listagem_matricial.prn")));
}

TEST_F(FormularioRelatorioTest, WithoutRowsBothLayoutsSayWhatTheListingPrintsInstead)
{
    impressora(true, porta());
    // With no rows the message takes their place and the count prints as 0, both in capitals like
    // the rest of the dot-matrix text.
    TProdutosPorClasse form(pasta.path(), {});
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), test::imprimeDaPreviaMatricial);
    form.BtnImprimir->click();
    const QByteArray bytes = test::readBytes(porta());
    EXPECT_TRUE(bytes.contains("\r\nNENHUM PRODUTO CADASTRADO.\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\r\nTOTAL DE PRODUTOS: 0\r\n"));
    EXPECT_EQ(bytes.count('\f'), 1); // one page, closed by the form feed
}

TEST_F(FormularioRelatorioTest, ADotMatrixPortThatIsBlankOrFailsGetsItsMessage)
{
    // Expected for a port that holds only blanks: it counts as not configured and is not tried as
    // a file name.
    const QString naoConfigurada = QStringLiteral("Impressora Matricial não configurada neste terminal!!!");
    struct Caso
    {
        const char *nome;
        QString porta;
        // Only the start is compared, so that whatever follows the fixed words does not matter.
        QString mensagem; // the start of it
    };
    // The second path fails on opening because its folder "nao" is never created.
    const Caso casos[] = {
        {"blank", QStringLiteral("  "), naoConfigurada},
        {"a folder that does not exist", pasta.filePath(QStringLiteral("nao/existe.prn")),
         QStringLiteral("Falha na Impressão: Não foi possível abrir a porta de impressão")},
    };
    for (const Caso &c : casos) {
        // The recorder belongs to the fixture and keeps its messages from one case to the next, so
        // it is emptied for the count below to be of this case alone.
        mensagens.asked.clear();
        impressora(true, c.porta);
        TProdutosPorClasse form(pasta.path(), produtos());
        DialogHost::ScopedAnswers respostas(mensagens.answerer(), test::imprimeDaPreviaMatricial);
        form.BtnImprimir->click();
        // Exactly one message: a failure must be reported, and not twice. It also guards the
        // access to the first one.
        ASSERT_EQ(mensagens.asked.size(), 1u) << c.nome;
        EXPECT_TRUE(mensagens.asked[0].text.startsWith(c.mensagem)) << mensagens.asked[0].text.toStdString();
    }
}

} // namespace
