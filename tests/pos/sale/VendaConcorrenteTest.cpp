// Sales of several terminals over the same products at once: the recording
// of the checkout loses a try to another terminal's sale and runs it again,
// and every product's stock ends exact.

#include "common/dados/RepeteTransacao.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/ui/Wait.h"
#include "pos/sale/GravacaoVenda.h"
#include "tests/common/ui/DialogTesting.h"
#include "tests/pos/sale/CaixaDeTeste.h"
#include "tests/support/DbTestHelpers.h"

#include <gtest/gtest.h>

#include <future>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

const QString ProdutoA = QStringLiteral("7891000000017");
const QString ProdutoB = QStringLiteral("7891000000024");

// The checkout of terminal 7 (CaixaDeTeste) beside another terminal, 8, whose
// sale a connection of the test records through the sale procedure.
class VendaConcorrente : public ::testing::Test, public test::CaixaDeTeste
{
protected:
    VendaConcorrente()
    {
        db.execute(QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
        for (const QString &codigo : {ProdutoA, ProdutoB})
            db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, ESTOQUEATUAL)"
                                      " VALUES (?, ?, 'UN', 5, 10)"),
                       {codigo, QStringLiteral("PRODUTO ") + codigo});
        db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
                                  "VALUES (?, 1, CURRENT_TIMESTAMP, 0, 501)"),
                   {std::int64_t(OutroCaixa)});
    }

    // The other terminal's sale of its work rows, in the transaction given.
    static void vendaDoOutroCaixa(fb::Attachment &conexao, fb::Transaction &transacao, std::int64_t codigoVenda)
    {
        conexao.execute(transacao,
                        QStringLiteral("EXECUTE PROCEDURE PROC_EXECVENDAVISTA(?, 0, CURRENT_DATE, ?, 0, '', '', 501, 100,"
                                       " 'N', 0, 0, 'NAOFISCAL', 0, 1, '', '', '', '', '', 0, 0, '')"),
                        {codigoVenda, std::int64_t(OutroCaixa)});
    }

    std::string estoque(const QString &codigo)
    {
        return test::decimalText(
            db.query(QStringLiteral("SELECT ESTOQUEATUAL FROM PRODUTOS WHERE CODIGO = ?"), {codigo}).front().numeric(
                QStringLiteral("ESTOQUEATUAL")));
    }

    std::int64_t conta(const QString &sql, const std::vector<fb::Value> &parametros = {})
    {
        return *db.query(sql, parametros).front().integer(QStringLiteral("N"));
    }

    test::MessageRecorder mensagens;
    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
    Wait::Instant pausas;
};

// Sale X (A and B) takes A and waits for B, which the other terminal's sale
// holds; that sale commits, X loses its try and records again from a clean
// transaction: A is taken once, and the operator sees nothing of the lost try.
TEST_F(VendaConcorrente, ASaleThatWaitedForAStockRowTheOtherTerminalSoldTakesEachProductOnce)
{
    item(Caixa, 1, ProdutoA, QStringLiteral("PRODUTO A"), u"1", u"5");
    item(Caixa, 2, ProdutoB, QStringLiteral("PRODUTO B"), u"1", u"5");
    item(OutroCaixa, 1, ProdutoB, QStringLiteral("PRODUTO B"), u"1", u"5");

    fb::Attachment outro = fb::Attachment::connect(db.userParams());
    fb::Attachment sonda = fb::Attachment::connect(db.userParams());
    fb::Transaction vendaOutra(outro);
    vendaDoOutroCaixa(outro, vendaOutra, 900); // B is held until it commits

    // Once X holds A (and so waits for B), the other sale commits.
    std::future<bool> liberacao = test::commitWhenRowTaken(
        sonda, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL WHERE CODIGO = ?"), {ProdutoA}, vendaOutra);

    GravacaoVenda gravacao(dm);
    DadosVenda dados;
    dados.caixa = Caixa;
    dados.codigoAtendente = 501;
    dados.valorDinheiro = reais(u"10");
    dados.idSessao = 1;
    const std::optional<VendaGravada> venda = gravacao.gravaVendaVista(dados);
    ASSERT_TRUE(liberacao.get()) << "the sale never took product A";
    ASSERT_TRUE(venda) << mensagens.texts().join(u'\n').toStdString();

    EXPECT_EQ(estoque(ProdutoA), "9.000");
    EXPECT_EQ(estoque(ProdutoB), "8.000");
    // One lost try, one short pause, no message.
    EXPECT_EQ(mensagens.texts(), QStringList());
    ASSERT_EQ(pausas.pauses().size(), 1u);
    EXPECT_GE(pausas.pauses().front(), 1);
    EXPECT_LE(pausas.pauses().front(), repeticao::pausaMaximaMs(1));
    // The sale keeps the numbers of its first try.
    EXPECT_EQ(conta(QStringLiteral("SELECT GEN_ID(GEN_CODIGOVENDA, 0) AS N FROM RDB$DATABASE")), venda->codigoVenda);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) AS N FROM VENDAS WHERE VENDA = ?"), {std::int64_t(venda->codigoVenda)}), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) AS N FROM VENDAS WHERE VENDA = ? AND NUMEROCOO = ?"),
                    {std::int64_t(venda->codigoVenda), std::int64_t(venda->numeroCoo)}),
              2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) AS N FROM AUXVENDAS")), 0);
}

} // namespace
