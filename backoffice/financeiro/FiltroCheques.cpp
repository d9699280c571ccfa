/*
 * Turns the choices of the cheque filter into the WHERE lines, the ORDER BY and the parameters of
 * a query, then reopens it. The date line, the order and the dates bound all hang on the same
 * period, so they have to change together. The query is closed before its text is touched and
 * opened once its parameters are in place.
 */
#include "backoffice/financeiro/FiltroCheques.h"

#include "backoffice/financeiro/ConsultasFinanceiro.h"
#include "common/consulta/Consulta.h"

namespace dolvero::retaguarda {

namespace {

// An empty result means no date column, which both callers take as no period.
QString colunaDoPeriodo(FiltroCheques::Periodo periodo)
{
    switch (periodo) {
    case FiltroCheques::Recebidos:
        return colunas::TBCheques::DataEntrada;
    case FiltroCheques::PreDatados:
        return colunas::TBCheques::ChequePara;
    case FiltroCheques::RepassadosOuDepositados:
        return colunas::TBCheques::DataDaSaida;
    default:
        return {};
    }
}

} // namespace

QStringList WhereCheques(const FiltroCheques &filtro)
{
    QStringList where;
    const QString coluna = colunaDoPeriodo(filtro.periodo);
    if (!coluna.isEmpty())
        where << QStringLiteral("WHERE %1 BETWEEN :DATAINICIAL AND :DATAFINAL").arg(coluna);
    QString status;
    const std::pair<bool, const char *> caixas[] = {{filtro.emCaixa, "EM CAIXA"},
                                                    {filtro.depositado, "DEPOSITADO"},
                                                    {filtro.devolvido, "DEVOLVIDO"},
                                                    {filtro.repassado, "REPASSADO"}};
    for (const auto &[marcada, nome] : caixas)
        if (marcada)
            status += QStringLiteral(", '%1'").arg(QLatin1String(nome));
    // With emCaixa and devolvido checked the list is ('XXXXX', 'EM CAIXA', 'DEVOLVIDO'): the fixed
    // first entry lets each status bring its own comma. The keyword is AND only when the date line
    // came first.
    if (!status.isEmpty())
        where << QStringLiteral("%1 UPPER(STATUS) IN ('XXXXX'%2)")
                     .arg(where.isEmpty() ? QStringLiteral("WHERE") : QStringLiteral("AND"), status);
    return where;
}

QString OrdemCheques(const FiltroCheques &filtro)
{
    const QString coluna = colunaDoPeriodo(filtro.periodo);
    return coluna.isEmpty() ? QStringLiteral("ORDER BY DATAENTRADA DESC") : QStringLiteral("ORDER BY ") + coluna;
}

void FiltraCheques(Consulta &cheques, const FiltroCheques &filtro)
{
    cheques.fecha();
    cheques.setWhere(WhereCheques(filtro));
    cheques.setOrdem(OrdemCheques(filtro));
    // Drops the dates of the previous filter, as the new text may not name them.
    cheques.limpaParametros();
    if (filtro.periodo != FiltroCheques::TodosOsCheques) {
        cheques.parametro(QStringLiteral("DATAINICIAL"), filtro.de);
        cheques.parametro(QStringLiteral("DATAFINAL"), filtro.ate);
    }
    cheques.abre();
}

} // namespace dolvero::retaguarda
