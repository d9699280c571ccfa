/*
 * Builds the conditions of the income and expense list and runs the query with them. One IN list
 * picks the kinds, then each kind can get a line of its own that removes its realised or
 * unrealised entries, so income and expenses are filtered independently. The period and account
 * lines are optional, and their parameters are bound under the same tests that add the lines.
 */
#include "backoffice/financeiro/FiltroDespesasReceitas.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

namespace {

// The realised (or not) entries of one kind left out.
QString somente(FiltroDespesasReceitas::Lancamentos escolha, QChar tipo)
{
    // Written as a negation so that the line touches its own kind only: the one for 'R' lets an
    // expense pass whatever its REALIZADO holds.
    switch (escolha) {
    case FiltroDespesasReceitas::SomenteRealizadas:
        return QStringLiteral("AND NOT ((L.TIPO = '%1') AND (D.REALIZADO IS NULL))").arg(tipo);
    case FiltroDespesasReceitas::SomenteNaoRealizadas:
        return QStringLiteral("AND NOT ((L.TIPO = '%1') AND (D.REALIZADO IS NOT NULL))").arg(tipo);
    default:
        return {};
    }
}

} // namespace

QStringList WhereDespesasReceitas(const FiltroDespesasReceitas &filtro)
{
    // The 'X' keeps the list valid SQL when both kinds are Nenhuma. Realised income without
    // expenses gives IN ('X', 'R') followed by a single AND NOT line.
    QString tipos = QStringLiteral("WHERE L.TIPO IN ('X'");
    if (filtro.receitas != FiltroDespesasReceitas::Nenhuma)
        tipos += QStringLiteral(", 'R'");
    if (filtro.despesas != FiltroDespesasReceitas::Nenhuma)
        tipos += QStringLiteral(", 'D'");
    QStringList where{tipos + u')'};
    for (const QString &linha : {somente(filtro.receitas, u'R'), somente(filtro.despesas, u'D')})
        if (!linha.isEmpty())
            where << linha;
    if (filtro.periodo == FiltroDespesasReceitas::DataPrevista)
        where << QStringLiteral("AND D.PREVISTO BETWEEN :DATAINICIAL AND :DATAFINAL");
    else if (filtro.periodo == FiltroDespesasReceitas::DataRealizada)
        where << QStringLiteral("AND D.REALIZADO BETWEEN :DATAINICIAL AND :DATAFINAL");
    if (filtro.conta > 0)
        where << QStringLiteral("AND D.CONTADESTINO = :CONTADESTINO");
    // An entry without a description is still found by an empty search.
    where << QStringLiteral("AND COALESCE(D.DESCRICAO, '') CONTAINING :DESCRICAO");
    return where;
}

void FiltraDespesasReceitas(TDatacliente &dm, Consulta &lancamentos, const FiltroDespesasReceitas &filtro,
                            const QString &descricao)
{
    lancamentos.fecha();
    lancamentos.setWhere(WhereDespesasReceitas(filtro));
    dm.ConfiguraPesquisa(lancamentos);
    lancamentos.limpaParametros();
    // Bound every time, because the description line is always present.
    lancamentos.parametro(QStringLiteral("DESCRICAO"), descricao);
    if (filtro.periodo != FiltroDespesasReceitas::SemPeriodo) {
        lancamentos.parametro(QStringLiteral("DATAINICIAL"), filtro.de);
        lancamentos.parametro(QStringLiteral("DATAFINAL"), filtro.ate);
    }
    if (filtro.conta > 0)
        lancamentos.parametro(QStringLiteral("CONTADESTINO"), filtro.conta);
    lancamentos.abre();
}

} // namespace dolvero::retaguarda
