/*
 * Runs the promotion and price class operations against a test database and reads the product rows
 * back. A group promotion is checked, then written to the products of one class or subclass, each
 * price worked out from the product's own sale price. A price class instead gives its own prices
 * to products, either to those already linked to it or to those listed in a dataset. The fixtures
 * prepare four products and two price classes, and the expected strings show "-" for a null
 * column. Refusals and failures must leave the rows as they were.
 */
#include "backoffice/catalogo/ClassePrecos.h"
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/catalogo/FiltroProdutos.h"
#include "backoffice/catalogo/PromocaoGrupo.h"
#include "common/fb/Transaction.h"
#include "common/processo/Wait.h"
#include "tests/backoffice/catalogo/CatalogoFixture.h"
#include "tests/support/DbTestHelpers.h"

#include <gtest/gtest.h>

#include <future>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// Unlike the optional amounts of a price record, a promotion holds plain Money, so the parsed
// value is unwrapped at once.
Money reais(const char16_t *texto) { return *Money::parse(QStringView(texto)); }

// Products A and B are in subclass 10 of class 1, C is in class 1 outside that subclass, and D is
// in class 2. Their sale prices are 10, 3,33, 7 and 2.
class PromocaoEClassePrecos : public test::Catalogo
{
protected:
    void SetUp() override
    {
        test::Catalogo::SetUp();
        quatroProdutosEmDuasClasses();
    }
};

TEST_F(PromocaoEClassePrecos, ASubclassPromotionReachesOnlyItsProductsFromTheirOwnPrice)
{
    const PromocaoGrupo promocao{true, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), reais(u"12,5"), Money()};
    // The answer is an optional failure, so false means the promotion was written.
    EXPECT_FALSE(CadastraPromocaoGrupo(dm.QExec, GrupoPromocao::Subclasse, 10, promocao));
    // The order is start, end, cash discount, credit discount, cash price, credit price. 10 less
    // 12,5% is 8,75, and the zero credit discount is stored as null together with its price.
    EXPECT_EQ(promocaoDe("A"), QStringLiteral("2024-03-01 2024-03-31 12,5 - 8,75 -"));
    // 3,33 - 3,33 x 12,5 / 100 = 2,913750: the database's value, without cutting.
    EXPECT_EQ(promocaoDe("B"), QStringLiteral("2024-03-01 2024-03-31 12,5 - 2,9138 -"));
    // C shares the class but not the subclass, so it shows that the narrower group was used.
    EXPECT_EQ(promocaoDe("C"), QStringLiteral("- - - - - -"));
    EXPECT_EQ(promocaoDe("D"), QStringLiteral("- - - - - -"));
}

// A checkout's sale holds a product of the subclass (its stock) and commits
// while the promotion waits for it: the UPDATE loses its try and runs again.
TEST_F(PromocaoEClassePrecos, APromotionThatLosesAProductToASaleRunsAgainAndLands)
{
    fb::Attachment venda = db.connectAdmin();
    // A separate connection watches for the wait, since the sale's connection has an open
    // transaction and the promotion's is blocked.
    fb::Attachment monitor = db.connectAdmin();
    fb::Transaction vendaAberta(venda);
    // The uncommitted change to B is what the promotion's UPDATE runs into; the value of the stock
    // plays no part.
    venda.execute(vendaAberta, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = 3 WHERE CODIGO = 'B'"));
    // This has to start before the promotion: the call below blocks on B until the sale ends, so
    // this thread could not commit it afterwards.
    std::future<bool> liberacao = test::commitWhenWaiting(monitor, test::attachmentId(dm.IBDolvero), vendaAberta);
    Wait::Instant pausas;
    const PromocaoGrupo promocao{true, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), reais(u"12,5"), Money()};
    EXPECT_FALSE(CadastraPromocaoGrupo(dm.QExec, GrupoPromocao::Subclasse, 10, promocao));
    // If the wait was never seen, the conflict did not happen and the checks below would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(liberacao.get()) << "the promotion was never seen waiting for the product";
    // One recorded pause means one new try: the first failed and the second went through.
    EXPECT_EQ(pausas.pauses().size(), 1u);
    EXPECT_EQ(promocaoDe("A"), QStringLiteral("2024-03-01 2024-03-31 12,5 - 8,75 -"));
    EXPECT_EQ(promocaoDe("B"), QStringLiteral("2024-03-01 2024-03-31 12,5 - 2,9138 -"));
}

TEST_F(PromocaoEClassePrecos, AClassPromotionOfZeroWithoutPeriodClearsEveryProductOfTheClass)
{
    // Without a WHERE clause D gets the old promotion too, which lets the test show that clearing
    // class 1 stops at its own products.
    db.execute(QStringLiteral("UPDATE PRODUTOS SET INICIOPROM = '2024-01-01', FINALPROM = '2024-01-31',"
                              " DESCPROMVISTA = 5, DESCPROMPRAZO = 5, PRECOPROMVISTA = 1, PRECOPROMPRAZO = 1"));
    // The period's texts do not count while the box is not ticked.
    const PromocaoGrupo promocao{false, QStringLiteral("  /  /    "), QString(), Money(), Money()};
    EXPECT_FALSE(CadastraPromocaoGrupo(dm.QExec, GrupoPromocao::Classe, 1, promocao));
    for (const char *codigo : {"A", "B", "C"})
        EXPECT_EQ(promocaoDe(codigo), QStringLiteral("- - - - - -")) << codigo;
    EXPECT_EQ(promocaoDe("D"), QStringLiteral("2024-01-01 2024-01-31 5 5 1 1"));

    // Credit only, typed with three decimals: written as two.
    EXPECT_FALSE(CadastraPromocaoGrupo(dm.QExec, GrupoPromocao::Classe, 2,
                                       {false, QString(), QString(), Money(), reais(u"99,994")}));
    // 99,994 is stored as 99,99, and 2 less 99,99% is 0,0002. D's old period and cash discount are
    // cleared in the same write.
    EXPECT_EQ(promocaoDe("D"), QStringLiteral("- - - 99,99 - 0,0002"));
}

TEST_F(PromocaoEClassePrecos, AGroupPromotionIsCheckedInOrderBeforeAnythingIsWritten)
{
    // Several rows carry more than one error, and the message expected is that of the first check:
    // group, start date, end date, cash discount, credit discount. 99,996 is refused because at
    // two decimals it becomes 100,00, whereas 99,994 would pass as 99,99.
    struct Caso
    {
        GrupoPromocao grupo;
        // Empty when no class or subclass is selected.
        std::optional<std::int64_t> codigo;
        PromocaoGrupo promocao;
        QString mensagem;
        CampoPromocao campo;
    } casos[] = {
        {GrupoPromocao::Classe, std::nullopt, {true, {}, {}, reais(u"100"), Money()},
         QStringLiteral("Nenhuma Classe de Produtos está selecionada!!!"), CampoPromocao::Grupo},
        {GrupoPromocao::Subclasse, std::nullopt, {}, QStringLiteral("Nenhuma Subclasse de produtos está selecionada!!!"),
         CampoPromocao::Grupo},
        {GrupoPromocao::Classe, 1, {true, QStringLiteral("31/02/2024"), QStringLiteral("xx"), reais(u"100"), Money()},
         QStringLiteral("Data Inicial Inválida!!!"), CampoPromocao::Inicio},
        {GrupoPromocao::Classe, 1, {true, QStringLiteral("01/02/2024"), QStringLiteral("  /  /    "), reais(u"-1"), Money()},
         QStringLiteral("Data Final Inválida!!!"), CampoPromocao::Fim},
        {GrupoPromocao::Classe, 1, {false, {}, {}, reais(u"100"), reais(u"100")},
         QStringLiteral("Valor Inválido no desconto à vista!!!"), CampoPromocao::DescontoVista},
        {GrupoPromocao::Classe, 1, {false, {}, {}, reais(u"99,996"), Money()},
         QStringLiteral("Valor Inválido no desconto à vista!!!"), CampoPromocao::DescontoVista},
        {GrupoPromocao::Subclasse, 10, {false, {}, {}, reais(u"99,99"), reais(u"-0,01")},
         QStringLiteral("Valor Inválido no desconto a prazo!!!"), CampoPromocao::DescontoPrazo},
    };
    for (const Caso &c : casos) {
        const std::optional<FalhaPromocao> falha = CadastraPromocaoGrupo(dm.QExec, c.grupo, c.codigo, c.promocao);
        ASSERT_TRUE(falha) << c.mensagem.toStdString();
        EXPECT_EQ(falha->mensagem, c.mensagem);
        EXPECT_EQ(falha->campo, c.campo) << c.mensagem.toStdString();
    }
    EXPECT_EQ(coluna("DESCPROMVISTA"), (QStringList{"A=-", "B=-", "C=-", "D=-"}));
    // The highest discount accepted, used to show that the limit itself passes.
    EXPECT_FALSE(CadastraPromocaoGrupo(dm.QExec, GrupoPromocao::Classe, 1, {false, {}, {}, reais(u"99,99"), Money()}));
    // What remains is 0,01% of each price: 10 gives 0,001, 3,33 gives 0,000333 stored as 0,0003,
    // and 7 gives 0,0007.
    EXPECT_EQ(coluna("PRECOPROMVISTA"), (QStringList{"A=0,001", "B=0,0003", "C=0,0007", "D=-"}));
}

// Price classes: 5 sells at 13,50 with a promotion; 6 has no sale price.
class ClassesDePreco : public PromocaoEClassePrecos
{
protected:
    void SetUp() override
    {
        // The products must exist first, because the last statement below links C and D to class 6
        // and an UPDATE that finds no row changes nothing.
        PromocaoEClassePrecos::SetUp();
        db.execute(QStringLiteral("INSERT INTO CLASSEPRECOS (CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA,"
                                  " DATAINICIOPROM, DATAFINALPROM, DESCPROMVISTA, PRECOPROMVISTA)"
                                  " VALUES (5, 'BOA', 10, 35, 13.5, '2024-05-01', '2024-05-31', 11.12, 12)"));
        db.execute(QStringLiteral("INSERT INTO CLASSEPRECOS (CODIGO, NOME, PRECOCUSTO, LUCRO, PRECOVENDA)"
                                  " VALUES (6, 'SEM PRECO', 10, 0, 0)"));
        db.execute(QStringLiteral("UPDATE PRODUTOS SET CLASSEPRECO = 6 WHERE CODIGO IN ('C', 'D')"));
    }
};

TEST_F(ClassesDePreco, AClassWithABadPriceReachesNoProduct)
{
    // Class 6 has a sale price of 0, which is refused the same way as a negative one.
    const auto falha = PropagaClassePrecos(dm.QExec, 6);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->mensagem, QStringLiteral("O preço de venda não pode ser nulo ou negativo!!!"));
    EXPECT_EQ(falha->campo, QStringLiteral("PRECOVENDA"));
    EXPECT_EQ(coluna("PRECOVENDA"), (QStringList{"A=10", "B=3,33", "C=7", "D=2"}));

    // One value just outside each end of the range. The class gets a valid price of 5 along with
    // it, so only the discount can be the reason for the refusal, and a 5 on product C would show
    // that the prices went out anyway.
    for (const char *discount : {"-1", "100.01"}) {
        db.execute(QStringLiteral("UPDATE CLASSEPRECOS SET PRECOVENDA = 5, DESCPROMPRAZO = CAST(? AS NUMERIC(15,4))"
                                  " WHERE CODIGO = 6"),
                   {QString::fromLatin1(discount)});
        db.execute(QStringLiteral("UPDATE PRODUTOS SET PRECOVENDA = 7 WHERE CODIGO = 'C'"));
        ASSERT_TRUE(PropagaClassePrecos(dm.QExec, 6)) << discount;
        EXPECT_EQ(coluna("PRECOVENDA", QStringLiteral("CODIGO = 'C'")), QStringList{"C=7"}) << discount;
    }
    // A code with no price class behind it is reported as a failure, not passed over as nothing to
    // do.
    EXPECT_TRUE(PropagaClassePrecos(dm.QExec, 99));

    db.execute(QStringLiteral("UPDATE CLASSEPRECOS SET DESCPROMPRAZO = NULL WHERE CODIGO = 6"));
    // Once the bad discount is gone the same class goes through, and its price of 5 reaches C and
    // D, the two products linked to it.
    EXPECT_FALSE(PropagaClassePrecos(dm.QExec, 6));
    EXPECT_EQ(coluna("PRECOVENDA"), (QStringList{"A=10", "B=3,33", "C=5", "D=5"}));
}

TEST_F(ClassesDePreco, AssigningAClassGivesEveryListedProductTheClassAndItsPrices)
{
    FiltraProdutos(dm, consulta(consultas::TBProdutos), {1, std::nullopt, false}, QStringLiteral("A")); // B, A
    ASSERT_EQ(consulta(consultas::TBProdutos).quantidade(), 2);
    // Leaves the first row, so that a position kept after the assignment can be told from a return
    // to the start.
    consulta(consultas::TBProdutos).move(1);
    EXPECT_TRUE(AtribuiClassePrecos(dm, consulta(consultas::TBProdutos), 5));
    EXPECT_TRUE(mensagens.texts().isEmpty()) << mensagens.texts().join(u'|').toStdString();
    // C and D were not listed and keep class 6.
    EXPECT_EQ(coluna("CLASSEPRECO"), (QStringList{"A=5", "B=5", "C=6", "D=6"}));
    EXPECT_EQ(promocaoDe("A"), QStringLiteral("2024-05-01 2024-05-31 11,12 - 12 -"));
    EXPECT_EQ(coluna("PRECOVENDA"), (QStringList{"A=13,5", "B=13,5", "C=7", "D=2"}));
    // The dataset shows what was written, on the row it was on.
    EXPECT_EQ(consulta(consultas::TBProdutos).posicao(), 1);
    EXPECT_EQ(fb::toMoney(consulta(consultas::TBProdutos).campo(QStringLiteral("PRECOVENDA"))), reais(u"13,5"));
}

TEST_F(ClassesDePreco, AssigningAClassWithABadPriceOrToNothingChangesNothing)
{
    FiltraProdutos(dm, consulta(consultas::TBProdutos), {1, std::nullopt, false}, QStringLiteral("A"));
    // The class is refused before any listed product is linked to it, so A and B keep a null class
    // as well as their prices.
    EXPECT_FALSE(AtribuiClassePrecos(dm, consulta(consultas::TBProdutos), 6));
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("O preço de venda não pode ser nulo ou negativo!!!")});
    EXPECT_EQ(coluna("CLASSEPRECO"), (QStringList{"A=-", "B=-", "C=6", "D=6"}));

    // Drops the first refusal, so the next comparison sees only the message about the empty list.
    mensagens.asked.clear();
    // No product matches this name. Class 5 is a good one, so the empty list alone causes the
    // refusal.
    FiltraProdutos(dm, consulta(consultas::TBProdutos), {}, QStringLiteral("NADA"));
    EXPECT_FALSE(AtribuiClassePrecos(dm, consulta(consultas::TBProdutos), 5));
    EXPECT_EQ(mensagens.texts(), QStringList{MensagemNenhumProdutoSelecionado});
    EXPECT_EQ(PerguntaAtribuicaoClasse(2),
              QStringLiteral("Confirma o cadastramento da classe de preços para o(s) 2 produto(s) selecionado(s)???"));
}

TEST_F(ClassesDePreco, AFailedAssignmentUndoesEveryProductAndReportsTheFailure)
{
    // D has to come last: B, A and C are then already posted when the failure occurs, and there is
    // something to undo.
    FiltraProdutos(dm, consulta(consultas::TBProdutos), {}, QString()); // A, B, C, D by name: B, A, C, D
    ASSERT_EQ(consulta(consultas::TBProdutos).quantidade(), 4);
    // Another user deletes the last product listed: its post finds no row.
    db.execute(QStringLiteral("DELETE FROM PRODUTOS WHERE CODIGO = 'D'"));
    EXPECT_FALSE(AtribuiClassePrecos(dm, consulta(consultas::TBProdutos), 5));
    // Stops here when nothing was reported, since front() below needs an element.
    ASSERT_EQ(mensagens.asked.size(), 1u);
    EXPECT_EQ(mensagens.asked.front().kind, MessageKind::Error);
    EXPECT_TRUE(mensagens.texts().front().startsWith(QStringLiteral("Falha na operação!!!")))
        << mensagens.texts().front().toStdString();
    // The three rows posted before the failure are back to their old class and prices.
    EXPECT_EQ(coluna("CLASSEPRECO"), (QStringList{"A=-", "B=-", "C=6"}));
    EXPECT_EQ(coluna("PRECOVENDA"), (QStringList{"A=10", "B=3,33", "C=7"}));
    // The explicit transaction must not stay open after the failure.
    EXPECT_FALSE(dm.IBTReadWrite.explicita());
    // The dataset was read again: the deleted product is gone from it, and the current row shows
    // its stored null class, not the 5 it was given for a moment.
    EXPECT_EQ(consulta(consultas::TBProdutos).quantidade(), 3);
    EXPECT_TRUE(fb::isNull(consulta(consultas::TBProdutos).campo(QStringLiteral("CLASSEPRECO"))));
}

TEST_F(ClassesDePreco, AClassChosenOnAProductCopiesItsPricesAndPromotion)
{
    consulta(consultas::TBClassePreco).parametro(QStringLiteral("NOME"), QStringLiteral("BOA"));
    consulta(consultas::TBClassePreco).abre();
    FiltraProdutos(dm, consulta(consultas::TBProdutos), {}, QStringLiteral("C"));
    // Class 5 has no credit discount. Giving the product one, 7 less 3% being 6,79, shows that the
    // copy also clears what the class leaves empty.
    db.execute(QStringLiteral("UPDATE PRODUTOS SET DESCPROMPRAZO = 3, PRECOPROMPRAZO = 6.79 WHERE CODIGO = 'C'"));
    // The row was changed behind the dataset, so it is read again before editing; otherwise the
    // old credit values would not be in the edited row.
    consulta(consultas::TBProdutos).atualiza();
    consulta(consultas::TBProdutos).edita();
    // The copy only fills the row being edited, so it stands between edita and grava, and the
    // database sees nothing until the latter.
    CopiaClasseParaProduto(consulta(consultas::TBClassePreco), consulta(consultas::TBProdutos));
    consulta(consultas::TBProdutos).grava();
    EXPECT_EQ(promocaoDe("C"), QStringLiteral("2024-05-01 2024-05-31 11,12 - 12 -"));
    EXPECT_EQ(coluna("LUCRO", QStringLiteral("CODIGO = 'C'")), QStringList{"C=35"});
}

} // namespace
