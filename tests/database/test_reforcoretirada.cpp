// The cash movements of a till session: PROC_REFORCO_RETIRADA, called as the
// point of sale calls it (as the application user).

#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <functional>
#include <string>
#include <vector>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace {

// Drives a stored procedure that books cash movements and checks what it leaves in CAIXA, REFORCO
// and RETIRADAS. Each test makes its own ShopDatabase and has abreSessoes insert two sessions
// before a second attachment, opened with the user parameters, makes the calls. A call is a
// Chamada holding valid defaults: a test changes the fields it cares about, and chama binds them
// to the statement by position. One test reads back the rows of accepted calls, the other expects
// an error text and unchanged row counts.
constexpr std::int64_t Terminal = 7;
// Both constants repeat the literals 7 and 10001 that abreSessoes inserts. Change them together,
// or the default call names a session that does not exist.
constexpr std::int64_t Sessao = 10001;

const QString Movimento = QStringLiteral("EXECUTE PROCEDURE PROC_REFORCO_RETIRADA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The parameters in their order, as the point of sale passes them.
struct Chamada
{
    // The kind picks the table: 0 writes RETIRADAS, 1 REFORCO, 2 the float's row in CAIXA. Any
    // other number, or null, is refused.
    Value tipo = std::int64_t(1);
    Value data = QDate(2024, 5, 10);
    Value dataMovimento = QDate(2024, 5, 10);
    Value descricao = QStringLiteral("TROCO DO BANCO");
    Value valor = cents(2000);
    Value numeroSerie = QStringLiteral("NAOFISCAL");
    // With 0 the float's row gets a number drawn by the database; a number given, such as 4321, is
    // stored as it is.
    Value numeroCoo = std::int64_t(0);
    Value contador = std::int64_t(0);
    Value terminal = Terminal;
    Value idSessao = Sessao;

    // The order here must be that of the ten placeholders in Movimento. The last four are all
    // integers, so swapping two of them could bind without an error and book the movement on
    // another terminal or session.
    std::vector<Value> valores() const
    {
        return {tipo, data, dataMovimento, descricao, valor, numeroSerie, numeroCoo, contador, terminal, idSessao};
    }
};

void chama(Attachment &att, const Chamada &c)
{
    runAlone(att, Movimento, c.valores());
}

// Terminal 7 with its open session 10001 and a float of 50.00; terminal 8
// with a closed session.
void abreSessoes(ShopDatabase &db)
{
    // FECHAMENTO is left out and so stays null, which is what makes this session open. The 50 is
    // the amount a kind 2 call has to match: cents(5000) passes, cents(5001) is refused.
    db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
                              "VALUES (7, 10001, ?, 50, 1)"),
               {QDateTime(QDate(2024, 5, 10), QTime(8, 0))});
    // Terminal 8 serves two refusals: with session 10001 it is the wrong terminal for an open
    // session, with 10002 the right terminal for a closed one.
    db.execute(QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO, TROCOINICIAL, "
                              "OPERADOR) VALUES (8, 10002, ?, ?, 30, 1)"),
               {QDateTime(QDate(2024, 5, 9), QTime(8, 0)), QDateTime(QDate(2024, 5, 9), QTime(18, 0))});
}

std::int64_t linhas(Attachment &att, const char *tabela)
{
    // A table name cannot be a bound parameter, so it goes into the SQL text; pass only literals.
    return countOf(att, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)));
}

// The statement must have two placeholders, terminal first and session second, and must return a
// row, since front() is taken unchecked. A SUM gives one row even when nothing matches; the plain
// TROCOINICIAL query relies on the session being there.
std::string soma(Attachment &att, const QString &sql)
{
    const auto rows = queryAlone(att, sql, {Terminal, Sessao});
    return decimalText(toNumeric(rows.front().at(0)));
}

TEST(ProcTillMovement, EachKindWritesOneRowOfTheSessionAndTheFloatCountsOnce)
{
    ShopDatabase db;
    abreSessoes(db);
    Attachment att = Attachment::connect(db.userParams());

    Chamada troco;
    troco.tipo = std::int64_t(2);
    troco.descricao = QStringLiteral("Troco Inicial");
    troco.valor = cents(5000);
    chama(att, troco);
    Chamada reforco; // a COO of its own is kept
    reforco.numeroCoo = std::int64_t(4321);
    chama(att, reforco);
    Chamada retirada;
    retirada.tipo = std::int64_t(0);
    // A day later than the default, so that a DATAMOVIMENTO of the 11th can only come from DATA
    // and not from the default of the 10th.
    retirada.data = QDate(2024, 5, 11);
    retirada.dataMovimento = Value();
    retirada.descricao = utf8("PAGAMENTO DO GÁS");
    retirada.valor = cents(3550);
    chama(att, retirada);

    // There is no WHERE, so the single row expected below also shows that the supply and the
    // withdrawal wrote nothing to CAIXA.
    const auto caixa = queryAlone(att, QStringLiteral(
        "SELECT DATA, HORA, CODIGOVENDA, NATUREZADAOPERACAO, DINHEIRO, CHEQUE, CARTAO, TOTAL, TROCO, NUMEROSERIE, "
        "NUMEROCOO, TERMINAL, IDSESSAO FROM CAIXA"));
    ASSERT_EQ(caixa.size(), 1u);
    const Row &abertura = caixa.front();
    EXPECT_EQ(abertura.date(QStringLiteral("DATA")), QDate(2024, 5, 10));
    EXPECT_FALSE(abertura.isNull(QStringLiteral("HORA")));
    EXPECT_TRUE(abertura.isNull(QStringLiteral("CODIGOVENDA")));
    EXPECT_EQ(abertura.string(QStringLiteral("NATUREZADAOPERACAO")), QStringLiteral("Troco Inicial"));
    // The float stands only in TOTAL. Were it in DINHEIRO as well, the closing would count it
    // twice, 50.00 from TROCOINICIAL and 50.00 from here.
    for (const char *coluna : {"DINHEIRO", "CHEQUE", "CARTAO", "TROCO"})
        EXPECT_EQ(decimalText(abertura.numeric(QLatin1String(coluna))), "0.00") << coluna;
    EXPECT_EQ(decimalText(abertura.numeric(QStringLiteral("TOTAL"))), "50.00");
    EXPECT_EQ(abertura.string(QStringLiteral("NUMEROSERIE")), QStringLiteral("NAOFISCAL"));
    EXPECT_GT(abertura.integer(QStringLiteral("NUMEROCOO")).value_or(0), 0); // drawn for a 0
    EXPECT_EQ(abertura.integer(QStringLiteral("TERMINAL")), Terminal);
    EXPECT_EQ(abertura.integer(QStringLiteral("IDSESSAO")), Sessao);

    const char *colunas = "DATA, DATAMOVIMENTO, DESCRICAO, VALOR, NUMEROSERIE, NUMEROCOO, TERMINAL, IDSESSAO";
    const auto reforcos = queryAlone(att, QStringLiteral("SELECT %1 FROM REFORCO").arg(QLatin1String(colunas)));
    ASSERT_EQ(reforcos.size(), 1u); // the float is no supply
    EXPECT_EQ(reforcos[0].date(QStringLiteral("DATAMOVIMENTO")), QDate(2024, 5, 10));
    EXPECT_EQ(reforcos[0].string(QStringLiteral("DESCRICAO")), QStringLiteral("TROCO DO BANCO"));
    EXPECT_EQ(decimalText(reforcos[0].numeric(QStringLiteral("VALOR"))), "20.00");
    EXPECT_EQ(reforcos[0].integer(QStringLiteral("NUMEROCOO")), 4321);
    EXPECT_EQ(reforcos[0].integer(QStringLiteral("IDSESSAO")), Sessao);

    const auto retiradas = queryAlone(att, QStringLiteral("SELECT %1 FROM RETIRADAS").arg(QLatin1String(colunas)));
    ASSERT_EQ(retiradas.size(), 1u);
    EXPECT_EQ(retiradas[0].date(QStringLiteral("DATA")), QDate(2024, 5, 11));
    EXPECT_EQ(retiradas[0].date(QStringLiteral("DATAMOVIMENTO")), QDate(2024, 5, 11)); // DATA when none
    EXPECT_EQ(retiradas[0].string(QStringLiteral("DESCRICAO")), utf8("PAGAMENTO DO GÁS"));
    EXPECT_EQ(decimalText(retiradas[0].numeric(QStringLiteral("VALOR"))), "35.50");
    EXPECT_EQ(retiradas[0].string(QStringLiteral("NUMEROSERIE")), QStringLiteral("NAOFISCAL"));
    EXPECT_EQ(retiradas[0].integer(QStringLiteral("TERMINAL")), Terminal);

    // What the till-closing report adds up: the float once (TROCOINICIAL),
    // the supply, no cash from the float's row, less the withdrawal.
    const std::string trocoInicial =
        soma(att, QStringLiteral("SELECT TROCOINICIAL FROM SESSAOCAIXA WHERE TERMINAL = ? AND IDSESSAO = ?"));
    const std::string somaReforco =
        soma(att, QStringLiteral("SELECT SUM(VALOR) FROM REFORCO WHERE TERMINAL = ? AND IDSESSAO = ?"));
    // Without COALESCE a null in either column would make the difference null, and SUM would
    // silently skip that row.
    const std::string dinheiro = soma(att, QStringLiteral("SELECT SUM(COALESCE(DINHEIRO, 0) - COALESCE(TROCO, 0)) "
                                                          "FROM CAIXA WHERE TERMINAL = ? AND IDSESSAO = ?"));
    const std::string somaRetiradas =
        soma(att, QStringLiteral("SELECT SUM(VALOR) FROM RETIRADAS WHERE TERMINAL = ? AND IDSESSAO = ?"));
    // Together these would leave 50.00 + 20.00 + 0.00 - 35.50 = 34.50 in the drawer. The four
    // parts are compared separately, so that two errors cannot cancel out.
    EXPECT_EQ((std::vector<std::string>{trocoInicial, somaReforco, dinheiro, somaRetiradas}),
              (std::vector<std::string>{"50.00", "20.00", "0.00", "35.50"}));
}

TEST(ProcTillMovement, RefusalsWriteNothing)
{
    ShopDatabase db;
    abreSessoes(db);
    Attachment att = Attachment::connect(db.userParams());
    // The float of session 10001, recorded once already.
    Chamada primeiro;
    // This float must go in before the cases run: the last one needs an earlier float to collide
    // with, and it is the one CAIXA row counted after every case.
    primeiro.tipo = std::int64_t(2);
    primeiro.valor = cents(5000);
    chama(att, primeiro);

    struct Caso
    {
        const char *nome;
        // Applied to a valid supply of 20.00, so what it changes is the only reason for the
        // refusal.
        std::function<void(Chamada &)> muda;
        const char *mensagem;
    };
    // The case of 50.01 runs with a float already recorded and still expects the message about the
    // amount, so the procedure has to compare the amount before it looks for an earlier float.
    const Caso casos[] = {
        {"tipo desconhecido", [](Chamada &c) { c.tipo = std::int64_t(3); }, "Tipo de movimento de caixa inválido!!!"},
        {"sem tipo", [](Chamada &c) { c.tipo = Value(); }, "Tipo de movimento de caixa inválido!!!"},
        {"valor zero", [](Chamada &c) { c.valor = cents(0); },
         "O valor do movimento de caixa não pode ser nulo ou negativo!!!"},
        {"retirada negativa", [](Chamada &c) { c.tipo = std::int64_t(0); c.valor = cents(-100); },
         "O valor do movimento de caixa não pode ser nulo ou negativo!!!"},
        {"sem valor", [](Chamada &c) { c.valor = Value(); },
         "O valor do movimento de caixa não pode ser nulo ou negativo!!!"},
        {"sem data", [](Chamada &c) { c.data = Value(); }, "Informe a data do movimento de caixa!!!"},
        {"sessao inexistente", [](Chamada &c) { c.idSessao = std::int64_t(99); },
         "Não existe sessão de caixa aberta neste terminal!!!"},
        {"sessao de outro terminal", [](Chamada &c) { c.terminal = std::int64_t(8); },
         "Não existe sessão de caixa aberta neste terminal!!!"},
        {"sessao fechada", [](Chamada &c) { c.terminal = std::int64_t(8); c.idSessao = std::int64_t(10002); },
         "Não existe sessão de caixa aberta neste terminal!!!"},
        {"troco diferente do da sessao", [](Chamada &c) { c.tipo = std::int64_t(2); c.valor = cents(5001); },
         "O troco inicial não confere com o da abertura da sessão de caixa!!!"},
        {"segundo troco", [](Chamada &c) { c.tipo = std::int64_t(2); c.valor = cents(5000); },
         "O troco inicial desta sessão de caixa já foi registrado!!!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Built anew for each case, or the changes of one case would carry over into the next.
        Chamada chamada;
        c.muda(chamada);
        const QString erro = refusal([&] { chama(att, chamada); });
        // E_CAIXA is common to all the cases; the message checked next tells which rule refused
        // the call.
        EXPECT_TRUE(erro.contains(QStringLiteral("E_CAIXA"))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(utf8(c.mensagem))) << erro.toStdString();
        // Counted inside the loop, so that a row left behind is reported under the case that wrote
        // it.
        EXPECT_EQ(linhas(att, "CAIXA"), 1);
        EXPECT_EQ(linhas(att, "REFORCO"), 0);
        EXPECT_EQ(linhas(att, "RETIRADAS"), 0);
    }
}

} // namespace
