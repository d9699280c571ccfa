// The real KelmoPDV, started on a prepared shop, ends on SIGTERM and SIGINT
// through its normal path and keeps the open sale for the next start.

#include "common/configuracao/ConfCaixa.h"
#include "common/configuracao/DolveroConfig.h"
#include "common/login/CredenciaisBanco.h"
#include "tests/support/DadosDaEmpresa.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/CaminhosTeste.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

using namespace dolvero;
using namespace std::chrono_literals;

namespace {

constexpr std::int64_t Caixa = 7;

const char *const TabelasDeTrabalho[] = {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"};

// Keys of the sale blackboard as a sale in progress leaves them; the sale
// screen resets each of them to another value when a sale starts or ends.
// (UTF-8 texts, so that a failure shows them.)
const std::map<std::string, std::string> Quadro = {
    {"StatusVenda", "Prazo"},
    {"NumeroCliente", "5"},
    {"NomeCliente", "Conceição Aparecida"},
    {"NumeroParcelas", "3"},
};

struct Caso
{
    int sinal;
    const char *nomeDoSinal;
    bool sessaoAberta; // true: straight to the sale screen; false: the login dialog
};

// For the test's name in ctest.
void PrintTo(const Caso &caso, std::ostream *saida)
{
    *saida << caso.nomeDoSinal << (caso.sessaoAberta ? " na tela de venda" : " no login");
}

std::string nomeDoCaso(const ::testing::TestParamInfo<Caso> &info)
{
    return std::string(info.param.nomeDoSinal) + (info.param.sessaoAberta ? "_TelaDeVenda" : "_Login");
}

// A checkout folder over a copy of the shop database: complete company data,
// terminal 7 registered, one employee, and an open sale with rows in every
// work table of the terminal and its keys on the blackboard.
class LojaComVendaAberta
{
public:
    explicit LojaComVendaAberta(bool sessaoAberta)
    {
        DolveroConfig config(pasta_.path());
        config.writeString(QStringLiteral("Protocolo"), QStringLiteral("LOCAL"));
        config.writeString(QStringLiteral("Caminho"), db_.adminParams().path);
        config.writeString(QStringLiteral("Ping"), QStringLiteral("0"));
        for (const auto &[chave, valor] : Quadro)
            config.writeString(QString::fromStdString(chave), QString::fromStdString(valor));
        ConfCaixa::inFolder(pasta_.path()).setIdCaixa(int(Caixa));

        test::completaDadosDaEmpresa(db_);
        db_.execute(QStringLiteral("INSERT INTO KSAUT (CAIXA, SERIALHD) VALUES (?, ?)"),
                    {Caixa, QStringLiteral("S%1").arg(Caixa)});
        db_.execute(QStringLiteral("INSERT INTO FUNCIONARIOS (CODIGO, NOME, PDV) VALUES (500, 'ZILDA OPERADORA', 'Y')"));
        if (sessaoAberta)
            db_.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
                                       "VALUES (?, 1, ?, 50, 500)"),
                        {Caixa, QDateTime(QDate(2024, 5, 10), QTime(8, 0))});

        for (const char *produto : {"DIPIRONA 500MG", "SORO FISIOLOGICO"})
            db_.execute(QStringLiteral("INSERT INTO AUXVENDAS (CAIXA, ITEM, PRODUTO, CANCELADO) VALUES (?, ?, ?, 'N')"),
                        {Caixa, std::int64_t(1), QString::fromUtf8(produto)});
        db_.execute(QStringLiteral("INSERT INTO AUXCHEQUES (CAIXA, BANCO, CHEQUENUM) VALUES (?, '001', '000123')"),
                    {Caixa});
        db_.execute(QStringLiteral("INSERT INTO AUXCARTAO (CAIXA, BANDEIRA, NSU) VALUES (?, 'VISA', '884512')"), {Caixa});
        for (const QDate &vencimento : {QDate(2024, 6, 10), QDate(2024, 7, 10)})
            db_.execute(QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO) VALUES (?, ?)"),
                        {Caixa, vencimento});
    }

    QString pasta() const { return pasta_.path(); }
    const test::ShopDatabase &db() const { return db_; }

    // The terminal's rows in each work table.
    std::map<std::string, std::int64_t> linhasDeTrabalho() const
    {
        std::map<std::string, std::int64_t> linhas;
        for (const char *tabela : TabelasDeTrabalho) {
            const QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE CAIXA = ?").arg(QLatin1String(tabela));
            linhas[tabela] = *db_.query(sql, {Caixa}).front().integer(QStringLiteral("N"));
        }
        return linhas;
    }

    // The blackboard keys of Quadro as dolvero.ini has them now.
    std::map<std::string, std::string> quadro() const
    {
        const DolveroConfig config(pasta_.path());
        std::map<std::string, std::string> chaves;
        for (const auto &[chave, valor] : Quadro)
            chaves[chave] = config.readString(QString::fromStdString(chave), QStringLiteral("<ausente>")).toStdString();
        return chaves;
    }

private:
    test::ShopDatabase db_;
    test::ScratchDir pasta_;
};

// The number of the checkout's statements (its attachment is the only one
// of the application user) whose text contains `trecho`; the monitor is the
// administrator's, and every call reads a new snapshot.
std::int64_t comandosDoPrograma(fb::Attachment &monitor, const QString &trecho)
{
    const auto linhas = test::queryAlone(
        monitor, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS A JOIN MON$STATEMENTS S "
                                "ON S.MON$ATTACHMENT_ID = A.MON$ATTACHMENT_ID "
                                "WHERE A.MON$USER = ? AND S.MON$SQL_TEXT CONTAINING ?"),
        {UsuarioAplicacao, trecho});
    return fb::toInteger(linhas.front().at(0)).value_or(0);
}

std::int64_t conexoesDoPrograma(fb::Attachment &monitor)
{
    const auto linhas = test::queryAlone(
        monitor, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$USER = ?"), {UsuarioAplicacao});
    return fb::toInteger(linhas.front().at(0)).value_or(0);
}

class KelmoPDVSinaisTest : public ::testing::TestWithParam<Caso>
{
};

TEST_P(KelmoPDVSinaisTest, EndsCleanlyKeepingTheOpenSale)
{
    const Caso &caso = GetParam();
    LojaComVendaAberta loja(caso.sessaoAberta);
    const std::map<std::string, std::int64_t> linhasAntes = loja.linhasDeTrabalho();
    for (const auto &[tabela, n] : linhasAntes)
        ASSERT_GT(n, 0) << tabela;
    fb::Attachment monitor = loja.db().connectAdmin();

    test::RunningProgram pdv(test::caminhoBinario(KELMOPDV_PROGRAMA), loja.pasta());
    // The till-session query is the start-up's last: once it was prepared the
    // program is at the sale screen (or its login dialog) or about to run its
    // event loop, which reads the signal wherever it comes.
    const bool pronto = pdv.awaitReady(
        [&] { return pdv.readsSignals() && comandosDoPrograma(monitor, QStringLiteral("FROM SESSAOCAIXA")) > 0; },
        90s);
    ASSERT_TRUE(pronto) << "the program did not reach the sale screen:\n" << pdv.output().toStdString();
    // The engine's threads started by now: none unblocked the signals, so
    // the engine's own handlers cannot take them.
    EXPECT_TRUE(pdv.blocksTerminationSignals());

    const auto tempo = pdv.endWith(caso.sinal, 5s);
    ASSERT_TRUE(tempo) << "still running 5 s after " << caso.nomeDoSinal << ":\n" << pdv.output().toStdString();
    EXPECT_EQ(pdv.exitStatus(), QProcess::NormalExit) << pdv.output().toStdString();
    EXPECT_EQ(pdv.exitCode(), 0) << pdv.output().toStdString();

    EXPECT_EQ(loja.linhasDeTrabalho(), linhasAntes);
    EXPECT_EQ(loja.quadro(), Quadro);
    EXPECT_EQ(conexoesDoPrograma(monitor), 0);
}

INSTANTIATE_TEST_SUITE_P(Sinais, KelmoPDVSinaisTest,
                         ::testing::Values(Caso{SIGTERM, "SIGTERM", true}, Caso{SIGINT, "SIGINT", true},
                                           Caso{SIGTERM, "SIGTERM", false}, Caso{SIGINT, "SIGINT", false}),
                         nomeDoCaso);

} // namespace
