/*
 * Drives the price export window by keyboard against a test database and checks the script, its
 * compressed copy, the messages shown and the mail call. The fixture swaps the mail launcher for
 * one that records its calls and can be made to fail. A test fills the database, opens the window
 * through abre, whose callback runs while the modal window is up, and looks at files and records
 * after it has closed. The full catalogue is compared with a reference script, so the two have to
 * change together.
 */
#include "backoffice/precos/RegistraFormulariosPrecos.h"
#include "backoffice/precos/TFrmExportaPreco.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/processo/Clock.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/backoffice/precos/CatalogoPrecos.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test;

namespace {

const QString ScriptEsperado = test::caminhoFonte(DOLVERO_PRECOS_DADOS "/EXPORTAPRODUTOS.SQL");

class ExportaPrecoTest : public ModuloRetaguarda
{
protected:
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        registraFormulariosPrecos();
        // Each call is kept as one list, the program first and its arguments after it. The result
        // is read from emailFunciona at the moment of the call, so a test can change it after
        // SetUp.
        dm.setLancadorEmail([this](const QString &programa, const QStringList &argumentos) {
            chamadas << (QStringList{programa} + argumentos);
            return emailFunciona;
        });
    }

    // Opens the window as the main window's handler does and drives it; a
    // window left open is closed with ESC.
    ModalResult abre(const std::function<void(TFrmExportaPreco &)> &conduz)
    {
        // The handlers have to be in place before ChamaFormulario, which does not return until the
        // modal window closes; the named object keeps them until the end of abre.
        DialogHost::ScopedAnswers atende(mensagens.answerer(), [&](QDialog &form) {
            // A cast to a reference throws if another window turns up, so a wrong form cannot pass
            // unnoticed.
            auto &janela = dynamic_cast<TFrmExportaPreco &>(form);
            conduz(janela);
            // A successful export closes the window itself with Ok. ESC is for the cases that
            // leave it open, since the modal call would otherwise not return.
            if (janela.isVisible())
                pressKey(janela, Qt::Key_Escape);
        });
        return ChamaFormulario(QStringLiteral("TFrmExportaPreco"), ModoFormulario::Modal);
    }

    // Ticks or unticks a choice with SPACE, as the user does.
    static void marca(QAbstractButton *opcao, bool marcada)
    {
        opcao->setFocus(Qt::TabFocusReason);
        // SPACE toggles a check box, but on a radio button that is already chosen it changes
        // nothing, so marca can choose a radio button and not clear one.
        if (opcao->isChecked() != marcada)
            QTest::keyClick(opcao, Qt::Key_Space);
        ASSERT_EQ(opcao->isChecked(), marcada);
    }

    static void gera(TFrmExportaPreco &janela)
    {
        janela.BtnGerar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(janela.BtnGerar, Qt::Key_Space);
    }

    QString arquivo(const QString &nome) const { return QDir(pasta.path()).filePath(nome); }

    // The script inflated back from EXPORTAPRODUTOS.EXP.
    QByteArray inflado()
    {
        const QString copia = arquivo(QStringLiteral("inflado.sql"));
        // The module's own decompression writes the copy beside the exported files, so a
        // comparison with the result covers the full round trip.
        dm.DescompactarArquivo(arquivo(TFrmExportaPreco::ArquivoExp), copia);
        return readBytes(copia);
    }

    QList<QStringList> chamadas;
    bool emailFunciona = true;
};

TEST_F(ExportaPrecoTest, WritesTheWholeCatalogueAsTheScriptCompressesItAndOpensTheMailWithIt)
{
    cadastraCatalogoPrecos(db);
    const ModalResult resultado = abre([&](TFrmExportaPreco &janela) {
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Exportação de Preços de Produtos"));
        EXPECT_TRUE(janela.RBTodos->isChecked());
        EXPECT_FALSE(janela.EditData->isEnabled());
        EXPECT_TRUE(janela.CBEstoques->isChecked());
        EXPECT_TRUE(janela.CBAnexar->isChecked());
        gera(janela);
    });
    EXPECT_EQ(resultado, ModalResult::Ok);
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();

    const QByteArray esperado = readBytes(ScriptEsperado);
    ASSERT_FALSE(esperado.isEmpty());
    const QByteArray escrito = readBytes(arquivo(TFrmExportaPreco::ArquivoSql));
    EXPECT_EQ(escrito, esperado) << escrito.toStdString();
    EXPECT_EQ(inflado(), esperado);

    ASSERT_EQ(chamadas.size(), 1);
    // The attachment is the compressed file, not the script, and the body names the folder by its
    // absolute path.
    EXPECT_EQ(chamadas[0],
              (QStringList{QStringLiteral("xdg-email"), QStringLiteral("--utf8"), QStringLiteral("--subject"),
                           QStringLiteral("Atualização de Produtos"), QStringLiteral("--body"),
                           QStringLiteral("Segue em anexo, o arquivo para atualização de preços!!! Salve o arquivo em "
                                          "anexo na pasta ")
                               + QDir(pasta.path()).absolutePath(),
                           QStringLiteral("--attach"), QFileInfo(arquivo(TFrmExportaPreco::ArquivoExp)).absoluteFilePath()}));
}

TEST_F(ExportaPrecoTest, WithoutTheStocksTheProductsTakeTheShorterListAndAnEmptySectionHasNoCommit)
{
    // Laboratories only.
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (3, 'CIMED')"));
    // The stock levels 4 and 9 are filled in so that their absence from the statement below comes
    // from the unticked box. FABRICACAOPROPRIA is left out here and still comes out as 'N', while
    // the other columns not given come out as NULL.
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, ESTOQUEMINIMO, ESTOQUEIDEAL)"
                              " VALUES ('X1', 'GAZE', 1.25, 4, 9)"));
    abre([&](TFrmExportaPreco &janela) {
        marca(janela.CBEstoques, false);
        marca(janela.CBAnexar, false);
        gera(janela);
        // Classes and subclasses have no rows, yet their gauges have to end at the maximum as
        // well.
        for (QProgressBar *g : {janela.GaugeProdutos, janela.GaugeLaboratorios, janela.GaugeClasse,
                                janela.GaugeSubclasse})
            EXPECT_EQ(g->value(), g->maximum()) << g->objectName().toStdString();
    });
    const QString sql = arquivo(TFrmExportaPreco::ArquivoSql);
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Foi gerado o arquivo ") + sql});
    EXPECT_TRUE(chamadas.isEmpty());
    // Two sections have rows, products and laboratories, hence two COMMIT WORK lines and not four.
    EXPECT_EQ(readBytes(sql),
              QByteArray("UPDATE OR INSERT INTO PRODUTOS(CODIGO, PRODUTO, PRECOCUSTO, LUCRO, PRECOVENDA, "
                         "PRECOCUSTOGLOBAL, DESCONTO, UNIDADE, TRIBUTACAO, ALIQUOTA, BASECALCULO, FORNECEDOR, "
                         "LABORATORIO, SECAO, SUBSECAO, INICIOPROM, FINALPROM, DESCPROMVISTA, DESCPROMPRAZO, COMISSAO, "
                         "FRACIONAMENTO, PRECOPROMPRAZO, PRECOPROMVISTA, PRINCIPIOATIVO, REGMS, CODIGOAUXILIAR, "
                         "APRESENTACAO, FABRICACAOPROPRIA, MATERIAPRIMA, QUANTIDADECONVERSAO) VALUES('X1', 'GAZE', "
                         "NULL, NULL, 1.25, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                         "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'N', NULL, NULL);\r\n"
                         "COMMIT WORK;\r\n"
                         "UPDATE OR INSERT INTO LABORATORIOS(CODIGO, NOME) VALUES(3, 'CIMED');\r\n"
                         "COMMIT WORK;\r\n"));
    EXPECT_EQ(inflado(), readBytes(sql));
}

TEST_F(ExportaPrecoTest, OnlyWhatChangedSinceTheTypedDateAndNothingAtAllWritesNoFile)
{
    cadastraCatalogoPrecos(db);
    // The limit is taken from the database's date, not from Clock, which supplies the default text
    // seven days back.
    const QDate hoje = *fb::toDate(db.query(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE")).front().at(0));
    abre([&](TFrmExportaPreco &janela) {
        EXPECT_EQ(janela.EditData->text(), Clock::today().addDays(-7).toString(QStringLiteral("dd/MM/yyyy")));
        marca(janela.RBModificados, true);
        EXPECT_TRUE(janela.EditData->isEnabled());
        // The digits go in without slashes: 5 March 2026 is typed as 05032026. With tomorrow as
        // the limit, rows registered today fall outside it.
        retype(janela.EditData, hoje.addDays(1).toString(QStringLiteral("ddMMyyyy")));
        gera(janela);
        EXPECT_TRUE(janela.isVisible());
        EXPECT_TRUE(janela.BtnGerar->isEnabled());
    });
    EXPECT_EQ(mensagens.texts(), QStringList{TFrmExportaPreco::NenhumaAlteracao});
    EXPECT_FALSE(QFile::exists(arquivo(TFrmExportaPreco::ArquivoSql)));
    EXPECT_FALSE(QFile::exists(arquivo(TFrmExportaPreco::ArquivoExp)));
    EXPECT_TRUE(chamadas.isEmpty());

    // Changed today: all of it.
    mensagens.asked.clear();
    abre([&](TFrmExportaPreco &janela) {
        marca(janela.RBModificados, true);
        // The limit includes its own day: rows changed on the typed date are exported.
        retype(janela.EditData, hoje.toString(QStringLiteral("ddMMyyyy")));
        gera(janela);
    });
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    EXPECT_EQ(readBytes(arquivo(TFrmExportaPreco::ArquivoSql)), readBytes(ScriptEsperado));
}

TEST_F(ExportaPrecoTest, AMailThatCannotBeOpenedKeepsTheWindowOpenWithItsFiles)
{
    cadastraCatalogoPrecos(db);
    emailFunciona = false;
    abre([&](TFrmExportaPreco &janela) {
        gera(janela);
        EXPECT_TRUE(janela.isVisible());
        EXPECT_TRUE(janela.BtnGerar->isEnabled());
    });
    EXPECT_EQ(chamadas.size(), 1);
    EXPECT_EQ(mensagens.texts(),
              (QStringList{QStringLiteral("Erro tentando mandar E-Mail..."), TFrmExportaPreco::FalhaAnexar}));
    // The failure comes after both files are written, so the compressed one can still be sent by
    // hand.
    EXPECT_EQ(inflado(), readBytes(ScriptEsperado));
}

TEST_F(ExportaPrecoTest, AScriptThatCannotBeWrittenIsSaidAndNeitherCompressedNorMailed)
{
    cadastraCatalogoPrecos(db);
    ASSERT_TRUE(QDir(pasta.path()).mkdir(TFrmExportaPreco::ArquivoSql)); // a folder in the file's place
    abre([&](TFrmExportaPreco &janela) {
        gera(janela);
        EXPECT_TRUE(janela.isVisible());
        EXPECT_TRUE(janela.BtnGerar->isEnabled());
    });
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_TRUE(mensagens.asked[0].text.startsWith(QStringLiteral("Falha ao gravar o arquivo ")))
        << mensagens.asked[0].text.toStdString();
    // Compression and mail come after the script, so a failed write has to stop both.
    EXPECT_FALSE(QFile::exists(arquivo(TFrmExportaPreco::ArquivoExp)));
    EXPECT_TRUE(chamadas.isEmpty());
}

TEST_F(ExportaPrecoTest, ATypedDateThatIsNoDateIsRefusedAndWritesNothing)
{
    cadastraCatalogoPrecos(db);
    abre([&](TFrmExportaPreco &janela) {
        marca(janela.RBModificados, true);
        // 31 February 2026: eight digits that fill the field without making a date.
        retype(janela.EditData, QStringLiteral("31022026"));
        gera(janela);
        // Checked while the window is still open, because the focus is lost once it closes.
        EXPECT_EQ(QApplication::focusWidget(), janela.EditData);
    });
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Data inválida!!!")});
    EXPECT_FALSE(QFile::exists(arquivo(TFrmExportaPreco::ArquivoSql)));
}

} // namespace
