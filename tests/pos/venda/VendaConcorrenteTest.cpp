// Sales of several terminals over the same products at once: the recording
// of the checkout loses a try to another terminal's sale and runs it again,
// and every product's stock ends exact.

#include "common/dados/RepeteTransacao.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "common/processo/Wait.h"
#include "pos/venda/GravacaoVenda.h"
#include "tests/common/janelas/DialogTesting.h"
#include "tests/pos/venda/CaixaDeTeste.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/CaminhosTeste.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <random>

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
        return *fb::toInteger(db.query(sql, parametros).front().at(0));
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

    // Once X holds A and waits for B, the other sale commits.
    std::future<bool> liberacao =
        test::commitWhenWaiting(sonda, test::attachmentId(dm.IBDolvero), vendaOutra,
                                QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL WHERE CODIGO = ?"), {ProdutoA});

    GravacaoVenda gravacao(dm);
    DadosVenda dados;
    dados.caixa = Caixa;
    dados.codigoAtendente = 501;
    dados.valorDinheiro = reais(u"10");
    dados.idSessao = 1;
    const std::optional<VendaGravada> venda = gravacao.gravaVendaVista(dados);
    ASSERT_TRUE(liberacao.get()) << "the sale was never seen waiting for B with product A taken";
    ASSERT_TRUE(venda) << mensagens.texts().join(u'\n').toStdString();

    EXPECT_EQ(estoque(ProdutoA), "9.000");
    EXPECT_EQ(estoque(ProdutoB), "8.000");
    // One lost try, one short pause, no message.
    EXPECT_EQ(mensagens.texts(), QStringList());
    ASSERT_EQ(pausas.pauses().size(), 1u);
    EXPECT_GE(pausas.pauses().front(), 1);
    EXPECT_LE(pausas.pauses().front(), repeticao::pausaMaximaMs(1));
    // The sale keeps the numbers of its first try.
    EXPECT_EQ(conta(QStringLiteral("SELECT GEN_ID(GEN_CODIGOVENDA, 0) FROM RDB$DATABASE")), venda->codigoVenda);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE VENDA = ?"), {std::int64_t(venda->codigoVenda)}), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE VENDA = ? AND NUMEROCOO = ?"),
                    {std::int64_t(venda->codigoVenda), std::int64_t(venda->numeroCoo)}),
              2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS")), 0);
}

// The other terminal holds B again each time this sale has taken A and waits
// for B, and commits: every try of the sale is lost, for as long as the sale
// is tried (each try taken here as half a second on the retry's clock).
// After the last one the operator sees the database's message, once;
// nothing of the sale is recorded and its items stay in the terminal's work
// rows.
TEST_F(VendaConcorrente, ASaleThatLosesEveryTryShowsTheDatabasesMessageOnceAfterTheLastAndKeepsItsItems)
{
    item(Caixa, 1, ProdutoA, QStringLiteral("PRODUTO A"), u"1", u"5");
    item(Caixa, 2, ProdutoB, QStringLiteral("PRODUTO B"), u"1", u"5");

    fb::Attachment outro = fb::Attachment::connect(db.userParams());
    fb::Attachment sonda = fb::Attachment::connect(db.userParams());
    const std::int64_t caixaId = test::attachmentId(dm.IBDolvero);
    std::optional<fb::Transaction> retida;
    std::future<bool> liberacao;
    int retencoes = 0;
    bool semprePresa = true;
    Wait::Simulated relogio;
    std::vector<std::chrono::milliseconds> inicios;
    // Before each try: B held, and committed once the try has taken A and waits for B.
    const auto retemB = [&] {
        if (liberacao.valid())
            semprePresa = liberacao.get() && semprePresa;
        retida.emplace(outro);
        outro.execute(*retida, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL + 1 WHERE CODIGO = ?"),
                      {ProdutoB});
        ++retencoes;
        inicios.push_back(relogio.elapsed());
        relogio.advance(std::chrono::milliseconds(500));
        liberacao = test::commitWhenWaiting(sonda, caixaId, *retida,
                                            QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL WHERE CODIGO = ?"),
                                            {ProdutoA});
    };
    std::vector<int> pausasPedidas;
    const Wait::Pauser anterior = Wait::setPauser([&](int ms) {
        pausasPedidas.push_back(ms);
        relogio.advance(std::chrono::milliseconds(ms));
        retemB();
    });
    retemB();

    GravacaoVenda gravacao(dm);
    DadosVenda dados;
    dados.caixa = Caixa;
    dados.valorDinheiro = reais(u"10");
    dados.idSessao = 1;
    const std::optional<VendaGravada> venda = gravacao.gravaVendaVista(dados);
    semprePresa = liberacao.get() && semprePresa;
    Wait::setPauser(anterior);

    ASSERT_TRUE(semprePresa) << "a try was never seen waiting for B with product A taken";
    EXPECT_FALSE(venda);
    ASSERT_GE(retencoes, 2);
    EXPECT_GE(inicios.back(), std::chrono::milliseconds(repeticao::PrazoMs));
    EXPECT_LT(inicios[inicios.size() - 2], std::chrono::milliseconds(repeticao::PrazoMs));
    ASSERT_EQ(pausasPedidas.size(), std::size_t(retencoes - 1));
    for (std::size_t perdida = 1; perdida <= pausasPedidas.size(); ++perdida) {
        EXPECT_GE(pausasPedidas[perdida - 1], 1);
        EXPECT_LE(pausasPedidas[perdida - 1], repeticao::pausaMaximaMs(int(perdida)));
    }
    ASSERT_EQ(mensagens.texts().size(), 1);
    EXPECT_TRUE(mensagens.texts().front().contains(QStringLiteral("update conflicts with concurrent update")))
        << mensagens.texts().front().toStdString();
    EXPECT_EQ(estoque(ProdutoA), "10.000");
    EXPECT_EQ(estoque(ProdutoB), std::to_string(10 + retencoes) + ".000");
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM VENDAS")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = ?"), {std::int64_t(Caixa)}), 2);
}

/* ------------------------------------------------------------------------ */
/* Several checkouts, each a process of its own                             */
/* ------------------------------------------------------------------------ */

// A load of checkouts at once: how many, on which engine, how many sales each.
struct Carga
{
    test::DbMode modo;
    int terminais;
    int vendasPorTerminal;
};

// What one checkout process reported of one sale it recorded.
struct VendaRelatada
{
    std::int64_t codigo = 0;
    std::int64_t coo = 0;
    std::int64_t itens = 0;
    std::int64_t totalCentavos = 0;
    std::int64_t microssegundos = 0;
    int tentativas = 0;
};

class VendasSimultaneas : public ::testing::TestWithParam<Carga>
{
protected:
    static constexpr int Produtos = 20;
    static constexpr std::int64_t EstoqueInicial = 100000;

    void SetUp() override { DOLVERO_SKIP_WITHOUT_SERVER(GetParam().modo); }

    static QString codigo(int n) { return QStringLiteral("789100020%1").arg(n, 4, 10, QLatin1Char('0')); }

    // The seed of the run: DOLVERO_SEMENTE when set, so that a run can be
    // repeated, else a new one.
    static unsigned semente()
    {
        bool ok = false;
        const unsigned dada = qEnvironmentVariable("DOLVERO_SEMENTE").toUInt(&ok);
        return ok ? dada : std::random_device()();
    }
};

// Every checkout registers its items through the sale screen's item path and
// records its sales through GravacaoVenda, on its own connection, in its own
// order of 20 products, 1 to 5 items a sale. When they are done every
// product's stock is its start less what VENDAS holds of it, every sale is
// recorded once under one document number with its till row and totals, the
// work tables are empty, and no terminal showed a message.
TEST_P(VendasSimultaneas, EveryProductsStockIsItsStartLessWhatTheSalesRecord)
{
    const Carga carga = GetParam();
    const unsigned sementeDaCarga = semente();
    std::cout << "semente (DOLVERO_SEMENTE): " << sementeDaCarga << std::endl;
    SCOPED_TRACE("semente " + std::to_string(sementeDaCarga));

    test::ShopDatabase db(carga.modo);
    fb::Attachment admin = db.connectAdmin();
    QStringList codigos;
    {
        fb::Transaction loja(admin);
        admin.execute(loja, QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
        for (int n = 1; n <= Produtos; ++n) {
            codigos << codigo(n);
            admin.execute(loja, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, ESTOQUEATUAL)"
                                               " VALUES (?, ?, 'UN', ?, ?)"),
                          {codigo(n), QStringLiteral("PRODUTO %1").arg(n), fb::Numeric{150 + 25 * n, 2}, EstoqueInicial});
        }
        for (int caixa = 1; caixa <= carga.terminais; ++caixa)
            admin.execute(loja, QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL,"
                                               " OPERADOR) VALUES (?, 1, CURRENT_TIMESTAMP, 0, 1)"),
                          {std::int64_t(caixa)});
        loja.commit();
    }

    const fb::ConnectParams banco = db.userParams();
    std::vector<std::unique_ptr<QProcess>> terminais;
    const auto inicio = std::chrono::steady_clock::now();
    for (int caixa = 1; caixa <= carga.terminais; ++caixa) {
        auto processo = std::make_unique<QProcess>();
        processo->setProcessChannelMode(QProcess::SeparateChannels);
        processo->start(test::caminhoBinario(DOLVERO_TERMINAL_DE_VENDAS),
                        {QStringLiteral("--banco"), banco.path, QStringLiteral("--servidor"), banco.server,
                         QStringLiteral("--caixa"), QString::number(caixa), QStringLiteral("--vendas"),
                         QString::number(carga.vendasPorTerminal), QStringLiteral("--semente"),
                         QString::number(sementeDaCarga + unsigned(caixa)), QStringLiteral("--produtos"),
                         codigos.join(u',')});
        terminais.push_back(std::move(processo));
    }
    std::vector<VendaRelatada> vendas;
    QStringList queixas;
    for (std::size_t t = 0; t < terminais.size(); ++t) {
        QProcess &processo = *terminais[t];
        const bool terminou = processo.waitForFinished(120000);
        if (!terminou)
            processo.kill();
        for (const QString &linha : QString::fromUtf8(processo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList campos = linha.split(u' ');
            if (campos.size() == 7 && campos[0] == QLatin1String("VENDA"))
                vendas.push_back({campos[1].toLongLong(), campos[2].toLongLong(), campos[3].toLongLong(),
                                  campos[4].toLongLong(), campos[5].toLongLong(), campos[6].toInt()});
            else
                queixas << QStringLiteral("terminal %1: %2").arg(t + 1).arg(linha);
        }
        if (!terminou || processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
            queixas << QStringLiteral("terminal %1 ended with %2: %3")
                           .arg(t + 1)
                           .arg(processo.exitCode())
                           .arg(QString::fromUtf8(processo.readAllStandardError()).left(2000));
    }
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();

    EXPECT_TRUE(queixas.isEmpty()) << queixas.join(u'\n').toStdString();
    ASSERT_EQ(vendas.size(), std::size_t(carga.terminais * carga.vendasPorTerminal));

    // The stock of every product is its start less what the sales record.
    const std::vector<fb::Row> estoques = test::queryAlone(admin, QStringLiteral(
        "SELECT P.CODIGO, P.ESTOQUEATUAL, (SELECT COALESCE(SUM(V.QUANTIDADE), 0) FROM VENDAS V"
        " WHERE V.CODIGOPRODUTO = P.CODIGO) AS VENDIDO FROM PRODUTOS P ORDER BY P.CODIGO"));
    ASSERT_EQ(estoques.size(), std::size_t(Produtos));
    for (const fb::Row &linha : estoques) {
        const Quantity vendido = *linha.quantity(QStringLiteral("VENDIDO"));
        EXPECT_EQ(*linha.quantity(QStringLiteral("ESTOQUEATUAL")),
                  Quantity::fromRaw(EstoqueInicial * 1000) - vendido)
            << linha.string(QStringLiteral("CODIGO")).toStdString() << " sold " << vendido.format().toStdString();
    }

    // Every sale once, under its one document number, with its till row.
    const auto nenhuma = [&](const char *sql) { return test::countOf(admin, QString::fromLatin1(sql)); };
    EXPECT_EQ(nenhuma("SELECT COUNT(*) FROM (SELECT VENDA FROM VENDAS GROUP BY VENDA"
                      " HAVING COUNT(DISTINCT NUMEROCOO) <> 1 OR COUNT(DISTINCT TERMINAL) <> 1)"),
              0);
    EXPECT_EQ(nenhuma("SELECT COUNT(*) FROM (SELECT NUMEROCOO FROM VENDAS GROUP BY NUMEROCOO"
                      " HAVING COUNT(DISTINCT VENDA) <> 1)"),
              0);
    EXPECT_EQ(nenhuma("SELECT COUNT(*) FROM (SELECT CODIGOVENDA FROM CAIXA GROUP BY CODIGOVENDA"
                      " HAVING COUNT(*) <> 1)"),
              0);
    EXPECT_EQ(nenhuma("SELECT COUNT(*) FROM CAIXA C WHERE C.TOTAL IS DISTINCT FROM"
                      " (SELECT SUM(V.PRECOTOTAL) FROM VENDAS V WHERE V.VENDA = C.CODIGOVENDA)"
                      " OR C.DINHEIRO <> C.TOTAL OR C.TROCO <> 0"
                      " OR C.NUMEROCOO IS DISTINCT FROM (SELECT MAX(V.NUMEROCOO) FROM VENDAS V WHERE V.VENDA = C.CODIGOVENDA)"),
              0);
    EXPECT_EQ(nenhuma("SELECT COUNT(*) FROM CAIXA"), std::int64_t(vendas.size()));
    std::map<std::int64_t, const fb::Row> gravadas;
    for (fb::Row &linha : test::queryAlone(admin, QStringLiteral(
             "SELECT V.VENDA, COUNT(*) AS ITENS, MAX(V.NUMEROCOO) AS COO,"
             " (SELECT C.TOTAL FROM CAIXA C WHERE C.CODIGOVENDA = V.VENDA) AS TOTAL FROM VENDAS V GROUP BY V.VENDA")))
        gravadas.emplace(*linha.integer(QStringLiteral("VENDA")), std::move(linha));
    int divergentes = 0;
    for (const VendaRelatada &venda : vendas) {
        const auto gravada = gravadas.find(venda.codigo);
        if (gravada == gravadas.end() || gravada->second.integer(QStringLiteral("ITENS")) != venda.itens
            || gravada->second.integer(QStringLiteral("COO")) != venda.coo
            || gravada->second.money(QStringLiteral("TOTAL")) != Money::fromRaw(venda.totalCentavos * 100))
            ++divergentes;
    }
    EXPECT_EQ(divergentes, 0);
    EXPECT_EQ(gravadas.size(), vendas.size());
    for (const char *tabela : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"})
        EXPECT_EQ(test::countOf(admin, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), 0)
            << tabela;

    // What the run took, for the record (a shared machine: the numbers vary).
    std::vector<std::int64_t> gravacoes;
    int tentativasMaximas = 0;
    int perdidas = 0;
    for (const VendaRelatada &venda : vendas) {
        gravacoes.push_back(venda.microssegundos);
        tentativasMaximas = std::max(tentativasMaximas, venda.tentativas);
        perdidas += venda.tentativas - 1;
    }
    std::sort(gravacoes.begin(), gravacoes.end());
    const auto percentil = [&](double p) {
        return gravacoes[std::min(gravacoes.size() - 1, std::size_t(std::ceil(p * double(gravacoes.size()))) - 1)];
    };
    std::cout << vendas.size() << " vendas de " << carga.terminais << " terminais em " << segundos << " s: "
              << double(vendas.size()) / segundos << " vendas/s; gravacao mediana " << percentil(0.5) / 1000.0
              << " ms, p99 " << percentil(0.99) / 1000.0 << " ms; " << perdidas
              << " tentativas perdidas, no maximo " << tentativasMaximas << " tentativas numa venda" << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Cargas, VendasSimultaneas,
                         ::testing::Values(Carga{test::DbMode::Server, 8, 40}, Carga{test::DbMode::Embedded, 2, 60}),
                         [](const auto &info) {
                             return test::modeName(info.param.modo) + std::to_string(info.param.terminais) + "Terminais";
                         });

} // namespace
