/*
 * Turns a database row into a till session, and a session into the line of text that names it in a
 * list.
 */
#include "common/fechamento/SessaoCaixa.h"

namespace dolvero {

namespace {

QString doisDigitos(int valor)
{
    // Two is a minimum width: 5 gives "05", and 12 stays "12".
    return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0'));
}

QString momento(const QDateTime &quando)
{
    const QDate dia = quando.date();
    const QTime hora = quando.time();
    return doisDigitos(dia.day()) + QLatin1Char('/') + doisDigitos(dia.month()) + QLatin1Char('/')
           + QString::number(dia.year()) + QLatin1Char(' ') + doisDigitos(hora.hour()) + QLatin1Char(':')
           + doisDigitos(hora.minute());
}

} // namespace

SessaoCaixa SessaoCaixa::deLinha(const fb::Row &linha)
{
    SessaoCaixa sessao;
    sessao.terminal = linha.integer(QStringLiteral("TERMINAL")).value_or(0);
    sessao.idsessao = linha.integer(QStringLiteral("IDSESSAO")).value_or(0);
    sessao.abertura = fb::toDateTime(linha[QStringLiteral("ABERTURA")]).value_or(QDateTime());
    // Kept optional, without a default like the others, since a missing FECHAMENTO is what makes
    // aberta() true.
    sessao.fechamento = fb::toDateTime(linha[QStringLiteral("FECHAMENTO")]);
    sessao.trocoInicial = linha.money(QStringLiteral("TROCOINICIAL")).value_or(Money());
    sessao.operador = linha.integer(QStringLiteral("OPERADOR")).value_or(0);
    sessao.nome = linha.string(QStringLiteral("NOME"));
    return sessao;
}

QString SessaoCaixa::descricao() const
{
    if (aberta())
        return nome + QStringLiteral(" - ") + QStringLiteral("CAIXA ATUAL ABERTO");
    // An open session has already returned above, so fechamento holds a value here. Seconds are
    // dropped: 18:30:59 reads 18:30.
    return nome + QStringLiteral(" DE ") + momento(abertura) + QStringLiteral(" ATÉ ") + momento(*fechamento);
}

} // namespace dolvero
