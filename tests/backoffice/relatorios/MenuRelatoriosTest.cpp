// The road of a user to the reports: each item of Relatórios of the main
// window opens its report form, modeless, over the shop database, and its
// first "Imprimir" shows a preview.

#include "backoffice/principal/TF_Menu.h"
#include "tests/backoffice/relatorios/ListagensTeste.h"
#include "tests/support/DadosDaEmpresa.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>

using namespace dolvero;
using namespace dolvero::test;
using namespace dolvero::retaguarda;

namespace {

// The main window is a second top-level window beside the report form that the base fixture
// tracks, so this fixture holds it itself and takes it down before the base does its own cleanup.
class MenuRelatoriosTest : public ListagensTeste
{
protected:
    // Report windows are closed first, the main window is deleted next, and the base teardown runs
    // last because the main window was built over the base's data module. If the test stopped
    // before creating the main window, the pointer is null: the loop then closes every top-level
    // window, and the delete does nothing.
    void TearDown() override
    {
        for (QWidget *janela : QApplication::topLevelWidgets()) {
            if (janela != menu.data())
                janela->close();
        }
        delete menu.data();
        ListagensTeste::TearDown();
    }

    QPointer<TF_Menu> menu;
};

TEST_F(MenuRelatoriosTest, EachItemOpensItsReportFormWhichPrints)
{
    completaDadosDaEmpresa(db);
    entraComoAdministrador();
    menu = new TF_Menu(dm);
    {
        // These answers cover only the showing of the main window and the events it queues. They
        // end with the block, before laser() installs its own for each preview.
        DialogHost::ScopedAnswers respostas(mensagens.answerer());
        menu->show();
        QCoreApplication::processEvents();
    }
    const struct
    {
        const char *item, *classe, *titulo;
    } casos[] = {
        {"ListadeClientes1", "TQRRelatClientes", "Relatório de Clientes"},
        {"DbitodeClientes1", "TDebClientes", "Débito de Clientes"},
        {"Aniversariantes1", "TRelAniver", "Relatório de Aniversariantes"},
        {"Fornecedores2", "TQRFornecedores", "Relatório de Fornecedores"},
        {"ListadePreosdeProdutos1", "TListaProdutos", "Lista de Produtos"},
        {"RelatriodeEstoque1", "TRelEstoque", "Estoque de Produtos"},
        {"Listagemdastransferncias1", "TRelTransf", "Relatório de Transferências"},
        {"SugestodeCompras1", "TListadeCompras", "Lista de Compras"},
        {"RelatriodeNotasFiscais1", "TRelEntProdutos", "Relatórios de Notas Fiscais"},
    };
    for (const auto &c : casos) {
        // Messages left by an earlier item would make the check at the end of this round fail for
        // the wrong item.
        mensagens.asked.clear();
        QAction *acao = menu->item(QString::fromLatin1(c.item));
        ASSERT_NE(acao, nullptr) << c.item;
        EXPECT_TRUE(acao->isEnabled()) << c.item;
        acao->trigger();
        FormularioRelatorio *janela = nullptr;
        // The form is modeless, so trigger() returns with it still open and it has to be looked up
        // among the top-level windows. Requiring visibility skips a closed form that has not been
        // destroyed yet.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(c.classe) && w->isVisible())
                janela = qobject_cast<FormularioRelatorio *>(w);
        }
        ASSERT_NE(janela, nullptr) << c.item;
        EXPECT_EQ(janela->windowTitle(), QString::fromUtf8(c.titulo));
        // click() toggles the box, so the result depends on the state in which the form opens.
        if (QLatin1String(c.classe) == QLatin1String("TRelEntProdutos"))
            janela->findChild<QCheckBox *>(QStringLiteral("CBEntrada"))->click();
        // laser() returns an empty string when no preview came, so this check covers both the
        // preview and the text read back from its PDF.
        EXPECT_FALSE(laser(*janela).isEmpty()) << c.item;
        EXPECT_TRUE(mensagens.asked.empty()) << c.item << mensagens.texts().join(u'|').toStdString();
        janela->close();
        deletePendingWindows();
    }
}

} // namespace
