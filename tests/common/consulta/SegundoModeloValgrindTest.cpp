// A register whose search is set up twice, so that its grid is given a
// second model and the first one is deleted, then moved through both ways.
// CTest runs this program under valgrind: a read of the deleted model fails it.

#include "common/cadastro/FormularioCadastro.h"
#include "common/consulta/Consulta.h"
#include "tests/support/ShopDatabase.h"

#include <QTableView>

#include <gtest/gtest.h>

using namespace dolvero;

namespace {

class Secoes : public FormularioCadastro
{
public:
    explicit Secoes(Consulta &secoes)
        : FormularioCadastro(secoes)
    {
        montaPesquisa(QStringLiteral("Seção"), QStringLiteral("SECAO"), {{QStringLiteral("CODIGO")}});
        montaPesquisa(QStringLiteral("Seção"), QStringLiteral("SECAO"),
                      {{QStringLiteral("CODIGO")}, {QStringLiteral("SECAO")}});
        abrePesquisa();
    }
};

TEST(SegundoModelo, AGridGivenASecondModelFollowsTheDatasetThroughItAlone)
{
    test::ShopDatabase db;
    for (int i = 1; i <= 3; ++i)
        db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (?, ?)"),
                   {std::int64_t(i), QStringLiteral("SECAO %1").arg(i)});
    fb::Attachment conexao = fb::Attachment::connect(db.userParams());
    Transacao rw{conexao, QStringLiteral("RW"), fb::TransactionOptions::readWrite(), true};
    Consulta secoes{conexao, rw, QStringLiteral("TBSecao"), QStringLiteral("SELECT CODIGO, SECAO FROM SECAO"),
                    {QStringLiteral("WHERE SECAO STARTING WITH :SECAO")}, QStringLiteral("ORDER BY CODIGO")};
    {
        Secoes registro(secoes);
        registro.show();
        ASSERT_TRUE(secoes.move(2));
        EXPECT_EQ(registro.DBGrid1->currentIndex().row(), 2);
        registro.DBGrid1->setCurrentIndex(registro.DBGrid1->model()->index(1, 1));
        EXPECT_EQ(secoes.posicao(), 1);
        EXPECT_EQ(registro.DBGrid1->model()->columnCount(), 2);
    }
    secoes.fecha();
}

} // namespace
