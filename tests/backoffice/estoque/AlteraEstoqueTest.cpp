/*
 * Corrects a product's stock through the window, by keyboard, and checks the product, the row left
 * in ALTERACOESESTOQUE and the message shown on failure. SetUp places the register's dataset on
 * P1, and corrige opens the window over that dataset, types the new stock and confirms. The window
 * frees itself after closing, so each test handles the pending deletions before it checks that the
 * window is gone.
 */
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/estoque/FormulariosEstoque.h"
#include "backoffice/estoque/TAlteraEstoque.h"
#include "common/janelas/ChamaFormulario.h"
#include "common/janelas/CurrencyEdit.h"
#include "tests/backoffice/estoque/ModuloEstoque.h"

#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;
using namespace dolvero::test;

namespace {

class AlteraEstoqueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The products have to exist before the dataset opened below reads them.
        cadastraProdutosEMateriasPrimas(db);
        registraFormulariosEstoque();
        // The product register's current product.
        produtos.parametro(QStringLiteral("PRODUTO"), QStringLiteral("P1"));
        // Opened after its parameter is set, so that P1 is the current row the window will
        // correct.
        produtos.abre();
    }

    // Opens the window as the product register does and types the new stock.
    ModalResult corrige(const QString &novoEstoque, RespostasEmOrdem &respostas)
    {
        // exec does not return until the window closes, so the typing is handed over beforehand
        // and runs while the window is open.
        DialogHost::ScopedAnswers atende(respostas.answerer(), [&](QDialog &form) {
            auto &janela = dynamic_cast<TAlteraEstoque &>(form);
            // Kept for the tests, which check through this pointer that the window was freed.
            janelaAberta = &janela;
            EXPECT_EQ(QApplication::focusWidget(), janela.CurrencyEdit1);
            // The field opens with the current stock; selecting it makes the typed text replace
            // that number instead of joining it.
            selecionaTudo(form);
            typeText(form, novoEstoque);
            pressKey(form, Qt::Key_Return); // to the button
            EXPECT_EQ(QApplication::focusWidget(), janela.BitBtn1);
            pressKey(form, Qt::Key_Return); // the button takes it
        });
        // Created with new and never deleted here, because WA_DeleteOnClose makes the window
        // delete itself. An object on the stack would be destroyed twice.
        auto *correcao = new TAlteraEstoque(computador.dm, produtos);
        correcao->setAttribute(Qt::WA_DeleteOnClose);
        return DialogHost::exec(*correcao);
    }

    ShopDatabase db;
    // Built on db, and produtos in turn on computador, so the order of these members matters: they
    // are destroyed in reverse, each before what it uses.
    ModuloEstoque computador{db};
    // The product register's products.
    Consulta &produtos = computador.dm.cria(consultas::TBProdutos, computador.dm);
    // Turns null by itself when the window is deleted.
    QPointer<QDialog> janelaAberta;
};

TEST_F(AlteraEstoqueTest, SetsTheStockOfTheRegistersProductAndRecordsWhoDidIt)
{
    RespostasEmOrdem respostas;
    corrige(QStringLiteral("7,5"), respostas);

    EXPECT_TRUE(respostas.perguntas.empty()) << respostas.textos().join(u'|').toStdString();
    // Closing only schedules the deletion; this carries it out, so that the next check can see the
    // pointer empty.
    deletePendingWindows();
    EXPECT_TRUE(janelaAberta.isNull()); // closed and freed
    // The typed number replaces the 5,000 there was. Adding it would have given 12,500.
    EXPECT_EQ(estoqueProduto(db, "P1"), QStringLiteral("7,500"));
    EXPECT_EQ(estoqueProduto(db, "P2"), QStringLiteral("1,000"));
    // The register shows the new stock.
    EXPECT_EQ(produtos.linhaAtual()->quantity(QStringLiteral("ESTOQUEATUAL"))->format(), QStringLiteral("7,500"));

    const std::vector<fb::Row> trilha = db.query(QStringLiteral(
        "SELECT CODIGOPRODUTO, ESTOQUEANTERIOR, ESTOQUENOVO, CODIGOOPERADOR, OPERADOR, DATA FROM ALTERACOESESTOQUE"));
    // One correction leaves one row, and front() below needs at least that one.
    ASSERT_EQ(trilha.size(), 1u);
    const fb::Row &correcao = trilha.front();
    EXPECT_EQ(correcao.string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("P1"));
    EXPECT_EQ(correcao.quantity(QStringLiteral("ESTOQUEANTERIOR"))->format(), QStringLiteral("5,000"));
    EXPECT_EQ(correcao.quantity(QStringLiteral("ESTOQUENOVO"))->format(), QStringLiteral("7,500"));
    EXPECT_EQ(correcao.integer(QStringLiteral("CODIGOOPERADOR")), computador.usuario.codigo);
    EXPECT_EQ(correcao.string(QStringLiteral("OPERADOR")), computador.usuario.nome);
    // Compared with the database's own day, not this computer's, because the two clocks may
    // differ.
    EXPECT_EQ(correcao.date(QStringLiteral("DATA")),
              db.query(QStringLiteral("SELECT CURRENT_DATE AS HOJE FROM RDB$DATABASE")).front().date(QStringLiteral("HOJE")));
}

TEST_F(AlteraEstoqueTest, FailureShowsTheDatabasesMessageChangesNothingAndClosesTheWindow)
{
    // Another computer removed the product after the register read it.
    db.execute(QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO = 'P1'"));
    RespostasEmOrdem respostas;
    // The dataset still holds P1 as read earlier, so the window opens normally and the failure
    // comes only when the correction is written.
    corrige(QStringLiteral("3"), respostas);

    ASSERT_EQ(respostas.perguntas.size(), 1u);
    const QString texto = respostas.perguntas.front().text;
    // The general text comes first and the database's own message after a line break.
    EXPECT_TRUE(texto.startsWith(ModuloDados::MensagemFalhaOperacao + u'\n')) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("O produto P1 não está cadastrado!!!"))) << texto.toStdString();
    deletePendingWindows();
    EXPECT_TRUE(janelaAberta.isNull());
    // No trace of the correction is left either, so the trail does not record a change that never
    // happened.
    EXPECT_EQ(contagem(db, QStringLiteral("SELECT COUNT(*) FROM ALTERACOESESTOQUE")), 0);
    EXPECT_EQ(estoqueProduto(db, "P2"), QStringLiteral("1,000"));
}

} // namespace
