/*
 * Tests the about box, the progress window and the registry that opens forms by class name.
 * Windows held in a QPointer are closed as a user would close them, and deletePendingWindows then
 * carries out the deletion that closing has only scheduled. A pointer that is null afterwards
 * proves that the window freed itself.
 */
#include "backoffice/dialogos/FormulariosDialogos.h"
#include "backoffice/dialogos/TFrmAbout.h"
#include "backoffice/dialogos/TProgresso.h"
#include "backoffice/dialogos/VersaoOrtiven.h"
#include "backoffice/configuracoes/FormulariosConfiguracao.h"
#include "common/janelas/ChamaFormulario.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

using Dialogos = test::ModuloRetaguarda;

TEST_F(Dialogos, TheAboutBoxNamesTheProductByTheEditionAndShowsTheBuildsVersion)
{
    const Versao v = versaoOrtiven();
    const QString versao = QStringLiteral("Versão: %1.%2.%3").arg(v.maior).arg(v.menor).arg(v.build);
    // The edition name is recognised in either letter case; a different value and NULL both fall
    // back to the other title.
    const struct
    {
        const char *modulo; // nullptr: NULL
        const char *produto;
    } casos[] = {{"brevatina", "BREVATINA"}, {"BREVATINA", "BREVATINA"}, {"FARMA", "DOLVERO"}, {nullptr, "DOLVERO"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.produto);
        db.execute(QStringLiteral("UPDATE PADRAO SET MODULO = ?"),
                   {caso.modulo ? fb::Value{QString::fromLatin1(caso.modulo)} : fb::Value{}});
        // Closed so that the dialog cannot show the MODULO of the case before from a row already
        // read.
        dm.TBPadrao.fecha();
        QPointer<TFrmAbout> sobre = new TFrmAbout(dm);
        EXPECT_EQ(sobre->LblProduto->text(), QLatin1String(caso.produto));
        EXPECT_EQ(sobre->LblVersao->text(), versao);
        EXPECT_EQ(sobre->LblBanco->text(), QStringLiteral("Banco de Dados: Firebird 2.1.4"));
        sobre->show();
        QTest::keyClick(sobre, Qt::Key_Escape);
        test::deletePendingWindows();
        EXPECT_TRUE(sobre.isNull());
    }
}

TEST_F(Dialogos, TheAboutBoxClosesOnItsX)
{
    QPointer<TFrmAbout> sobre = new TFrmAbout(dm);
    sobre->show();
    QTest::mouseClick(sobre->LblFechar, Qt::LeftButton);
    test::deletePendingWindows();
    EXPECT_TRUE(sobre.isNull());
}

TEST_F(Dialogos, TheProgressWindowIsTheOneTransfersMove)
{
    QPointer<TProgresso> progresso = new TProgresso;
    // The constructor puts the window in the shared Progresso pointer, and once the window is
    // deleted the pointer is nullptr again, as the end of the test checks.
    EXPECT_EQ(Progresso, progresso.data());
    EXPECT_EQ(progresso->windowTitle(), QStringLiteral("Aguarde o Processamento..."));
    EXPECT_EQ(progresso->Label1->text(), QStringLiteral("Processando dados..."));
    progresso->Label1->setText(QStringLiteral("Baixando o programa..."));
    progresso->show();
    // 30 of 120 is a quarter, so the gauge stands at 25.
    dm.FTPWork(30, 120);
    EXPECT_EQ(progresso->Gauge1->value(), 25);
    progresso->close();
    test::deletePendingWindows();
    EXPECT_TRUE(progresso.isNull());
    EXPECT_EQ(Progresso, nullptr);
}

TEST_F(Dialogos, TheFormsAreRegisteredByTheirClassNames)
{
    // Registration comes first, because ChamaFormulario is given just the class name and needs the
    // registry to turn it into a window.
    registraFormulariosDialogos();
    registraFormulariosConfiguracao();
    for (const char *classe : {"TFrmAbout", "TProgresso", "TDadosEmpresa", "TConfigSistema", "TConfigFinanceira",
                              "TFrmConfigNFE"}) {
        SCOPED_TRACE(classe);
        ASSERT_TRUE(RegistroFormularios::disponivel(QLatin1String(classe)));
    }
    ChamaFormulario(QStringLiteral("TFrmAbout"), ModoFormulario::Mostra);
    QWidget *sobre = RegistroFormularios::existente(QStringLiteral("TFrmAbout"));
    ASSERT_NE(sobre, nullptr);
    EXPECT_TRUE(sobre->isVisible());
    sobre->close();
    test::deletePendingWindows();
}

} // namespace
