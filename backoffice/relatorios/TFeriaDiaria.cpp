/*
 * Reports the shop's takings by kind, first day by day and then over the whole period. feriaDiaria
 * writes the same six-part SQL in two forms, one for Q and one for Q2, and each row carries a kind
 * number that descricaoTipo turns into words. The constructor creates both queries and fills in
 * the dates. listagem then runs both queries on the same two dates and returns one Listagem, with
 * Q as its main lines and Q2 as a further part.
 */
#include "backoffice/relatorios/TFeriaDiaria.h"

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/relatorios/OpcoesListagens.h"
#include "common/consulta/FormatoCampo.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/processo/Clock.h"
#include "common/texto/FormatoData.h"

#include <QLineEdit>

namespace dolvero::retaguarda {

namespace {

// The six kinds, each summed per day (`dia`: the date column and its
// grouping) or over the period. A kind without rows gives no row. The term
// sales lose the down payments received on their day (or in the period):
// nothing when there were none, so that they count whole then.
QString feriaDiaria(bool dia)
{
    const QString data = dia ? QStringLiteral("V.DATA, ") : QString();
    const QString dataR = dia ? QStringLiteral("R.DATA, ") : QString();
    // The numbers are column positions: 1 and 2 are DATA and TIPO by day, while over the period
    // TIPO moves up to 1. A column added in front of these would shift the grouping and the ORDER
    // BY at the end.
    const QString grupo = dia ? QStringLiteral(" GROUP BY 1, 2") : QStringLiteral(" GROUP BY 1 HAVING COUNT(*) > 0");
    const QString periodoV = QStringLiteral(" WHERE (V.DATA BETWEEN :DATAINICIAL AND :DATAFINAL) AND (V.CANCELAMENTO IS NULL)");
    const QString periodoR = QStringLiteral(" WHERE (R.DATA BETWEEN :DATAINICIAL AND :DATAFINAL) AND (R.CANCELAMENTO IS NULL)");
    // By day, the subquery is tied to the sale date of the outer row; over the period it uses the
    // same two parameters as the sales.
    const QString entradas = dia ? QStringLiteral("R.DATA = V.DATA")
                                 : QStringLiteral("R.DATA BETWEEN :DATAINICIAL AND :DATAFINAL");
    // The letter goes into the SQL as it stands, so pass only constants such as those below.
    const auto recebimentos = [&](int tipo, const char *letra) {
        return QStringLiteral("SELECT ") + dataR + QString::number(tipo)
               + QStringLiteral(" AS TIPO, COALESCE(SUM(R.VALOR), 0.00) AS VALOR FROM RECEBIMENTOS R") + periodoR
               + QStringLiteral(" AND (R.TIPO = '") + QLatin1String(letra) + QStringLiteral("')") + grupo;
    };
    // Down payments are taken off kind 2 because kind 5 lists them: term sales of 500.00 with
    // 80.00 received that day give 420.00 and 80.00, so the day still adds up to 500.00. A null
    // FARMACIAPOPULAR counts as 'N', which keeps a sale out of kind 6 and in kind 1 or 2 by its
    // NATUREZA.
    const QStringList partes{
        QStringLiteral("SELECT ") + data + QStringLiteral("1 AS TIPO, COALESCE(SUM(V.PRECOTOTAL), 0.00) AS VALOR FROM VENDAS V")
            + periodoV + QStringLiteral(" AND (V.NATUREZA = 'Vista') AND (COALESCE(V.FARMACIAPOPULAR, 'N') = 'N')") + grupo,
        QStringLiteral("SELECT ") + data
            + QStringLiteral("2 AS TIPO, COALESCE(SUM(V.PRECOTOTAL), 0.00) - COALESCE((SELECT SUM(R.VALOR) FROM RECEBIMENTOS R"
                             " WHERE (R.TIPO = 'E') AND (R.CANCELAMENTO IS NULL) AND ")
            + entradas + QStringLiteral("), 0.00) AS VALOR FROM VENDAS V") + periodoV
            + QStringLiteral(" AND (V.NATUREZA = 'Prazo') AND (COALESCE(V.FARMACIAPOPULAR, 'N') = 'N')") + grupo,
        recebimentos(3, "R"),
        recebimentos(4, "C"),
        recebimentos(5, "E"),
        QStringLiteral("SELECT ") + data + QStringLiteral("6 AS TIPO, COALESCE(SUM(V.SUBTOTAL), 0.00) AS VALOR FROM VENDAS V")
            + periodoV + QStringLiteral(" AND (COALESCE(V.FARMACIAPOPULAR, 'N') = 'Y')") + grupo,
    };
    // Sorting by date first keeps each day's rows together, which the report's group on DATA
    // relies on.
    return partes.join(QStringLiteral("\nUNION ALL\n")) + (dia ? QStringLiteral("\nORDER BY 1, 2") : QStringLiteral("\nORDER BY 1"));
}

const DefinicaoConsulta FeriaDiariaQ{.nome = "Q", .selecao = feriaDiaria(true)};
const DefinicaoConsulta FeriaDiariaQ2{.nome = "Q2", .selecao = feriaDiaria(false)};

} // namespace

// These numbers must stay in step with the TIPO constants written by feriaDiaria.
QString TFeriaDiaria::descricaoTipo(std::int64_t tipo)
{
    switch (tipo) {
    case 1:
        return QStringLiteral("Vendas à Vista");
    case 2:
        return QStringLiteral("Vendas a Prazo");
    case 3:
        return QStringLiteral("Recebimentos");
    case 4:
        return QStringLiteral("Pagamentos de Convênios");
    case 5:
        return QStringLiteral("Pagamentos de Entradas");
    case 6:
        return QStringLiteral("Farmácia Popular");
    // An unknown number gives an empty text, and so does a null TIPO, which listagem passes as 0.
    default:
        return {};
    }
}

TFeriaDiaria::TFeriaDiaria(TDatacliente &dm, QWidget *parent)
    : FormularioRelatorio(dm.pastaPrograma(), parent)
    , Q(dm.cria(FeriaDiariaQ, *this))
    , Q2(dm.cria(FeriaDiariaQ2, *this))
{
    setObjectName(QStringLiteral("TFeriaDiaria"));
    setWindowTitle(QStringLiteral("Venda Diária"));

    // This sets MaskEdit1 and MaskEdit2, so it must come before the dates are written into them.
    Opcoes->addWidget(periodoListagem(this, QStringLiteral("Período"), MaskEdit1, MaskEdit2));

    // The period starts as the current month so far: on 17 March it reads 1 March to 17 March.
    const QDate hoje = Clock::today();
    MaskEdit1->setText(QDate(hoje.year(), hoje.month(), 1).toString(FormatoData));
    MaskEdit2->setText(hoje.toString(FormatoData));
}

TFeriaDiaria::~TFeriaDiaria() = default;

Listagem TFeriaDiaria::listagem()
{
    const QDate de = dataDoCampo(MaskEdit1);
    const QDate ate = dataDoCampo(MaskEdit2);
    // Each query is closed before it gets new dates, so the report can be run again with another
    // period.
    for (Consulta *q : {&Q, &Q2}) {
        q->fecha();
        q->parametro(QStringLiteral("DATAINICIAL"), de);
        q->parametro(QStringLiteral("DATAFINAL"), ate);
        q->abre();
        q->leTudo();
    }
    // Both parts share these columns. The first has no field of its own: its text is worked out
    // from TIPO row by row.
    const std::vector<ColunaRelatorio> colunas{
        {u"Tipo",
         [](const fb::Row &l) -> fb::Value { return descricaoTipo(l.integer(QStringLiteral("TIPO")).value_or(0)); },
         150},
        {u"Valor", u"VALOR", 40, Dinheiro}};
    // Only the main lines are grouped by DATA; the rows of Q2 have no such column, so that part
    // has just its closing total.
    return {.nome = windowTitle(),
            .titulo = QStringLiteral("VENDA DIÁRIA"),
            .subtitulos = {linhaPeriodo(*MaskEdit1, *MaskEdit2)},
            .colunas = colunas,
            .grupos = {{.campo = QStringLiteral("DATA"),
                        .legenda = QStringLiteral("Data:"),
                        .totais = {QStringLiteral("Total vendido no dia:"), {QStringLiteral("VALOR")}}}},
            .semLinhas = QStringLiteral("Nenhuma venda no período."),
            .linhas = Q.linhas(),
            .partes = {{.titulo = QStringLiteral("Total do Período"),
                        .colunas = colunas,
                        .totais = {QStringLiteral("Total vendido no período:"), {QStringLiteral("VALOR")}},
                        .linhas = Q2.linhas()}}};
}

} // namespace dolvero::retaguarda
