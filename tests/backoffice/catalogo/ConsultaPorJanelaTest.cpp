// Each register reads and edits a dataset of its own: a second window on the
// same table leaves a pending row alone, and an open register holds nothing
// back on the server while the checkouts commit.

#include "backoffice/catalogo/FormulariosCatalogo.h"
#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/catalogo/TFrmClassePrecos.h"
#include "backoffice/catalogo/TSelClassePrecos.h"
#include "common/fb/Transaction.h"
#include "tests/backoffice/catalogo/CatalogoFixture.h"
#include "tests/backoffice/dados/CadastrosDeclarados.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

class ConsultaPorJanela : public test::Catalogo
{
protected:
    void TearDown() override { test::deletePendingWindows(); }

    // The oldest snapshot of the database: the oldest transaction whose view
    // of the rows still counts, before which old versions may go.
    std::int64_t snapshotMaisAntigo()
    {
        return *db.query(QStringLiteral("SELECT MON$OLDEST_SNAPSHOT AS OST FROM MON$DATABASE"))
                    .front()
                    .integer(QStringLiteral("OST"));
    }
};

// A new price class typed in its register; the product register's price-class
// picker opened meanwhile over the same table: the typed class is still there,
// unsaved, and saved as typed.
TEST_F(ConsultaPorJanela, APendingRowSurvivesAnotherWindowOnTheSameTable)
{
    db.execute(QStringLiteral("INSERT INTO CLASSEPRECOS (CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA)"
                              " VALUES (5, 'EXISTENTE', 10, 35, 13.5)"));
    produto(QStringLiteral("1"), QStringLiteral("DIPIRONA GOTAS"), "4.00");
    QWidget principal;

    auto *classes = new TFrmClassePrecos(dm, &principal);
    classes->show();
    QTest::mouseClick(classes->BtnNovo, Qt::LeftButton);
    QTest::keyClicks(classes->DBEditNome, QStringLiteral("NOVA CLASSE"));
    QTest::keyClicks(classes->Precos.at(QStringLiteral("PRECOVENDA")), QStringLiteral("12,00"));
    ASSERT_EQ(classes->consulta().estado(), Consulta::Estado::Insercao);

    auto *produtos = new TCadProduto(dm, &principal);
    produtos->show();
    int seletores = 0;
    DialogHost::ScopedAnswers respostas(mensagens.answerer(), [&](QDialog &dialogo) {
        auto *selecao = qobject_cast<TSelClassePrecos *>(&dialogo);
        ASSERT_TRUE(selecao);
        ++seletores;
        QTest::keyClicks(selecao->Edit1, QStringLiteral("EXI"));
        QTest::mouseClick(selecao->BtnSelecionar, Qt::LeftButton);
    });
    QTest::mouseClick(produtos->BtnAtribuiClasse, Qt::LeftButton);
    ASSERT_EQ(seletores, 1);
    EXPECT_EQ(coluna("CLASSEPRECO"), QStringList{"1=5"});

    // The price-class register as it was left.
    EXPECT_EQ(classes->consulta().estado(), Consulta::Estado::Insercao);
    EXPECT_EQ(fb::displayText(classes->consulta().campo(QStringLiteral("NOME"))), QStringLiteral("NOVA CLASSE"));
    EXPECT_EQ(classes->DBEditNome->text(), QStringLiteral("NOVA CLASSE"));
    EXPECT_TRUE(classes->BtnGrava->isEnabled());
    mensagens.asked.clear();
    QTest::mouseClick(classes->BtnGrava, Qt::LeftButton);
    EXPECT_TRUE(mensagens.asked.empty()) << mensagens.texts().join(u'|').toStdString();
    QStringList nomes;
    for (const fb::Row &linha : db.query(QStringLiteral("SELECT NOME FROM CLASSEPRECOS ORDER BY NOME")))
        nomes << linha.string(QStringLiteral("NOME"));
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("EXISTENTE"), QStringLiteral("NOVA CLASSE")}));
}

// A register open on 150 classes keeps the rest of them in an open cursor;
// meanwhile another connection commits 200 times, as the checkouts do all
// day. The database's oldest snapshot moves on past the register's reading,
// so that old row versions can go; and once the register closes, nothing of
// its reading is left open.
TEST_F(ConsultaPorJanela, AnOpenRegisterHoldsNoSnapshotBackAndLeavesNothingOpenWhenClosed)
{
    {
        fb::Attachment admin = db.connectAdmin();
        fb::Transaction tra(admin);
        fb::Statement insere = admin.prepare(tra, QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (?, ?)"));
        for (int i = 1; i <= 150; ++i) {
            insere.bind({std::int64_t(100 + i), QStringLiteral("CLASSE %1").arg(i, 3, 10, QLatin1Char('0'))});
            insere.execute(tra);
        }
        tra.commit();
    }
    QPointer<FormularioCadastro> form =
        new FormularioCadastro(dm, test::registroDeclarado(cadastrosCatalogo(), u"TSecao"));
    form->show();
    QPointer<Consulta> secoes = &form->consulta();
    ASSERT_TRUE(secoes->aberta());
    ASSERT_FALSE(secoes->completa());
    EXPECT_FALSE(dm.IBTReadWrite.ativa());

    const std::int64_t durante = snapshotMaisAntigo();
    {
        fb::Attachment caixa = db.connectAdmin();
        for (int i = 0; i < 200; ++i) {
            fb::Transaction tra(caixa);
            caixa.execute(tra, QStringLiteral("UPDATE SECAO SET SECAO = SECAO WHERE CODIGO = 101"));
            tra.commit();
        }
    }
    EXPECT_GT(snapshotMaisAntigo(), durante + 150);
    EXPECT_FALSE(secoes->completa()); // the register still reads on as it scrolls

    form->close();
    EXPECT_FALSE(secoes && secoes->aberta());
    EXPECT_FALSE(dm.IBTReadOnly.ativa());
    EXPECT_FALSE(dm.IBTReadWrite.ativa());
    delete form.data();
    EXPECT_TRUE(secoes.isNull());
}

} // namespace
