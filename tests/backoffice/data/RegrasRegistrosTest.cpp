// The record rules of the back office's shared datasets, posted through the
// datasets as the register forms post them.

#include "common/fb/FbError.h"
#include "tests/backoffice/data/ModuloRetaguarda.h"
#include "tests/support/DbTestHelpers.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// Money's raw value counts ten-thousandths, so unidades(10) is raw 100000 and
// Money::fromRaw(45000) is 4.50. A raw number passed here by mistake would come out 10000 times
// too large.
Money unidades(std::int64_t n) { return Money::fromRaw(n * 10000); }

// The tests prepare rows and read them back through db, while the posts under test go through dm's
// datasets. What a rule stored is thus seen apart from what the dataset shows.
class RegrasRegistros : public test::ModuloRetaguarda
{
protected:
    // Reads the stored row by its code, not the dataset's current one, and gives nullopt when the
    // code is not stored.
    std::optional<fb::Row> produto(const QString &codigo)
    {
        const auto linhas = db.query(QStringLiteral("SELECT * FROM PRODUTOS WHERE CODIGO = ?"), {codigo});
        if (linhas.empty())
            return std::nullopt;
        return linhas.front();
    }

    void padraoPesagem(const char *exibe)
    {
        db.execute(QStringLiteral("INSERT INTO PADRAO (CODIGO, EXIBEDESCONTOPRODUTOPESAGEM) VALUES (1, ?)"),
                   {QString::fromLatin1(exibe)});
    }
};

// One loop runs the same steps on each dataset: insert with the key left empty, post and compare
// the key with the generator, then edit and post again. A further dataset with a generated key
// needs just one more line in the table.
TEST_F(RegrasRegistros, NewRowsTakeTheirKeysFromTheirGeneratorsWhenPosted)
{
    struct Caso
    {
        Consulta *consulta;
        const char *chave;
        const char *gerador;
        const char *coluna; // a text column to fill
        fb::Value valor;
        bool doTerminal = false; // a per-terminal work row: CAIXA 1
    };
    // The key is not CODIGO in all of them: TBDespesasReceitas uses MOVIMENTO, TBAuxNota ITEM and
    // TBConfigEMail SEQUENCIAL, which is why the key column is part of the case.
    const Caso casos[] = {
        {&dm.TBPadrao, "CODIGO", "GEN_PADRAO_ID", "NOME", QStringLiteral("FILIAL")},
        {&dm.TBSecao, "CODIGO", "GEN_SECAO_ID", "SECAO", QStringLiteral("MEDICAMENTOS")},
        {&dm.TBSubsecao, "CODIGO", "GEN_SUBSECAO_ID", "NOME", QStringLiteral("ANALGESICOS")},
        {&dm.TBFuncionarios, "CODIGO", "GEN_FUNCIONARIOS_ID", "NOME", QStringLiteral("BALCONISTA")},
        {&dm.TBConvenios, "CODIGO", "GEN_CONVENIOS_ID", "NOME", QStringLiteral("METALURGICA")},
        {&dm.TBFormasPag, "CODIGO", "GEN_FORMASPAGAMENTO_ID", "NOME", QStringLiteral("A VISTA")},
        {&dm.TBFornecedores, "CODIGO", "GEN_FORNECEDORES_ID", "NOME", QStringLiteral("DISTRIBUIDORA")},
        {&dm.TBECF, "CODIGO", "GEN_ECF_ID", "MARCA", QStringLiteral("IMPRESSORA")},
        {&dm.TBCartoes, "CODIGO", "GEN_CARTOES_ID", "DESCRICAO", QStringLiteral("CREDITO")},
        {&dm.TBEntregadores, "CODIGO", "GEN_ENTREGADORES_ID", "NOME", QStringLiteral("MOTOBOY")},
        {&dm.TBSetorEntrega, "CODIGO", "GEN_SETORESENTREGA_ID", "NOME", QStringLiteral("CENTRO")},
        {&dm.TBClassePreco, "CODIGO", "GEN_CLASSEPRECOS_ID", "NOME", QStringLiteral("GENERICOS")},
        {&dm.TBMateriaPrima, "CODIGO", "GEN_MATERIAPRIMA_ID", "MATERIAPRIMA", QStringLiteral("ALCOOL")},
        {&dm.TBConfigNota, "CODIGO", "GEN_CONFIGURACAONOTASFISCAIS_ID", "DESCRICAO", QStringLiteral("COMPRA")},
        {&dm.TBClientes, "CODIGO", "GEN_CLIENTES_ID", "NOME", QStringLiteral("MARIA")},
        {&dm.TBLancFin, "CODIGO", "GEN_LANCAMENTOSFINANCEIROS_ID", "NOME", QStringLiteral("VENDAS")},
        {&dm.TBContas, "CODIGO", "GEN_CONTAS_ID", "DESCRICAO", QStringLiteral("CAIXA GERAL")},
        {&dm.TBDespesasReceitas, "MOVIMENTO", "GEN_DESPESAS_ID", "DESCRICAO", QStringLiteral("ALUGUEL")},
        {&dm.TBCarta, "CODIGO", "GEN_CONFIGCARTACOBRANCA_ID", "DESCRICAO", QStringLiteral("PRIMEIRO AVISO")},
        {&dm.TBAuxNota, "ITEM", "GEN_AUXDADOSNOTA_ID", "NOME", QStringLiteral("DISTRIBUIDORA"), true},
        {&dm.TBConfigEMail, "SEQUENCIAL", "GEN_CONFIGURACAOEMAIL_ID", "ASSUNTO", QStringLiteral("Boleto")},
    };
    // Read back after posting: every ledger item listed.
    dm.TBLancFin.parametro(QStringLiteral("NOME"), QString());
    for (const Caso &c : casos) {
        // Drawn once before, so that a key equal to the generator's first
        // value could not pass by chance.
        db.query(QStringLiteral("SELECT GEN_ID(%1, 5) FROM RDB$DATABASE").arg(QLatin1String(c.gerador)));
        // proximoValor looks ahead without drawing. With a generator at 0, the step of 5 leaves it
        // at 5, esperado is 6, the post takes 6, and the check after the edit finds 7.
        const std::int64_t esperado = proximoValor(c.gerador);
        c.consulta->insere();
        EXPECT_TRUE(fb::isNull(c.consulta->campo(QLatin1String(c.chave)))) << c.gerador << ": drawn before the post";
        c.consulta->setCampo(QLatin1String(c.coluna), c.valor);
        if (c.doTerminal)
            c.consulta->setCampo(QStringLiteral("CAIXA"), std::int64_t(1));
        ASSERT_TRUE(c.consulta->grava()) << c.gerador;
        EXPECT_EQ(fb::toInteger(c.consulta->campo(QLatin1String(c.chave))), esperado) << c.gerador;
        // The dataset could show a key that never reached the table, so the row is also counted
        // there under that key.
        EXPECT_EQ(test::countOf(dm.IBDolvero,
                                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(c.consulta->tabela(), QLatin1String(c.chave)),
                                {esperado}),
                  1)
            << c.gerador;

        // Changing the row keeps its key and draws nothing.
        c.consulta->edita();
        c.consulta->setCampo(QLatin1String(c.coluna), QStringLiteral("OUTRO"));
        ASSERT_TRUE(c.consulta->grava()) << c.gerador;
        EXPECT_EQ(proximoValor(c.gerador), esperado + 1) << c.gerador;
    }
}

// The test never sets CODIGO or NUMERO on the person. The post has to supply both: the customer's
// code 7 and the next value of GEN_PESAUTOR_ID.
TEST_F(RegrasRegistros, AnAuthorisedPersonBelongsToTheCustomerBeingEdited)
{
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (7, 'JOAO')"));
    db.execute(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (8, 'ANA')"));
    dm.TBClientes.parametro(QStringLiteral("NOME"), QString());
    dm.TBClientes.abre();
    ASSERT_TRUE(dm.TBClientes.localiza(QStringLiteral("CODIGO"), std::int64_t(7)));
    // Taken before the insert, because the post moves the generator on and a later look would give
    // the following number.
    const std::int64_t numero = proximoValor("GEN_PESAUTOR_ID");

    dm.TBPesAutor.parametro(QStringLiteral("CODIGO"), std::int64_t(7));
    dm.TBPesAutor.insere();
    dm.TBPesAutor.setCampo(QStringLiteral("NOME"), QStringLiteral("FILHA"));
    ASSERT_TRUE(dm.TBPesAutor.grava());
    const auto gravadas = db.query(QStringLiteral("SELECT CODIGO, NUMERO, NOME FROM PESAUTOR"));
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].integer(QStringLiteral("CODIGO")), 7);
    EXPECT_EQ(gravadas[0].integer(QStringLiteral("NUMERO")), numero);
}

// A blank code is one never set or, for a product, one of spaces alone; it is drawn from the
// generator when posted. A typed code is stored as it is and must leave the generator where it
// was, or typed codes would leave gaps in the numbering.
TEST_F(RegrasRegistros, ABlankCodeIsGeneratedAndATypedOneKeptWithTheGeneratorUntouched)
{
    // Moves both generators to known places, so the first codes generated below end in 42 and 981,
    // one past these steps of 41 and 980. The literals hold only if nothing else has drawn from
    // the generators before.
    db.query(QStringLiteral("SELECT GEN_ID(GEN_LABORATORIOS, 41), GEN_ID(GEN_PRODUTOS, 980) FROM RDB$DATABASE"));

    struct Caso
    {
        Consulta *consulta;
        const char *gerador;
        fb::Value digitado;   // NULL: left blank
        fb::Value esperado;
        const char *outraColuna;
    };
    // The order matters: the blank product takes 981, so the one typed as three spaces takes 982.
    // The typed laboratory code 7 and the thirteen-digit product code draw nothing.
    const Caso casos[] = {
        {&dm.TBLaboratorios, "GEN_LABORATORIOS", fb::Value{}, std::int64_t(15042), "NOME"},
        {&dm.TBLaboratorios, "GEN_LABORATORIOS", std::int64_t(7), std::int64_t(7), "NOME"},
        {&dm.TBProdutos, "GEN_PRODUTOS", fb::Value{}, QStringLiteral("CODKS981"), "PRODUTO"},
        {&dm.TBProdutos, "GEN_PRODUTOS", QStringLiteral("   "), QStringLiteral("CODKS982"), "PRODUTO"},
        {&dm.TBProdutos, "GEN_PRODUTOS", QStringLiteral("7891234567895"), QStringLiteral("7891234567895"), "PRODUTO"},
    };
    for (const Caso &c : casos) {
        const std::int64_t antes = proximoValor(c.gerador);
        c.consulta->insere();
        // NULL means the field is never touched; the spaces, in contrast, are really written to
        // CODIGO and have to be recognised as blank by the post.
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
        const bool gerado = fb::isNull(c.digitado) || fb::displayText(c.digitado).trimmed().isEmpty();
        EXPECT_EQ(proximoValor(c.gerador), gerado ? antes + 1 : antes) << fb::displayText(c.esperado).toStdString();
    }
}

// Weighed means a code of seven characters beginning with 2. Such a product loses its fractional
// fields, and with EXIBEDESCONTOPRODUTOPESAGEM at N the cash promotion also overwrites the term
// one: DESCPROMPRAZO goes from 3 to 10 and PRECOPROMPRAZO from 4.80 to 4.50. With Y the term
// values stay at 3 and 4.80.
TEST_F(RegrasRegistros, WeighedProductsFollowTheCompanysPromotionSettingAndLoseTheirFractionalPrices)
{
    struct Caso
    {
        const char *codigo;
        const char *exibeDesconto;
        bool pesado;
        bool copiaPromocao;
    };
    const Caso casos[] = {
        {"2000123", "N", true, true},
        {"2000124", "Y", true, false},
        {"20001250", "N", false, false}, // eight characters: not weighed
        {"3000126", "N", false, false},  // seven, but not beginning with 2
    };
    for (const Caso &c : casos) {
        // The setting changes from N to Y while dm stays connected, so the post must go by the row
        // stored now and not by a value read earlier.
        db.execute(QStringLiteral("DELETE FROM PADRAO"));
        padraoPesagem(c.exibeDesconto);
        const QString codigo = QString::fromLatin1(c.codigo);
        dm.TBProdutos.insere();
        dm.TBProdutos.setCampo(QStringLiteral("CODIGO"), codigo);
        dm.TBProdutos.setCampo(QStringLiteral("PRODUTO"), QStringLiteral("QUEIJO"));
        dm.TBProdutos.setCampo(QStringLiteral("DESCPROMVISTA"), fb::toValue(unidades(10)));
        dm.TBProdutos.setCampo(QStringLiteral("PRECOPROMVISTA"), fb::toValue(Money::fromRaw(45000)));
        dm.TBProdutos.setCampo(QStringLiteral("DESCPROMPRAZO"), fb::toValue(unidades(3)));
        dm.TBProdutos.setCampo(QStringLiteral("PRECOPROMPRAZO"), fb::toValue(Money::fromRaw(48000)));
        for (const char *coluna : {"PRECOPROMFRACVISTA", "PRECOPROMFRACPRAZO", "PRECOFRACIONADO"})
            dm.TBProdutos.setCampo(QLatin1String(coluna), fb::toValue(Money::fromRaw(12000)));
        dm.TBProdutos.setCampo(QStringLiteral("PRECOPROPORCIONAL"), QStringLiteral("Y"));
        dm.TBProdutos.setCampo(QStringLiteral("QUANTIDADEFRACIONADO"), fb::toValue(Quantity::fromRaw(500)));
        ASSERT_TRUE(dm.TBProdutos.grava()) << c.codigo;

        const std::optional<fb::Row> gravado = produto(codigo);
        ASSERT_TRUE(gravado) << c.codigo;
        EXPECT_EQ(gravado->money(QStringLiteral("DESCPROMPRAZO")), c.copiaPromocao ? unidades(10) : unidades(3))
            << c.codigo;
        EXPECT_EQ(gravado->money(QStringLiteral("PRECOPROMPRAZO")),
                  c.copiaPromocao ? Money::fromRaw(45000) : Money::fromRaw(48000))
            << c.codigo;
        // Cleared means NULL here, not zero; for products that are not weighed the same five
        // columns must still hold a value.
        for (const char *coluna : {"PRECOPROMFRACVISTA", "PRECOPROMFRACPRAZO", "PRECOFRACIONADO", "PRECOPROPORCIONAL",
                                   "QUANTIDADEFRACIONADO"})
            EXPECT_EQ(gravado->isNull(QLatin1String(coluna)), c.pesado) << c.codigo << " " << coluna;
    }
}

// Posting a product as Isenta, Não Tributada or Substituição Tributária sets ALIQUOTA and
// BASECALCULO to zero; under Base de Cálculo Integral they stay at 18 and 33.33.
TEST_F(RegrasRegistros, UntaxedProductsLoseTheirBaseAndRateOnTheNextPost)
{
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, TRIBUTACAO, ALIQUOTA, BASECALCULO)"
                              " VALUES ('789', 'XAROPE', 'Base de Cálculo Reduzida', 18, 33.33)"));
    dm.TBProdutos.parametro(QStringLiteral("PRODUTO"), QStringLiteral("789"));
    dm.TBProdutos.abre();
    ASSERT_EQ(dm.TBProdutos.quantidade(), 1);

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
        // The case before may have zeroed both columns, so they are restored in the table, and
        // atualiza then makes the dataset read them again before the edit.
        db.execute(QStringLiteral("UPDATE PRODUTOS SET ALIQUOTA = 18, BASECALCULO = 33.33 WHERE CODIGO = '789'"));
        dm.TBProdutos.atualiza();
        dm.TBProdutos.edita();
        // The source texts are UTF-8; read as Latin-1, each accented letter would become two
        // characters and the text would no longer match.
        dm.TBProdutos.setCampo(QStringLiteral("TRIBUTACAO"), QString::fromUtf8(c.tributacao));
        ASSERT_TRUE(dm.TBProdutos.grava()) << c.tributacao;
        const std::optional<fb::Row> gravado = produto(QStringLiteral("789"));
        // The columns are stored as zero and not as NULL, unlike the fractional prices of a
        // weighed product. The kept base of 33.33 is raw 333300.
        EXPECT_EQ(gravado->money(QStringLiteral("ALIQUOTA")), c.zera ? Money() : unidades(18)) << c.tributacao;
        EXPECT_EQ(gravado->money(QStringLiteral("BASECALCULO")), c.zera ? Money() : Money::fromRaw(333300))
            << c.tributacao;
    }
}

// The balance is what was sold less what was already reversed: 5 - 2 = 3. Asking for 3 is accepted
// because it equals the balance; 4 is refused with one message and grava returning false, without
// an exception.
TEST_F(RegrasRegistros, AReversalAboveTheBalanceIsRefusedAndWritesNothing)
{
    db.execute(QStringLiteral("INSERT INTO VENDASFARMACIAPOPULAR (CODIGOVENDA, DATA) VALUES (10, CURRENT_DATE)"));
    db.execute(QStringLiteral("INSERT INTO ITENSVENDAFARMACIAPOPULAR (CODIGOVENDA, CODIGOPRODUTO, QUANTIDADE,"
                              " QUANTIDADEEXTORNADA) VALUES (10, '789', 5, 2)"));
    DialogHost::ScopedAnswers respostas(mensagens.answerer());
    dm.TBFPIVendas.parametro(QStringLiteral("CODIGOVENDA"), std::int64_t(10));
    dm.TBFPIVendas.abre();

    struct Caso
    {
        std::int64_t aExtornar;
        bool aceito;
    };
    for (const Caso &c : {Caso{3, true}, Caso{4, false}}) {
        // Empties what the accepted case stored. The refused case can then expect NULL, which
        // shows that the 4 did not reach the table.
        db.execute(QStringLiteral("UPDATE ITENSVENDAFARMACIAPOPULAR SET QUANTIDADEAEXTORNAR = NULL"));
        dm.TBFPIVendas.atualiza();
        mensagens.asked.clear();
        dm.TBFPIVendas.edita();
        dm.TBFPIVendas.setCampo(QStringLiteral("QUANTIDADEAEXTORNAR"), fb::toValue(unidades(c.aExtornar)));

        EXPECT_EQ(dm.TBFPIVendas.grava(), c.aceito) << c.aExtornar;
        EXPECT_EQ(mensagens.texts(), c.aceito ? QStringList{}
                                              : QStringList{QStringLiteral(
                                                    "Quantidade a extornar excede a quantidade vendida!!!")})
            << c.aExtornar;
        const auto gravado = db.query(QStringLiteral("SELECT QUANTIDADEAEXTORNAR FROM ITENSVENDAFARMACIAPOPULAR"));
        EXPECT_EQ(gravado.front().money(QStringLiteral("QUANTIDADEAEXTORNAR")),
                  c.aceito ? std::optional<Money>(unidades(c.aExtornar)) : std::nullopt)
            << c.aExtornar;
        // The refused row is back to what is stored, not left in edit.
        EXPECT_FALSE(dm.TBFPIVendas.editando());
        EXPECT_EQ(fb::toMoney(dm.TBFPIVendas.campo(QStringLiteral("QUANTIDADEAEXTORNAR"))),
                  c.aceito ? std::optional<Money>(unidades(c.aExtornar)) : std::nullopt);
    }
}

// The post clears DATADASAIDA when STATUS becomes EM CAIXA, in either of the spellings listed, or
// Devolvido, and keeps the date for DEPOSITADO.
TEST_F(RegrasRegistros, AChequeInTheTillOrReturnedHasNoExitDate)
{
    struct Caso
    {
        const char *status;
        bool limpa;
    };
    const Caso casos[] = {{"EM CAIXA", true}, {"em Caixa", true}, {"Devolvido", true}, {"DEPOSITADO", false}};
    for (const Caso &c : casos) {
        db.execute(QStringLiteral("DELETE FROM CHEQUES"));
        // The cheque starts as REPASSADO with an exit date, so a NULL afterwards can only come
        // from the post.
        db.execute(QStringLiteral("INSERT INTO CHEQUES (VENDA, VALOR, STATUS, DATADASAIDA)"
                                  " VALUES (1, 50, 'REPASSADO', '2024-03-01')"));
        dm.TBCheques.atualiza();
        ASSERT_EQ(dm.TBCheques.quantidade(), 1);
        dm.TBCheques.edita();
        dm.TBCheques.setCampo(QStringLiteral("STATUS"), QString::fromLatin1(c.status));
        ASSERT_TRUE(dm.TBCheques.grava()) << c.status;
        const auto gravado = db.query(QStringLiteral("SELECT DATADASAIDA FROM CHEQUES"));
        EXPECT_EQ(gravado.front().isNull(QStringLiteral("DATADASAIDA")), c.limpa) << c.status;
        // Read again after the post: the grid shows what is stored.
        EXPECT_EQ(fb::isNull(dm.TBCheques.campo(QStringLiteral("DATADASAIDA"))), c.limpa) << c.status;
    }
}

TEST_F(RegrasRegistros, ALedgerItemShowsItsComputedKindRightAfterThePost)
{
    dm.TBLancFin.parametro(QStringLiteral("NOME"), QString());
    dm.TBLancFin.insere();
    dm.TBLancFin.setCampo(QStringLiteral("NOME"), QStringLiteral("VENDAS"));
    dm.TBLancFin.setCampo(QStringLiteral("TIPO"), QStringLiteral("R"));
    ASSERT_TRUE(dm.TBLancFin.grava());
    // DESCTIPO is never set here. RECEITA is derived from TIPO R, and must be in the dataset
    // straight after grava, with no atualiza by the caller.
    EXPECT_EQ(fb::toText(dm.TBLancFin.campo(QStringLiteral("DESCTIPO"))), QStringLiteral("RECEITA"));
}

// Unlike a refused reversal, which returns false and leaves edit mode, a server error during the
// post is thrown as FbError. The row stays in edit, so what was typed is not lost, and SECAO stays
// empty.
TEST_F(RegrasRegistros, AGeneratorThatFailsStopsThePostWithTheServersMessage)
{
    db.executeImmediate(QStringLiteral("REVOKE USAGE ON SEQUENCE GEN_SECAO_ID FROM USUARIO"));
    // Connecting after the revoke gives dm a session begun when the application user no longer had
    // the right to draw from the generator.
    dm.Conecta();
    dm.TBSecao.insere();
    dm.TBSecao.setCampo(QStringLiteral("SECAO"), QStringLiteral("PERFUMARIA"));
    EXPECT_THROW(dm.TBSecao.grava(), fb::FbError);
    EXPECT_TRUE(dm.TBSecao.editando());
    EXPECT_EQ(test::countOf(dm.IBDolvero, QStringLiteral("SELECT COUNT(*) FROM SECAO")), 0);
}

} // namespace
