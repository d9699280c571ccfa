/*
 * Checks the rules of the product register against a test shop: what stops a save, how a duplicate
 * is reported, when a product may be deleted and which products a search lists. The tests share
 * one products dataset, which each of them reaches through consulta(consultas::TBProdutos). The
 * save tests leave a row pending in it and cancel it before the next case, while the deletion and
 * search tests first fill it with FiltraProdutos and then read or locate its rows. The expected
 * results are tables of cases, so a new rule is mostly a new row.
 */
#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/catalogo/ExcluiProduto.h"
#include "backoffice/catalogo/FiltroProdutos.h"
#include "backoffice/catalogo/VerificacaoProduto.h"
#include "common/janelas/HandlerGuard.h"
#include "tests/backoffice/catalogo/CatalogoFixture.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

using CadastroProduto = test::Catalogo;

// Values of TRIBUTACAO that bring further demands: the full base needs a rate above zero, and the
// reduced base needs a reduction in BASECALCULO as well. With a rate of 18 and no reduction, the
// first is accepted and the second is refused.
const QString Integral = QStringLiteral("Base de Cálculo Integral");
const QString Reduzida = QStringLiteral("Base de Cálculo Reduzida");

// Some cases break two rules at once to fix the order of the checks: code, name, price, unit, tax
// type. A code of "-789" with an empty name must report the code. Both discounts are checked for
// negatives before either is checked against 100, so -1 on credit wins over 100,01 on cash.
TEST_F(CadastroProduto, SaveChecksReturnTheFirstFailureWithItsFieldAndPage)
{
    struct Caso
    {
        const char *nome;
        std::vector<std::pair<const char *, fb::Value>> campos; // over a valid product
        QString mensagem;                                       // empty: accepted
        const char *campo;
        PaginaProduto pagina;
    };
    const auto n = [](const char *texto) { return fb::Value(QString::fromLatin1(texto)); };
    // The parsed value is dereferenced unchecked, so each text must be a valid amount, written
    // with a decimal comma as in "-0,01".
    const auto dinheiro = [](const char16_t *texto) { return fb::toValue(*Money::parse(QStringView(texto))); };
    const Caso casos[] = {
        {"valid", {}, {}, "", PaginaProduto::Dados},
        {"code of blanks", {{"CODIGO", n("   ")}}, "Codigo do produto inválido ou inexistente!!!", "CODIGO",
         PaginaProduto::Dados},
        {"code beginning with -", {{"CODIGO", n("-789")}, {"PRODUTO", n("")}},
         "Codigo do produto inválido ou inexistente!!!", "CODIGO", PaginaProduto::Dados},
        {"name of blanks", {{"PRODUTO", n("  ")}, {"PRECOVENDA", fb::Value{}}},
         "O nome do produto não pode ser nulo!!!", "PRODUTO", PaginaProduto::Dados},
        {"no price", {{"PRECOVENDA", fb::Value{}}, {"UNIDADE", n("")}},
         "O preço de venda não pode ser nulo ou negativo!!!", "PRECOVENDA", PaginaProduto::Dados},
        {"negative price", {{"PRECOVENDA", dinheiro(u"-1")}},
         "O preço de venda não pode ser nulo ou negativo!!!", "PRECOVENDA", PaginaProduto::Dados},
        {"no unit", {{"UNIDADE", n(" ")}, {"TRIBUTACAO", n("")}},
         "É obrigatório o preenchimento do campo UNIDADE!!!", "UNIDADE", PaginaProduto::Dados},
        {"no tax type", {{"TRIBUTACAO", fb::Value{}}}, "É obrigatório o preenchimento do tipo de tributação!!!",
         "TRIBUTACAO", PaginaProduto::Dados},
        {"full base without rate", {{"TRIBUTACAO", Integral}, {"ALIQUOTA", dinheiro(u"0")}},
         "O valor da ALÍQUOTA tem que ser maior que zero!!!", "ALIQUOTA", PaginaProduto::Dados},
        {"full base needs no reduction", {{"TRIBUTACAO", Integral}, {"ALIQUOTA", dinheiro(u"18")}}, {}, "",
         PaginaProduto::Dados},
        {"reduced base without reduction", {{"TRIBUTACAO", Reduzida}, {"ALIQUOTA", dinheiro(u"18")}},
         "O valor da REDUÇÃO tem que ser maior que zero!!!", "BASECALCULO", PaginaProduto::Dados},
        {"raw material without conversion", {{"MATERIAPRIMA", std::int64_t(1)}},
         "Ao ligar o produto a uma matéria-prima, você deve informar um valor de conversão!!!",
         "QUANTIDADECONVERSAO", PaginaProduto::MateriaPrima},
        {"conversion without raw material", {{"QUANTIDADECONVERSAO", fb::toValue(Quantity::fromRaw(500))}},
         "Ao cadastrar uma quantidade de conversão, você deve ligar o produto a uma matéria-prima!!!",
         "MATERIAPRIMA", PaginaProduto::MateriaPrima},
        {"discount of exactly 100", {{"DESCPROMVISTA", dinheiro(u"100")}, {"DESCPROMPRAZO", dinheiro(u"100")}}, {},
         "", PaginaProduto::Dados},
        {"cash discount below zero",
         {{"DESCPROMVISTA", dinheiro(u"-0,01")}, {"DESCPROMPRAZO", dinheiro(u"-5")}},
         "O Desconto Promocional não pode ser negativo!!!", "DESCPROMVISTA", PaginaProduto::Promocao},
        {"credit discount below zero before a cash discount above 100",
         {{"DESCPROMVISTA", dinheiro(u"100,01")}, {"DESCPROMPRAZO", dinheiro(u"-1")}},
         "O Desconto Promocional não pode ser negativo!!!", "DESCPROMPRAZO", PaginaProduto::Promocao},
        {"credit discount above 100", {{"DESCPROMPRAZO", dinheiro(u"100,01")}},
         "O Desconto Promocional máximo é de 100%!!!", "DESCPROMPRAZO", PaginaProduto::Promocao},
    };
    Consulta &produtos = consulta(consultas::TBProdutos);
    for (const Caso &caso : casos) {
        // Each case starts from a new row that would pass every check, so a failure can only come
        // from the fields the case changes.
        produtos.insere();
        produtos.setCampo(QStringLiteral("CODIGO"), QStringLiteral("7891"));
        produtos.setCampo(QStringLiteral("PRODUTO"), QStringLiteral("DIPIRONA 500MG"));
        produtos.setCampo(QStringLiteral("PRECOVENDA"), dinheiro(u"4,5"));
        produtos.setCampo(QStringLiteral("UNIDADE"), QStringLiteral("UN"));
        produtos.setCampo(QStringLiteral("TRIBUTACAO"), QStringLiteral("Isenta"));
        // Applied after the valid values, so that the case's own values replace them.
        for (const auto &[coluna, valor] : caso.campos)
            produtos.setCampo(QLatin1String(coluna), valor);
        const std::optional<FalhaCadastro> falha = VerificaProduto(produtos);
        if (caso.mensagem.isEmpty()) {
            // The message is read only if the expectation fails, which is just when falha holds a
            // value.
            EXPECT_FALSE(falha) << caso.nome << ": " << falha->mensagem.toStdString();
        } else {
            // Message, field and page are compared together, so the right text pointing at the
            // wrong field also fails.
            EXPECT_EQ(falha, (FalhaCadastro{caso.mensagem, QLatin1String(caso.campo), caso.pagina})) << caso.nome;
        }
        // The row is never posted; dropping it lets the next case insert into the same dataset.
        produtos.cancela();
    }
}

TEST_F(CadastroProduto, ADuplicateCodeOrAuxiliaryCodeHasItsOwnMessage)
{
    produto(QStringLiteral("111"), QStringLiteral("A"));
    db.execute(QStringLiteral("UPDATE PRODUTOS SET CODIGOAUXILIAR = 'AUX' WHERE CODIGO = '111'"));
    // Code 111 repeats the existing product's code with a new auxiliary code; 222 is a new code
    // that repeats the auxiliary code AUX. Either collision must give the same message.
    for (const auto &[codigo, auxiliar] : {std::pair{"111", "OUTRO"}, std::pair{"222", "AUX"}}) {
        consulta(consultas::TBProdutos).insere();
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("CODIGO"), QString::fromLatin1(codigo));
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("CODIGOAUXILIAR"), QString::fromLatin1(auxiliar));
        try {
            consulta(consultas::TBProdutos).grava();
            ADD_FAILURE() << codigo << " was posted";
        } catch (const std::exception &erro) {
            EXPECT_EQ(mensagemFalhaGravacaoProduto(exceptionText(erro)),
                      QStringLiteral("Código de Barras ou Código Auxiliar já cadastrado em outro produto!!!"));
        }
        // Drops the refused row before the next pair inserts on the same dataset.
        consulta(consultas::TBProdutos).cancela();
    }
    // An error that is not a duplicate keeps its own text.
    EXPECT_EQ(mensagemFalhaGravacaoProduto(QStringLiteral("lock conflict")), QStringLiteral("lock conflict"));
}

// A sale 90 days old still blocks the deletion and one 91 days old does not. An invoice item
// blocks it at any age: product 6 has only an old sale, 400 days back, and is kept because of its
// item.
TEST_F(CadastroProduto, AProductMovedInTheLastNinetyDaysIsNotDeleted)
{
    struct Caso
    {
        const char *codigo;
        int diasDaVenda;   // -1: no sale
        // Only the sign matters: the item is inserted without a date, so 800 and 3 both just mean
        // that one exists.
        int diasDaEntrada; // -1: no invoice item
        bool excluido;
    } casos[] = {
        {"1", -1, -1, true}, {"2", 89, -1, false}, {"3", 90, -1, false},
        {"4", 91, -1, true}, {"5", -1, 800, false}, {"6", 400, 3, false},
    };
    int sequencial = 0;
    for (const Caso &c : casos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        produto(codigo, QStringLiteral("PRODUTO ") + codigo);
        ++sequencial;
        // The server counts back from its own CURRENT_DATE, so the 89, 90 and 91 day cases stay at
        // the limit whatever day the test runs.
        if (c.diasDaVenda >= 0)
            db.execute(QStringLiteral("INSERT INTO VENDAS (SEQUENCIAL, CODIGOPRODUTO, DATA)"
                                      " VALUES (?, ?, DATEADD(? DAY TO CURRENT_DATE))"),
                       {std::int64_t(sequencial), codigo, std::int64_t(-c.diasDaVenda)});
        if (c.diasDaEntrada >= 0)
            db.execute(QStringLiteral("INSERT INTO ITENSENTRADASESAIDAS (SEQUENCIAL, CODIGOPRODUTO) VALUES (?, ?)"),
                       {std::int64_t(sequencial), codigo});
    }
    // A code that would end a pasted statement's text is only a value.
    produto(QStringLiteral("7' OR '1'='1"), QStringLiteral("ASPAS"));

    // Loaded after the inserts, so that localiza can find each product in the dataset.
    FiltraProdutos(dm, consulta(consultas::TBProdutos), {}, QString());
    for (const Caso &c : casos) {
        // Emptied for each product, so that the texts compared below belong to this deletion
        // alone.
        mensagens.asked.clear();
        // ExcluiProduto receives no code and works on the dataset's current row, so going on after
        // a failed search could delete another product.
        ASSERT_TRUE(consulta(consultas::TBProdutos).localiza(QStringLiteral("CODIGO"), QString::fromLatin1(c.codigo)));
        EXPECT_EQ(ExcluiProduto(dm, consulta(consultas::TBProdutos)), c.excluido) << c.codigo;
        // A deletion that goes through shows no message at all, not even a question; a refused one
        // shows exactly one.
        EXPECT_EQ(mensagens.texts(), c.excluido ? QStringList() : QStringList{MensagemProdutoMovimentado})
            << c.codigo;
        // Looks in the table itself, since the returned value alone would not prove that the row
        // went or stayed.
        EXPECT_EQ(db.query(QStringLiteral("SELECT 1 FROM PRODUTOS WHERE CODIGO = ?"), {QString::fromLatin1(c.codigo)})
                      .empty(),
                  c.excluido)
            << c.codigo;
    }
    // This product has no movement, but others have sales by now. If the quotes were read as SQL,
    // the condition would hold for those rows and the answer would be true.
    EXPECT_FALSE(ProdutoMovimentado(dm.QExec, QStringLiteral("7' OR '1'='1")));
}

// The code, the auxiliary code and the beginning of the name are alternatives, and the filters
// then apply to whichever matched. Expected lists are in name order, not code order: AM gives
// AMBROXOL (333) before AMOXICILINA (111).
TEST_F(CadastroProduto, EveryFilterNarrowsAMatchOfCodeAuxiliaryCodeOrName)
{
    classe(1, QStringLiteral("MEDICAMENTOS"));
    classe(2, QStringLiteral("PERFUMARIA"));
    subclasse(10, 1, QStringLiteral("GENERICOS"));
    subclasse(11, 1, QStringLiteral("ETICOS"));
    // Each product differs in what a filter looks at: 222 is in class 2 with no subclass, 333 has
    // no stock, and 444 has AMOXI only in the middle of its name.
    produto(QStringLiteral("111"), QStringLiteral("AMOXICILINA"), "10.00", 1, 10, "5");
    produto(QStringLiteral("222"), QStringLiteral("AMOXICILINA SUSP"), "10.00", 2, std::nullopt, "5");
    produto(QStringLiteral("333"), QStringLiteral("AMBROXOL"), "10.00", 1, 11, "0");
    produto(QStringLiteral("444"), QStringLiteral("SABONETE AMOXI"), "10.00", 1, 10, "2");
    db.execute(QStringLiteral("UPDATE PRODUTOS SET CODIGOAUXILIAR = '999' WHERE CODIGO = '222'"));

    struct Caso
    {
        const char *pesquisa;
        // Class, subclass and in-stock only, in that order. With {1, no subclass, true}, AM loses
        // 222 to the class and 333 to the stock, which leaves 111.
        FiltroProdutos filtro;
        // With "Y" the text may be anywhere in the name, so AMOXI also finds SABONETE AMOXI; with
        // "N" the name must begin with it.
        const char *enterParaPesquisar;
        QStringList codigos;
    } casos[] = {
        {"AM", {}, "N", {"333", "111", "222"}},
        {"AMOXI", {}, "Y", {"111", "222", "444"}},
        {"222", {}, "N", {"222"}},
        {"999", {}, "N", {"222"}},
        // A code match is still held to the class, the subclass and the stock.
        {"222", {1, std::nullopt, false}, "N", {}},
        {"999", {1, std::nullopt, false}, "N", {}},
        {"333", {std::nullopt, std::nullopt, true}, "N", {}},
        {"333", {1, 10, false}, "N", {}},
        {"333", {1, 11, false}, "N", {"333"}},
        {"AM", {1, std::nullopt, false}, "N", {"333", "111"}},
        {"AM", {1, std::nullopt, true}, "N", {"111"}},
        {"AMOXI", {1, 10, true}, "Y", {"111", "444"}},
        // Without its class the subclass does not filter.
        {"AM", {std::nullopt, 11, false}, "N", {"333", "111", "222"}},
        {"' OR 1=1 --", {}, "N", {}},
    };
    for (const Caso &c : casos) {
        // Set before the search, because the mode comes from this table and not from an argument
        // of FiltraProdutos.
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = ?"), {QString::fromLatin1(c.enterParaPesquisar)});
        FiltraProdutos(dm, consulta(consultas::TBProdutos), c.filtro, QString::fromLatin1(c.pesquisa));
        QStringList codigos;
        for (const fb::Row &linha : consulta(consultas::TBProdutos).linhas())
            codigos << linha.string(QStringLiteral("CODIGO"));
        EXPECT_EQ(codigos, c.codigos) << c.pesquisa;
    }
    // The three searches in one group; the codes travel as parameters.
    EXPECT_EQ(WhereProdutos({1, 10, true}),
              (QStringList{QStringLiteral("WHERE ((P.CODIGO = CAST(:PRODUTO AS VARCHAR(120)))"),
                           QStringLiteral("OR (P.CODIGOAUXILIAR = CAST(:PRODUTO AS VARCHAR(120)))"),
                           QStringLiteral("OR (P.PRODUTO STARTING WITH :PRODUTO))"),
                           QStringLiteral("AND (P.SECAO = :SECAO)"), QStringLiteral("AND (P.SUBSECAO = :SUBSECAO)"),
                           QStringLiteral("AND (P.ESTOQUEATUAL <> 0)")}));
}

} // namespace
