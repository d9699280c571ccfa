// The record rules of the back office's shared datasets, posted through the
// datasets as the register forms post them.

#include "backoffice/catalogo/ConsultasCatalogo.h"
#include "backoffice/clientes/ConsultasClientes.h"
#include "backoffice/cobranca/ConsultasCobranca.h"
#include "backoffice/convenios/ConsultasConvenios.h"
#include "backoffice/entregas/ConsultasEntregas.h"
#include "backoffice/farmaciapopular/ConsultasFarmaciaPopular.h"
#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "backoffice/notasfiscais/ConsultasNotasFiscais.h"
#include "common/fb/FbError.h"
#include "tests/backoffice/dados/ModuloRetaguarda.h"
#include "tests/support/DbTestHelpers.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// Money counts in ten-thousandths, so unidades(10) is raw 100000. Amounts with a fraction are
// written raw in the tests: 45000 is 4.50 and 333300 is 33.33.
Money unidades(std::int64_t n) { return Money::fromRaw(n * 10000); }

// GoogleTest builds a new fixture for each test, so rows and generator values never pass from one
// test to the next. They do pass from one case to the next inside a test's loop, which is why
// several loops reset rows first.
class RegrasRegistros : public test::ModuloRetaguarda
{
protected:
    // Reads the row by SQL instead of asking the dataset, so a check sees what was stored and not
    // what the dataset still holds. Gives nullopt when no product has the code.
    std::optional<fb::Row> produto(const QString &codigo)
    {
        const auto linhas = db.query(QStringLiteral("SELECT * FROM PRODUTOS WHERE CODIGO = ?"), {codigo});
        if (linhas.empty())
            return std::nullopt;
        return linhas.front();
    }

    // Adds the settings row with the fixed code 1. A caller that changes the setting between cases
    // empties PADRAO first, so that one row alone decides.
    void padraoPesagem(const char *exibe)
    {
        db.execute(QStringLiteral("INSERT INTO PADRAO (CODIGO, EXIBEDESCONTOPRODUTOPESAGEM) VALUES (1, ?)"),
                   {QString::fromLatin1(exibe)});
    }
};

// Runs one insert and one edit through each dataset and compares the key with the value read from
// the generator just before. It shows that the key is drawn at the post, once, and never again for
// the same row.
TEST_F(RegrasRegistros, NewRowsTakeTheirKeysFromTheirGeneratorsWhenPosted)
{
    struct Caso
    {
        // A pointer can be kept here because the fixture makes one dataset for each definition and
        // gives that same one at every later call.
        Consulta *consulta;
        const char *chave;
        const char *gerador;
        const char *coluna; // a text column to fill
        fb::Value valor;
        bool doTerminal = false; // a per-terminal work row: CAIXA 1
    };
    // The key is not CODIGO everywhere: MOVIMENTO, ITEM and SEQUENCIAL appear too, so each case
    // names its key column along with its generator.
    const Caso casos[] = {
        {&dm.TBPadrao, "CODIGO", "GEN_PADRAO_ID", "NOME", QStringLiteral("FILIAL")},
        {&consulta(consultas::TBSecao), "CODIGO", "GEN_SECAO_ID", "SECAO", QStringLiteral("MEDICAMENTOS")},
        {&consulta(consultas::TBSubsecao), "CODIGO", "GEN_SUBSECAO_ID", "NOME", QStringLiteral("ANALGESICOS")},
        {&dm.TBFuncionarios, "CODIGO", "GEN_FUNCIONARIOS_ID", "NOME", QStringLiteral("BALCONISTA")},
        {&consulta(consultas::TBConvenios), "CODIGO", "GEN_CONVENIOS_ID", "NOME", QStringLiteral("METALURGICA")},
        {&consulta(consultas::TBFormasPag), "CODIGO", "GEN_FORMASPAGAMENTO_ID", "NOME", QStringLiteral("A VISTA")},
        {&consulta(consultas::TBFornecedores), "CODIGO", "GEN_FORNECEDORES_ID", "NOME", QStringLiteral("DISTRIBUIDORA")},
        {&dm.TBECF, "CODIGO", "GEN_ECF_ID", "MARCA", QStringLiteral("IMPRESSORA")},
        {&consulta(consultas::TBCartoes), "CODIGO", "GEN_CARTOES_ID", "DESCRICAO", QStringLiteral("CREDITO")},
        {&consulta(consultas::TBEntregadores), "CODIGO", "GEN_ENTREGADORES_ID", "NOME", QStringLiteral("MOTOBOY")},
        {&consulta(consultas::TBSetorEntrega), "CODIGO", "GEN_SETORESENTREGA_ID", "NOME", QStringLiteral("CENTRO")},
        {&consulta(consultas::TBClassePreco), "CODIGO", "GEN_CLASSEPRECOS_ID", "NOME", QStringLiteral("GENERICOS")},
        {&consulta(consultas::TBMateriaPrima), "CODIGO", "GEN_MATERIAPRIMA_ID", "MATERIAPRIMA", QStringLiteral("ALCOOL")},
        {&consulta(consultas::TBConfigNota), "CODIGO", "GEN_CONFIGURACAONOTASFISCAIS_ID", "DESCRICAO", QStringLiteral("COMPRA")},
        {&consulta(consultas::TBClientes), "CODIGO", "GEN_CLIENTES_ID", "NOME", QStringLiteral("MARIA")},
        {&consulta(consultas::TBLancFin), "CODIGO", "GEN_LANCAMENTOSFINANCEIROS_ID", "NOME", QStringLiteral("VENDAS")},
        {&consulta(consultas::TBContas), "CODIGO", "GEN_CONTAS_ID", "DESCRICAO", QStringLiteral("CAIXA GERAL")},
        {&consulta(consultas::TBDespesasReceitas), "MOVIMENTO", "GEN_DESPESAS_ID", "DESCRICAO", QStringLiteral("ALUGUEL")},
        {&consulta(consultas::TBCarta), "CODIGO", "GEN_CONFIGCARTACOBRANCA_ID", "DESCRICAO", QStringLiteral("PRIMEIRO AVISO")},
        {&consulta(consultas::TBAuxNota), "ITEM", "GEN_AUXDADOSNOTA_ID", "NOME", QStringLiteral("DISTRIBUIDORA"), true},
        {&consulta(consultas::TBConfigEMail), "SEQUENCIAL", "GEN_CONFIGURACAOEMAIL_ID", "ASSUNTO", QStringLiteral("Boleto")},
    };
    // Read back after posting: every ledger item listed.
    consulta(consultas::TBLancFin).parametro(QStringLiteral("NOME"), QString());
    for (const Caso &c : casos) {
        // Drawn once before, so that a key equal to the generator's first
        // value could not pass by chance.
        db.query(QStringLiteral("SELECT GEN_ID(%1, 5) FROM RDB$DATABASE").arg(QLatin1String(c.gerador)));
        // Read after the draw of 5 and before the insert. A generator standing at 0 goes to 5, and
        // the key expected is 6.
        const std::int64_t esperado = proximoValor(c.gerador);
        c.consulta->insere();
        EXPECT_TRUE(fb::isNull(c.consulta->campo(QLatin1String(c.chave)))) << c.gerador << ": drawn before the post";
        c.consulta->setCampo(QLatin1String(c.coluna), c.valor);
        if (c.doTerminal)
            c.consulta->setCampo(QStringLiteral("CAIXA"), std::int64_t(1));
        // A failed post ends the whole test, since the checks and the edit below need the stored
        // row.
        ASSERT_TRUE(c.consulta->grava()) << c.gerador;
        EXPECT_EQ(fb::toInteger(c.consulta->campo(QLatin1String(c.chave))), esperado) << c.gerador;
        // The field alone could show a key that never reached the table, so the stored row is
        // counted by that key as well.
        EXPECT_EQ(test::countOf(dm.IBDolvero,
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(c.consulta->tabela(), QLatin1String(c.chave)),
                                {esperado}),
                  1)
            << c.gerador;

        // Changing the row keeps its key and draws nothing.
        c.consulta->edita();
        // The edit has to change a value, so that the second post has something to write while the
        // key stays as it was.
        c.consulta->setCampo(QLatin1String(c.coluna), QStringLiteral("OUTRO"));
        ASSERT_TRUE(c.consulta->grava()) << c.gerador;
        // With an expected key of 6 the next value must now be 7: the insert drew one and the edit
        // none.
        EXPECT_EQ(proximoValor(c.gerador), esperado + 1) << c.gerador;
    }
}

// A row of PESAUTOR carries two numbers: CODIGO is the code of the customer it belongs to, and
// NUMERO comes from the row's own generator. The test sets neither field and expects both to be
// filled.
TEST_F(RegrasRegistros, AnAuthorisedPersonBelongsToTheCustomerBeingEdited)
{
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (7, 'JOAO')"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (8, 'ANA')"));
    // The empty text lists every customer, so that localiza can move to number 7 with number 8
    // also in the list.
    consulta(consultas::TBClientes).parametro(QStringLiteral("NOME"), QString());
    consulta(consultas::TBClientes).abre();
    ASSERT_TRUE(consulta(consultas::TBClientes).localiza(QStringLiteral("CODIGO"), std::int64_t(7)));
    // Read before the insert, because the post draws this value and moves the generator on.
    const std::int64_t numero = proximoValor("GEN_PESAUTOR_ID");

    // The customer's code is given only as the query's parameter. It is not set as a field of the
    // new row, so the 7 checked below has to come from the dataset's own rule.
    consulta(consultas::TBPesAutor).parametro(QStringLiteral("CODIGO"), std::int64_t(7));
    consulta(consultas::TBPesAutor).insere();
    consulta(consultas::TBPesAutor).setCampo(QStringLiteral("NOME"), QStringLiteral("FILHA"));
    ASSERT_TRUE(consulta(consultas::TBPesAutor).grava());
    const auto gravadas = db.query(QStringLiteral("SELECT CODIGO, NUMERO, NOME FROM PESAUTOR"));
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].integer(QStringLiteral("CODIGO")), 7);
    EXPECT_EQ(gravadas[0].integer(QStringLiteral("NUMERO")), numero);
}

// Covers both ways of filling in a code: one left blank is drawn from the generator, and a typed
// one is stored as it is without using up a number.
TEST_F(RegrasRegistros, ABlankCodeIsGeneratedAndATypedOneKeptWithTheGeneratorUntouched)
{
    // Moves both generators to known places, because the table below holds the resulting codes as
    // constants. Changing 41 or 980 means changing those codes too. A generator keeps its new
    // value whatever happens to the transaction.
    db.query(QStringLiteral("SELECT GEN_ID(GEN_LABORATORIOS, 41), GEN_ID(GEN_PRODUTOS, 980) FROM RDB$DATABASE"));

    struct Caso
    {
        Consulta *consulta;
        const char *gerador;
        fb::Value digitado;   // NULL: left blank
        fb::Value esperado;
        const char *outraColuna;
    };
    // The order matters, as the cases share two generators. The first blank product code takes
    // CODKS981 and the one made of spaces takes CODKS982; the typed codes in between and after
    // draw nothing.
    const Caso casos[] = {
        {&consulta(consultas::TBLaboratorios), "GEN_LABORATORIOS", fb::Value{}, std::int64_t(15042), "NOME"},
        {&consulta(consultas::TBLaboratorios), "GEN_LABORATORIOS", std::int64_t(7), std::int64_t(7), "NOME"},
        {&consulta(consultas::TBProdutos), "GEN_PRODUTOS", fb::Value{}, QStringLiteral("CODKS981"), "PRODUTO"},
        {&consulta(consultas::TBProdutos), "GEN_PRODUTOS", QStringLiteral("   "), QStringLiteral("CODKS982"), "PRODUTO"},
        {&consulta(consultas::TBProdutos), "GEN_PRODUTOS", QStringLiteral("7891234567895"), QStringLiteral("7891234567895"), "PRODUTO"},
    };
    for (const Caso &c : casos) {
        // Read anew for each case, since an earlier case may have drawn from the same generator.
        const std::int64_t antes = proximoValor(c.gerador);
        c.consulta->insere();
        // For NULL the field is not touched at all, which is a different input from the case that
        // sets three spaces.
        if (!fb::isNull(c.digitado))
            c.consulta->setCampo(QStringLiteral("CODIGO"), c.digitado);
        c.consulta->setCampo(QLatin1String(c.outraColuna), QStringLiteral("NOVO"));
        ASSERT_TRUE(c.consulta->grava()) << fb::displayText(c.esperado).toStdString();
        EXPECT_EQ(c.consulta->campo(QStringLiteral("CODIGO")), c.esperado);
        EXPECT_EQ(test::countOf(dm.IBDolvero,
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGO = ?").arg(c.consulta->tabela()),
                                {c.esperado}),
                  1)
            << fb::displayText(c.esperado).toStdString();
        // Blank means NULL or nothing but spaces, the two inputs for which the generator must move
        // by exactly one.
        const bool gerado = fb::isNull(c.digitado) || fb::displayText(c.digitado).trimmed().isEmpty();
        EXPECT_EQ(proximoValor(c.gerador), gerado ? antes + 1 : antes) << fb::displayText(c.esperado).toStdString();
    }
}

// A code of seven characters beginning with 2 marks a weighed product. Its post clears the
// fractional prices, and copies the cash promotion over the term one when the company's setting is
// N.
TEST_F(RegrasRegistros, WeighedProductsFollowTheCompanysPromotionSettingAndLoseTheirFractionalPrices)
{
    struct Caso
    {
        const char *codigo;
        const char *exibeDesconto;
        bool pesado;
        bool copiaPromocao;
    };
    // The first two cases differ only in the setting: Y stops the copy of the promotion but not
    // the clearing. The last two each break one half of the code rule, and their setting is N to
    // show that the setting alone copies nothing.
    const Caso casos[] = {
        {"2000123", "N", true, true},
        {"2000124", "Y", true, false},
        {"20001250", "N", false, false}, // eight characters: not weighed
        {"3000126", "N", false, false},  // seven, but not beginning with 2
    };
    for (const Caso &c : casos) {
        // Leaves a single settings row for the case. Nothing is reopened afterwards, so the post
        // has to follow the setting as it is stored now.
        db.execute(QStringLiteral("DELETE FROM PADRAO"));
        padraoPesagem(c.exibeDesconto);
        const QString codigo = QString::fromLatin1(c.codigo);
        consulta(consultas::TBProdutos).insere();
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("CODIGO"), codigo);
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("PRODUTO"), QStringLiteral("QUEIJO"));
        // The cash pair (10 and 4.50) differs from the term pair (3 and 4.80) in both columns, so
        // a copy of only one of them would show.
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("DESCPROMVISTA"), fb::toValue(unidades(10)));
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("PRECOPROMVISTA"), fb::toValue(Money::fromRaw(45000)));
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("DESCPROMPRAZO"), fb::toValue(unidades(3)));
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("PRECOPROMPRAZO"), fb::toValue(Money::fromRaw(48000)));
        // All five fractional columns are filled before the post, so that a null found afterwards
        // can only mean they were cleared.
        for (const char *coluna : {"PRECOPROMFRACVISTA", "PRECOPROMFRACPRAZO", "PRECOFRACIONADO"})
            consulta(consultas::TBProdutos).setCampo(QLatin1String(coluna), fb::toValue(Money::fromRaw(12000)));
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("PRECOPROPORCIONAL"), QStringLiteral("Y"));
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("QUANTIDADEFRACIONADO"), fb::toValue(Quantity::fromRaw(500)));
        ASSERT_TRUE(consulta(consultas::TBProdutos).grava()) << c.codigo;

        const std::optional<fb::Row> gravado = produto(codigo);
        ASSERT_TRUE(gravado) << c.codigo;
        EXPECT_EQ(gravado->money(QStringLiteral("DESCPROMPRAZO")), c.copiaPromocao ? unidades(10) : unidades(3))
            << c.codigo;
        EXPECT_EQ(gravado->money(QStringLiteral("PRECOPROMPRAZO")),
                  c.copiaPromocao ? Money::fromRaw(45000) : Money::fromRaw(48000))
            << c.codigo;
        // Depends on the code alone: 2000124 keeps its own term promotion and still loses these
        // values.
        for (const char *coluna : {"PRECOPROMFRACVISTA", "PRECOPROMFRACPRAZO", "PRECOFRACIONADO", "PRECOPROPORCIONAL",
                                   "QUANTIDADEFRACIONADO"})
            EXPECT_EQ(gravado->isNull(QLatin1String(coluna)), c.pesado) << c.codigo << " " << coluna;
    }
}

// The rule is applied when an existing product is posted with another taxation: three kinds set
// rate and base to zero, while the full base leaves 18 and 33.33 alone.
TEST_F(RegrasRegistros, UntaxedProductsLoseTheirBaseAndRateOnTheNextPost)
{
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, TRIBUTACAO, ALIQUOTA, BASECALCULO)"
                              " VALUES ('789', 'XAROPE', 'Base de Cálculo Reduzida', 18, 33.33)"));
    // The search text is the product's code, which brings just this row; the quantity is asserted
    // because the edits below act on the current row.
    consulta(consultas::TBProdutos).parametro(QStringLiteral("PRODUTO"), QStringLiteral("789"));
    consulta(consultas::TBProdutos).abre();
    ASSERT_EQ(consulta(consultas::TBProdutos).quantidade(), 1);

    struct Caso
    {
        const char *tributacao;
        bool zera;
    };
    const Caso casos[] = {
        {"Base de Cálculo Integral", false},
        {"Isenta", true},
        {"Não Tributada", true},
        {"Substituição Tributária", true},
    };
    for (const Caso &c : casos) {
        // An earlier case may have left zeros, so both values are put back by SQL and the dataset
        // is read again before the edit. Without this a later case could pass on the zeros of the
        // one before.
        db.execute(QStringLiteral("UPDATE PRODUTOS SET ALIQUOTA = 18, BASECALCULO = 33.33 WHERE CODIGO = '789'"));
        consulta(consultas::TBProdutos).atualiza();
        consulta(consultas::TBProdutos).edita();
        // These texts have accented letters and are decoded as UTF-8, unlike the plain ASCII ones
        // elsewhere that go through fromLatin1.
        consulta(consultas::TBProdutos).setCampo(QStringLiteral("TRIBUTACAO"), QString::fromUtf8(c.tributacao));
        ASSERT_TRUE(consulta(consultas::TBProdutos).grava()) << c.tributacao;
        const std::optional<fb::Row> gravado = produto(QStringLiteral("789"));
        // The cleared value is a stored zero and not NULL, which would not compare equal to
        // Money().
        EXPECT_EQ(gravado->money(QStringLiteral("ALIQUOTA")), c.zera ? Money() : unidades(18)) << c.tributacao;
        EXPECT_EQ(gravado->money(QStringLiteral("BASECALCULO")), c.zera ? Money() : Money::fromRaw(333300))
            << c.tributacao;
    }
}

// The limit is the quantity sold less what was already returned. Exactly the balance is accepted;
// one more makes grava give false, with one message and no change to the table.
TEST_F(RegrasRegistros, AReversalAboveTheBalanceIsRefusedAndWritesNothing)
{
    db.execute(QStringLiteral("INSERT INTO VENDASFARMACIAPOPULAR (CODIGOVENDA, DATA) VALUES (10, CURRENT_DATE)"));
    // Sold 5 with 2 already returned leaves 3, so the cases below sit on the limit and just past
    // it.
    db.execute(QStringLiteral("INSERT INTO ITENSVENDAFARMACIAPOPULAR (CODIGOVENDA, CODIGOPRODUTO, QUANTIDADE,"
                              " QUANTIDADEEXTORNADA) VALUES (10, '789', 5, 2)"));
    // Must be in place before the first post and live until the end of the test, because it
    // answers the refusal's message and records its text.
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    consulta(consultas::TBFPIVendas).parametro(QStringLiteral("CODIGOVENDA"), std::int64_t(10));
    consulta(consultas::TBFPIVendas).abre();

    struct Caso
    {
        std::int64_t aExtornar;
        bool aceito;
    };
    for (const Caso &c : {Caso{3, true}, Caso{4, false}}) {
        // The accepted case stores 3. Setting NULL again lets the refused case prove that nothing
        // was written.
        db.execute(QStringLiteral("UPDATE ITENSVENDAFARMACIAPOPULAR SET QUANTIDADEAEXTORNAR = NULL"));
        consulta(consultas::TBFPIVendas).atualiza();
        // Drops the messages of the case before, so that the comparison below sees only those of
        // this post.
        mensagens.asked.clear();
        consulta(consultas::TBFPIVendas).edita();
        consulta(consultas::TBFPIVendas).setCampo(QStringLiteral("QUANTIDADEAEXTORNAR"), fb::toValue(unidades(c.aExtornar)));

        EXPECT_EQ(consulta(consultas::TBFPIVendas).grava(), c.aceito) << c.aExtornar;
        EXPECT_EQ(mensagens.texts(), c.aceito ? QStringList{}
                                              : QStringList{QStringLiteral(
                                                    "Quantidade a extornar excede a quantidade vendida!!!")})
            << c.aExtornar;
        const auto gravado = db.query(QStringLiteral("SELECT QUANTIDADEAEXTORNAR FROM ITENSVENDAFARMACIAPOPULAR"));
        EXPECT_EQ(gravado.front().money(QStringLiteral("QUANTIDADEAEXTORNAR")),
                  c.aceito ? std::optional<Money>(unidades(c.aExtornar)) : std::nullopt)
            << c.aExtornar;
        // The refused row is back to what is stored, not left in edit.
        EXPECT_FALSE(consulta(consultas::TBFPIVendas).editando());
        EXPECT_EQ(fb::toMoney(consulta(consultas::TBFPIVendas).campo(QStringLiteral("QUANTIDADEAEXTORNAR"))),
                  c.aceito ? std::optional<Money>(unidades(c.aExtornar)) : std::nullopt);
    }
}

// The exit date is cleared by the status being posted, whatever the status before it was.
TEST_F(RegrasRegistros, AChequeInTheTillOrReturnedHasNoExitDate)
{
    struct Caso
    {
        const char *status;
        bool limpa;
    };
    // The two spellings of the till status show that letter case does not matter; DEPOSITADO shows
    // that a date survives a status outside the rule.
    const Caso casos[] = {{"EM CAIXA", true}, {"em Caixa", true}, {"Devolvido", true}, {"DEPOSITADO", false}};
    for (const Caso &c : casos) {
        db.execute(QStringLiteral("DELETE FROM CHEQUES"));
        // Starts from a status outside the rule and with a date filled in, so that the clearing is
        // seen to come from the post.
        db.execute(QStringLiteral("INSERT INTO CHEQUES (VENDA, VALOR, STATUS, DATADASAIDA)"
                                  " VALUES (1, 50, 'REPASSADO', '2024-03-01')"));
        // The row was replaced by SQL, so the dataset must read it before it can be edited.
        consulta(consultas::TBCheques).atualiza();
        ASSERT_EQ(consulta(consultas::TBCheques).quantidade(), 1);
        consulta(consultas::TBCheques).edita();
        consulta(consultas::TBCheques).setCampo(QStringLiteral("STATUS"), QString::fromLatin1(c.status));
        ASSERT_TRUE(consulta(consultas::TBCheques).grava()) << c.status;
        const auto gravado = db.query(QStringLiteral("SELECT DATADASAIDA FROM CHEQUES"));
        EXPECT_EQ(gravado.front().isNull(QStringLiteral("DATADASAIDA")), c.limpa) << c.status;
        // Read again after the post: the grid shows what is stored.
        EXPECT_EQ(fb::isNull(consulta(consultas::TBCheques).campo(QStringLiteral("DATADASAIDA"))), c.limpa) << c.status;
    }
}

// DESCTIPO is never set here: it has to follow from TIPO, R giving RECEITA, and be there after the
// post without the test opening the dataset again.
TEST_F(RegrasRegistros, ALedgerItemShowsItsComputedKindRightAfterThePost)
{
    // The empty text lists every item, so the new one is still found when the dataset reads its
    // rows back.
    consulta(consultas::TBLancFin).parametro(QStringLiteral("NOME"), QString());
    consulta(consultas::TBLancFin).insere();
    consulta(consultas::TBLancFin).setCampo(QStringLiteral("NOME"), QStringLiteral("VENDAS"));
    consulta(consultas::TBLancFin).setCampo(QStringLiteral("TIPO"), QStringLiteral("R"));
    ASSERT_TRUE(consulta(consultas::TBLancFin).grava());
    EXPECT_EQ(fb::toText(consulta(consultas::TBLancFin).campo(QStringLiteral("DESCTIPO"))), QStringLiteral("RECEITA"));
}

// A failing generator is reported differently from a refused rule: grava throws instead of giving
// false, and the row stays in edit with what was typed.
TEST_F(RegrasRegistros, AGeneratorThatFailsStopsThePostWithTheServersMessage)
{
    // Without the right to use the sequence, the draw of the key fails on the server, before there
    // is a key to insert the row with.
    db.executeImmediate(QStringLiteral("REVOKE USAGE ON SEQUENCE GEN_SECAO_ID FROM USUARIO"));
    // Connects after the right is taken away and before the dataset is first used, so that the
    // post runs without it.
    dm.Conecta();
    consulta(consultas::TBSecao).insere();
    consulta(consultas::TBSecao).setCampo(QStringLiteral("SECAO"), QStringLiteral("PERFUMARIA"));
    EXPECT_THROW(consulta(consultas::TBSecao).grava(), fb::FbError);
    EXPECT_TRUE(consulta(consultas::TBSecao).editando());
    // The table starts without sections, so a count of zero shows that the failed post left no row
    // behind.
    EXPECT_EQ(test::countOf(dm.IBDolvero, QStringLiteral("SELECT COUNT(*) FROM SECAO")), 0);
}

} // namespace
