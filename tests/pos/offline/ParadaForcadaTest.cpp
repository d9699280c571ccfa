// A checkout killed (SIGKILL) at seeded random moments while it starts and
// sells, on its server's database and then offline on its local copy: after
// each kill its files are whole and every recorded sale is whole and there
// once. DOLVERO_SEMENTE repeats a run.
//
// The moments are chosen by how far the checkout has come (the lines it
// prints as it goes, a file it has opened), never by the time: on a slow
// machine each kill lands in the same stage as on a fast one. The rounds of
// each mode go through the stages in turn, the step of a sale drawn, so
// that a short run reaches them all; some rounds let a sale or two be
// recorded first. Each wait for a stage is bounded: a checkout that never
// reaches it fails the test.
//
// The embedded engine keeps shared memory with mutexes in its lock folder
// (FIREBIRD_LOCK), and a process killed while it holds one leaves it held:
// any process that uses that folder afterwards may wait for it forever.
// So each checkout runs with a lock folder of its own, made for its round
// and never used again, and the database is read afterwards by this test's
// process, whose folder no killed checkout ever used. What the rounds share
// is the database files, as the checkouts of a shop share theirs.

#include "common/configuracao/IniDocument.h"
#include "common/texto/Latin1.h"
#include "pos/dados/TDatacliente.h"
#include "pos/dados/EspelhoXML.h"
#include "pos/offline/ModoOffline.h"
#include "tests/pos/offline/LojaOffline.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestFiles.h"
#include "tests/support/CaminhosTeste.h"

#include <QElapsedTimer>
#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <map>
#include <random>
#include <set>
#include <thread>

using namespace dolvero;
using namespace dolvero::pos;

namespace {

constexpr int EstoqueInicial = 10000000;

// Each database the checkout used: the server's (its file), the fresh copy
// and the active one, when they exist.
std::vector<QString> bancos(const test::LojaOffline &loja)
{
    std::vector<QString> lista{loja.db().adminParams().path};
    for (const QString &nome : {BDOffline, BDOfflineAtivo}) {
        if (QFile::exists(loja.pasta() + nome))
            lista.push_back(loja.pasta() + nome);
    }
    return lista;
}

fb::Attachment conecta(const test::LojaOffline &loja, const QString &arquivo)
{
    fb::ConnectParams parametros = loja.db().adminParams();
    parametros.path = arquivo;
    return fb::Attachment::connect(parametros);
}

std::vector<fb::Row> consulta(fb::Attachment &conexao, const QString &sql)
{
    fb::Transaction leitura(conexao, fb::TransactionOptions::reading());
    std::vector<fb::Row> linhas = conexao.query(leitura, sql);
    leitura.commit();
    return linhas;
}

QString chave(const fb::Row &linha, const QStringList &colunas)
{
    QStringList partes;
    for (const QString &coluna : colunas)
        partes << fb::displayText(linha[coluna]);
    return partes.join(u'|');
}

// What must hold after every kill; `quando` names the kill in the failures.
void verifica(const test::LojaOffline &loja, const QString &protocolo, const QString &servidor, const std::string &quando)
{
    SCOPED_TRACE(quando);
    // dolvero.ini (rewritten by the sale blackboard all the time) keeps its connection.
    QString erro;
    const std::optional<QString> ini = readLatin1File(loja.pasta() + QStringLiteral("dolvero.ini"), &erro);
    ASSERT_TRUE(ini) << erro.toStdString();
    const IniDocument documento = IniDocument::parse(*ini);
    EXPECT_EQ(documento.value(QStringLiteral("Dolvero"), QStringLiteral("Caminho")), loja.db().adminParams().path);
    EXPECT_EQ(documento.value(QStringLiteral("Dolvero"), QStringLiteral("Protocolo")).value_or(QString()), protocolo);
    EXPECT_EQ(documento.value(QStringLiteral("Dolvero"), QStringLiteral("Servidor")).value_or(QString()), servidor);

    // Each database once connected, for all that is read of it.
    std::vector<std::pair<QString, fb::Attachment>> conexoes;
    for (const QString &banco : bancos(loja))
        conexoes.emplace_back(banco, conecta(loja, banco));

    // Every row any database held, and every session.
    std::set<QString> itensGravados;
    std::set<QString> sessoes;
    const QStringList colunasItem{QStringLiteral("SEQUENCIAL"), QStringLiteral("CODIGOPRODUTO"), QStringLiteral("QUANTIDADE"),
                                  QStringLiteral("VALORTOTAL")};
    const QStringList colunasSessao{QStringLiteral("TERMINAL"), QStringLiteral("IDSESSAO"), QStringLiteral("OPERADOR")};
    for (auto &[banco, conexao] : conexoes) {
        for (const fb::Row &linha : consulta(conexao, QStringLiteral("SELECT * FROM TESTE_AUXVENDAS")))
            itensGravados.insert(chave(linha, colunasItem));
        for (const fb::Row &linha : consulta(conexao, QStringLiteral("SELECT * FROM SESSAOCAIXA")))
            sessoes.insert(chave(linha, colunasSessao));
    }

    // Each mirror file parses and holds only such rows.
    for (int codigo : {EspelhoVendas, EspelhoCheques, EspelhoCartao, EspelhoParcelamento, EspelhoSessao}) {
        const TabelaEspelho &tabela = tabelaEspelho(codigo);
        if (!QFile::exists(loja.pasta() + tabela.arquivo))
            continue;
        std::vector<fb::Row> linhas;
        try {
            linhas = leEspelho(tabela, test::readBytes(loja.pasta() + tabela.arquivo));
        } catch (const std::exception &falha) {
            ADD_FAILURE() << falha.what();
            continue;
        }
        for (const fb::Row &linha : linhas) {
            if (codigo == EspelhoVendas)
                EXPECT_TRUE(itensGravados.count(chave(linha, colunasItem))) << chave(linha, colunasItem).toStdString();
            else if (codigo == EspelhoSessao)
                EXPECT_TRUE(sessoes.count(chave(linha, colunasSessao))) << chave(linha, colunasSessao).toStdString();
            else
                ADD_FAILURE() << "a row in " << tabela.arquivo.toStdString() << ", where no sale wrote any";
        }
    }

    // An active copy is whole: it has the highest keys of its switch.
    for (auto &[banco, conexao] : conexoes) {
        if (banco == loja.pasta() + BDOfflineAtivo) {
            EXPECT_EQ(consulta(conexao, QStringLiteral("SELECT * FROM INDICESOFFLINE")).size(), 1u);
        }
    }

    // Each recorded sale is whole, with its till row, one document number
    // and its stock, and there once (its quantity of 789100 tells it apart).
    for (auto &[banco, conexao] : conexoes) {
        SCOPED_TRACE(banco.toStdString());
        const std::vector<fb::Row> vendas = consulta(
            conexao,
            QStringLiteral("SELECT V.VENDA, COUNT(*) AS LINHAS, MIN(V.NUMEROCOO) AS COO, MAX(V.NUMEROCOO) AS COO2, "
                           "SUM(V.PRECOTOTAL) AS TOTAL, SUM(CASE WHEN V.CODIGOPRODUTO = '789100' THEN V.QUANTIDADE END) AS K, "
                           "(SELECT COUNT(*) FROM CAIXA C WHERE C.CODIGOVENDA = V.VENDA) AS CAIXAS, "
                           "(SELECT MAX(C.TOTAL) FROM CAIXA C WHERE C.CODIGOVENDA = V.VENDA) AS NOCAIXA, "
                           "(SELECT MAX(C.NUMEROCOO) FROM CAIXA C WHERE C.CODIGOVENDA = V.VENDA) AS COOCAIXA "
                           "FROM VENDAS V GROUP BY V.VENDA"));
        std::set<std::int64_t> documentos;
        std::set<QString> vendidas;
        for (const fb::Row &venda : vendas) {
            const std::string nome = "sale " + fb::displayText(venda[QStringLiteral("VENDA")]).toStdString();
            EXPECT_EQ(venda.integer(QStringLiteral("LINHAS")), 2) << nome;
            EXPECT_EQ(venda.integer(QStringLiteral("COO")), venda.integer(QStringLiteral("COO2"))) << nome;
            EXPECT_EQ(venda.integer(QStringLiteral("CAIXAS")), 1) << nome;
            EXPECT_EQ(venda.money(QStringLiteral("NOCAIXA")), venda.money(QStringLiteral("TOTAL"))) << nome;
            EXPECT_EQ(venda.integer(QStringLiteral("COOCAIXA")), venda.integer(QStringLiteral("COO"))) << nome;
            const Quantity k = venda.quantity(QStringLiteral("K")).value_or(Quantity());
            EXPECT_EQ(venda.money(QStringLiteral("TOTAL")), Money::fromRaw(k.raw() * 100 + 123500)) << nome;
            EXPECT_TRUE(documentos.insert(venda.integer(QStringLiteral("COO")).value_or(0)).second) << nome;
            EXPECT_TRUE(vendidas.insert(k.format(3)).second) << nome << " typed twice";
        }
        const std::vector<fb::Row> estoque = consulta(
            conexao,
            QStringLiteral("SELECT P.CODIGO, P.ESTOQUEATUAL, (SELECT COALESCE(SUM(V.QUANTIDADE), 0) FROM VENDAS V "
                           "WHERE V.CODIGOPRODUTO = P.CODIGO) AS VENDIDO FROM PRODUTOS P"));
        for (const fb::Row &produto : estoque) {
            EXPECT_EQ(*produto.quantity(QStringLiteral("ESTOQUEATUAL")) + *produto.quantity(QStringLiteral("VENDIDO")),
                      Quantity::fromRaw(std::int64_t(EstoqueInicial) * 1000))
                << produto.string(QStringLiteral("CODIGO")).toStdString();
        }
    }
}

// Whether the process has the file open.
bool abriu(qint64 pid, const QString &arquivo)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == arquivo)
            return true;
    }
    return false;
}

struct Rodada
{
    int inicio = 0;   // the highest sale begun
    int gravadas = 0; // sales recorded
    bool pronto = false;
    QStringList falhas;
};

Rodada leSaida(const QString &saida)
{
    Rodada rodada;
    for (const QString &linha : saida.split(u'\n', Qt::SkipEmptyParts)) {
        if (linha.startsWith(QLatin1String("INICIO ")))
            rodada.inicio = std::max(rodada.inicio, linha.mid(7).toInt());
        else if (linha.startsWith(QLatin1String("GRAVADA ")))
            ++rodada.gravadas;
        else if (linha == QLatin1String("PRONTO"))
            rodada.pronto = true;
        else if (linha == QStringLiteral("MENSAGEM Operação realizada com sucesso !!!"))
            continue;
        else if (linha.startsWith(QLatin1String("MENSAGEM ")) || linha.startsWith(QLatin1String("FIM ")))
            rodada.falhas << linha;
    }
    return rodada;
}

// The steps of a sale of caixa_dirigido (its lines PASSO k 1 to PASSO k 11).
constexpr int PassosDaVenda = 11;

// Where a round kills the checkout: as soon as it has opened the file, or as
// soon as the line has appeared in its output.
struct Alvo
{
    QString arquivo;
    QString linha;
    std::string descricao() const
    {
        return (arquivo.isEmpty() ? "after the line \"" + linha.toStdString() + '"'
                                  : "once it opened " + QFileInfo(arquivo).fileName().toStdString());
    }
};

// The stages the rounds of a mode kill the checkout at, in turn, from the
// start-up to a few sales on: its database opened, its first window shown,
// the sale screen ready, a step of the next sale, the next sale recorded,
// and a step of the sale after it (the next one recorded first); the step
// is drawn.
constexpr int Estagios = 6;

Alvo alvoDaRodada(int rodada, std::mt19937 &sorteio, int proxima, const QString &banco)
{
    const int passo = std::uniform_int_distribution<int>(1, PassosDaVenda)(sorteio);
    switch (rodada % Estagios) {
    case 0:
        return {banco, {}};
    case 1:
        return {{}, QStringLiteral("JANELA")};
    case 2:
        return {{}, QStringLiteral("PRONTO")};
    case 3:
        return {{}, QStringLiteral("PASSO %1 %2").arg(proxima).arg(passo)};
    case 4:
        return {{}, QStringLiteral("GRAVADA %1").arg(proxima)};
    default:
        return {{}, QStringLiteral("PASSO %1 %2").arg(proxima + 1).arg(passo)};
    }
}

bool temLinha(const QString &saida, const QString &inicio)
{
    for (const QString &linha : saida.split(u'\n', Qt::SkipEmptyParts)) {
        if (linha.startsWith(inicio))
            return true;
    }
    return false;
}

} // namespace

TEST(ParadaForcada, ACheckoutKilledAtAnyMomentLosesNoSaleAndLeavesNoFileHalfWritten)
{
    const unsigned semente = qEnvironmentVariableIsSet("DOLVERO_SEMENTE")
                                 ? qEnvironmentVariable("DOLVERO_SEMENTE").toUInt()
                                 : std::random_device{}();
    std::printf("semente: %u (DOLVERO_SEMENTE repete esta execução)\n", semente);
    std::fflush(stdout);
    std::mt19937 sorteio(semente);

    test::LojaOffline loja;
    loja.db().execute(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ?"), {std::int64_t(EstoqueInicial)});
    // Every work row any database ever held, for the mirror's check.
    loja.db().executeImmediate(QStringLiteral("CREATE TABLE TESTE_AUXVENDAS (SEQUENCIAL INTEGER, CODIGOPRODUTO VARCHAR(20), "
                                              "QUANTIDADE NUMERIC(15,3), VALORTOTAL NUMERIC(15,2))"));
    loja.db().executeImmediate(QStringLiteral("CREATE TRIGGER TRG_TESTE_AUXVENDAS FOR AUXVENDAS ACTIVE AFTER INSERT OR UPDATE "
                                              "POSITION 20 AS BEGIN INSERT INTO TESTE_AUXVENDAS VALUES (NEW.SEQUENCIAL, "
                                              "NEW.CODIGOPRODUTO, NEW.QUANTIDADE, NEW.VALORTOTAL); END"));
    loja.db().executeImmediate(QStringLiteral("GRANT INSERT ON TESTE_AUXVENDAS TO TRIGGER TRG_TESTE_AUXVENDAS"));

    // The session's mirror, as its opening wrote it.
    {
        TDatacliente dm(loja.pasta());
        loja.db().connect(dm);
        dm.TBSessaoCaixa.parametro(QStringLiteral("TERMINAL"), std::int64_t(test::LojaOffline::Caixa));
        dm.TBSessaoCaixa.abre();
        GravaEspelhoXML(dm, EspelhoSessao);
    }

    // On the server's database first (the local engine stands for the
    // server here), then offline: each stage twice in each mode.
    DolveroConfig ini = loja.config();
    ini.writeString(QStringLiteral("Protocolo"), QStringLiteral("LOCAL"));
    const int rodadasPorModo = 2 * Estagios;
    // The first switch is aimed at this many times at most, until two kills
    // have landed inside it.
    const int tentativasNaTroca = 6;
    int proxima = 1;
    int gravadas = 0;
    int gravadasOffline = 0;
    int dentroDaPrimeiraTroca = 0;
    int paradasNaTroca = 0;
    QTemporaryDir travas;
    ASSERT_TRUE(travas.isValid());
    QElapsedTimer relogio;
    relogio.start();

    int parada = 0;
    for (int online = 0, offlines = 0; online < rodadasPorModo || offlines < rodadasPorModo; ++parada) {
        const bool offline = online >= rodadasPorModo;
        if (offline && !QFile::exists(loja.pasta() + BDOffline) && !QFile::exists(loja.pasta() + BDOfflineAtivo)) {
            loja.restauraCopia();
            ini.writeString(QStringLiteral("Protocolo"), QString());
        }
        const bool copiaNova = QFile::exists(loja.pasta() + BDOffline) && !QFile::exists(loja.pasta() + BDOfflineAtivo);
        // The first kills on the fresh copy aim inside the first switch: as
        // soon as it has opened the copy, which it renames a few
        // milliseconds later. The others go through the stages.
        const bool naTroca = copiaNova && dentroDaPrimeiraTroca < 2 && paradasNaTroca < tentativasNaTroca;
        int &rodadaDoModo = offline ? offlines : online;
        const Alvo alvo = naTroca ? Alvo{loja.pasta() + BDOffline, {}}
                                  : alvoDaRodada(rodadaDoModo++, sorteio, proxima,
                                                 offline ? loja.pasta() + BDOfflineAtivo : loja.db().adminParams().path);

        // A lock folder of the round's own (see above).
        const QString pastaTravas = travas.filePath(QStringLiteral("rodada%1").arg(parada + 1));
        ASSERT_TRUE(QDir().mkpath(pastaTravas));
        QProcessEnvironment ambiente;
        ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), pastaTravas);

        Rodada rodada;
        {
            test::RunningProgram caixa(test::caminhoBinario(DOLVERO_CAIXA_DIRIGIDO), loja.pasta(),
                                       {QStringLiteral("--primeira"), QString::number(proxima)}, ambiente);
            bool alcancado = false;
            if (!alvo.arquivo.isEmpty()) {
                // Watched closely: the copy is kept open only for a moment,
                // until the switch renames it.
                QElapsedTimer espera;
                espera.start();
                while (caixa.running() && espera.elapsed() < 120000 && !alcancado) {
                    alcancado = abriu(caixa.pid(), alvo.arquivo)
                                || (naTroca && QFile::exists(loja.pasta() + BDOfflineAtivo));
                    if (!alcancado)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } else {
                alcancado = caixa.awaitReady([&] { return temLinha(caixa.output(), alvo.linha); },
                                             std::chrono::seconds(120));
            }
            ASSERT_TRUE(alcancado && caixa.running())
                << "kill " << parada + 1 << " never came " << alvo.descricao() << ":\n" << caixa.output().toStdString();
            ::kill(pid_t(caixa.pid()), SIGKILL);
            ASSERT_TRUE(caixa.awaitReady([] { return false; }, std::chrono::seconds(10)) || !caixa.running());
            rodada = leSaida(caixa.output());
            EXPECT_TRUE(rodada.falhas.isEmpty()) << caixa.output().toStdString();
        }
        // Killed after the first switch opened the copy and before it renamed it.
        const bool dentro = naTroca && QFile::exists(loja.pasta() + BDOffline);
        if (dentro)
            ++dentroDaPrimeiraTroca;
        proxima = std::max(proxima, rodada.inicio + 1);
        gravadas += rodada.gravadas;
        if (offline)
            gravadasOffline += rodada.gravadas;
        verifica(loja, offline ? QString() : QStringLiteral("LOCAL"), QStringLiteral("servidor.invalid"),
                 "kill " + std::to_string(parada + 1) + " " + alvo.descricao() + (naTroca ? " into the switch" : ""));
        if (HasFatalFailure())
            return;
        if (copiaNova)
            ++paradasNaTroca;
        // The switch was over when the kill landed, before any kill landed
        // inside it: the copy is made afresh, for the switch to be aimed at
        // again (the kill came as the copy was renamed, before any sale).
        if (naTroca && !dentro && dentroDaPrimeiraTroca == 0 && paradasNaTroca < tentativasNaTroca) {
            ASSERT_TRUE(QFile::remove(loja.pasta() + BDOfflineAtivo));
            loja.restauraCopia();
        }
    }
    std::printf("%d paradas em %lld ms: %d vendas gravadas (%d off-line); %d paradas antes da cópia ativa, %d delas "
                "dentro da primeira troca\n",
                parada, relogio.elapsed(), gravadas, gravadasOffline, paradasNaTroca, dentroDaPrimeiraTroca);
    // The run reached every stage.
    EXPECT_TRUE(QFile::exists(loja.pasta() + BDOfflineAtivo));
    EXPECT_GT(gravadasOffline, 0);
    EXPECT_GT(gravadas - gravadasOffline, 0);
    EXPECT_GT(dentroDaPrimeiraTroca, 0);
}
