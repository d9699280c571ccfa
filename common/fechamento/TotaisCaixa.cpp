/*
 * Computes the totals of one till session with a series of SUM statements run through a single
 * query. apura passes each statement to soma, which sets it, binds terminal and session, copies
 * the one row and closes the query, and valor then turns a missing or null sum into zero. The
 * query must be free for use, because its statement is replaced every time.
 */
#include "common/fechamento/TotaisCaixa.h"

#include "common/consulta/Consulta.h"

#include <QString>

namespace dolvero {

namespace {

// The sum statements; each has the parameters TERMINAL and IDSESSAO.
const QString VendasVista = QStringLiteral(
    "SELECT SUM(PRECOTOTAL) TOTAL FROM VENDAS WHERE (NATUREZA = 'Vista') AND (CANCELAMENTO IS NULL) "
    "AND (TERMINAL = :TERMINAL) AND (IDSESSAO = :IDSESSAO) AND COALESCE(FARMACIAPOPULAR, 'N') = 'N'");
// A null FARMACIAPOPULAR counts as 'N'. Programme sales are left to their own statement, which
// ignores NATUREZA, so no sale is added twice in totalVendas.
const QString VendasPrazo = QStringLiteral(
    "SELECT SUM(PRECOTOTAL) TOTAL FROM VENDAS WHERE (NATUREZA = 'Prazo') AND (CANCELAMENTO IS NULL) "
    "AND (TERMINAL = :TERMINAL) AND (IDSESSAO = :IDSESSAO) AND COALESCE(FARMACIAPOPULAR, 'N') = 'N'");
const QString Recebimentos = QStringLiteral(
    "SELECT SUM(VALOR) TOTAL FROM RECEBIMENTOS WHERE (CANCELAMENTO IS NULL) AND (TIPO IN ('R', 'C')) "
    "AND (TERMINAL = :TERMINAL) AND (IDSESSAO = :IDSESSAO)");
const QString Entradas = QStringLiteral(
    "SELECT SUM(VALOR) TOTAL FROM RECEBIMENTOS WHERE (CANCELAMENTO IS NULL) AND (TIPO = 'E') "
    "AND (TERMINAL = :TERMINAL) AND (IDSESSAO = :IDSESSAO)");
const QString Retiradas = QStringLiteral(
    "SELECT SUM(VALOR) TOTAL FROM RETIRADAS WHERE (TERMINAL = :TERMINAL) AND (IDSESSAO = :IDSESSAO)");
const QString Reforco = QStringLiteral(
    "SELECT SUM(VALOR) TOTAL FROM REFORCO WHERE (TERMINAL = :TERMINAL) AND (IDSESSAO = :IDSESSAO)");
const QString FarmaciaPopular = QStringLiteral(
    "SELECT SUM(PRECOTOTAL) TOTAL FROM VENDAS WHERE (TERMINAL = :TERMINAL) AND (CANCELAMENTO IS NULL) "
    "AND (IDSESSAO = :IDSESSAO) AND (COALESCE(FARMACIAPOPULAR, 'N') = 'Y')");
// UNION ALL is needed because plain UNION drops equal rows: cancelled receipts of 50,00 and
// cancelled sales of 50,00 would give 50,00 instead of 100,00.
const QString Cancelamentos = QStringLiteral(
    "SELECT SUM(SOMA) AS TOTAL FROM ("
    "SELECT COALESCE(SUM(R.VALOR), 0) AS SOMA FROM RECEBIMENTOS R "
    "WHERE R.TERMINAL = :TERMINAL AND R.IDSESSAO = :IDSESSAO AND R.CANCELAMENTO IS NOT NULL "
    "UNION ALL "
    "SELECT COALESCE(SUM(V.PRECOTOTAL), 0) AS SOMA FROM VENDAS V "
    "WHERE V.TERMINAL = :TERMINAL AND V.IDSESSAO = :IDSESSAO AND V.CANCELAMENTO IS NOT NULL) CANCELADOS");
// Cash counts without the change given back: 50,00 received with 12,00 of change adds 38,00.
// COALESCE works on each row, since a null TROCO would make the difference null and SUM would skip
// that payment.
const QString Pagamentos = QStringLiteral(
    "SELECT SUM(COALESCE(DINHEIRO, 0) - COALESCE(TROCO, 0)) AS DINHEIRO, SUM(COALESCE(CHEQUE, 0)) AS CHEQUE, "
    "SUM(COALESCE(CARTAO, 0)) AS CARTAO FROM CAIXA WHERE (TERMINAL = :TERMINAL) AND (IDSESSAO = :IDSESSAO)");

// Opens the query on one statement of the session and reads its single row.
fb::Row soma(Consulta &consulta, const QString &sql, std::int64_t terminal, std::int64_t idsessao)
{
    consulta.setSql(sql);
    consulta.parametro(QStringLiteral("TERMINAL"), terminal);
    consulta.parametro(QStringLiteral("IDSESSAO"), idsessao);
    consulta.abre();
    // The row is copied because the query is closed before returning; with no current row, an
    // empty one stands in for it.
    fb::Row linha = consulta.linhaAtual() ? *consulta.linhaAtual() : fb::Row();
    consulta.fecha();
    return linha;
}

// SUM over no rows gives a row holding null, which becomes zero here. The size test catches the
// empty row from soma, which has no column to look up.
Money valor(const fb::Row &linha, const QString &coluna)
{
    if (linha.size() == 0)
        return {};
    return linha.money(coluna).value_or(Money());
}

} // namespace

TotaisCaixa TotaisCaixa::apura(Consulta &querySoma, std::int64_t terminal, std::int64_t idsessao, Money troco)
{
    const QString total = QStringLiteral("TOTAL");
    TotaisCaixa t;
    t.vendasVista = valor(soma(querySoma, VendasVista, terminal, idsessao), total);
    t.vendasPrazo = valor(soma(querySoma, VendasPrazo, terminal, idsessao), total);
    t.recebimentos = valor(soma(querySoma, Recebimentos, terminal, idsessao), total);
    t.entradas = valor(soma(querySoma, Entradas, terminal, idsessao), total);
    t.retiradas = valor(soma(querySoma, Retiradas, terminal, idsessao), total);
    t.reforco = valor(soma(querySoma, Reforco, terminal, idsessao), total);
    t.farmaciaPopular = valor(soma(querySoma, FarmaciaPopular, terminal, idsessao), total);
    t.cancelamentos = valor(soma(querySoma, Cancelamentos, terminal, idsessao), total);
    // One row carries the three payment sums, so it is kept and read by column instead of running
    // the statement three times.
    const fb::Row pagamentos = soma(querySoma, Pagamentos, terminal, idsessao);
    t.dinheiro = valor(pagamentos, QStringLiteral("DINHEIRO"));
    t.cheque = valor(pagamentos, QStringLiteral("CHEQUE"));
    t.cartao = valor(pagamentos, QStringLiteral("CARTAO"));
    // The float is not summed from a table here; the caller supplies it, and the form passes zero
    // when no session is chosen.
    t.troco = troco;
    return t;
}

} // namespace dolvero
