#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/Relatorio.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace dolvero::retaguarda {

// The report of the slips of one bank account in a period: the slips issued
// (the charges of COBRANCAS, by due date) or the slips received (the
// receipts of RECIBOS, by the day they were paid).
enum class TipoRelatorioBoletos { Emitidos, Recebidos };

// What the report prints: its kind, the account as the lookup shows it
// ("104 - CAIXA"), the period and the rows of its selection.
struct PeriodoBoletos
{
    TipoRelatorioBoletos tipo = TipoRelatorioBoletos::Emitidos;
    QString banco = {};
    QDate inicio = {};
    QDate fim = {};
    std::vector<fb::Row> linhas = {};
};

// For laser and ink-jet printers: the page header ("RELATÓRIO DE BOLETOS
// EMITIDOS" or "RECEBIDOS", date, time and page, "Banco: ", "Período: De
// ... até ..."), the titles of the columns over each day's slips, the day's
// "Total do dia: " and the "Total do período: " at the end, sums of the
// column "Total" (exact, two decimals).
Relatorio relatorioBoletos(const PeriodoBoletos &periodo);

// The same bands on the dot-matrix pages, in capitals, between rules of 78
// hyphens (for ImprimeMatricial), dated by the programs' clock.
QStringList relatorioBoletosMatricial(const PeriodoBoletos &periodo);

} // namespace dolvero::retaguarda
