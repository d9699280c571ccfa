#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The filter of "Cheques Recebidos": the status boxes checked and the date
// the period applies to.
struct FiltroCheques
{
    // The items of "Período de Entrada", in their order.
    enum Periodo { TodosOsCheques = 0, Recebidos = 1, PreDatados = 2, RepassadosOuDepositados = 3 };

    bool emCaixa = true;
    bool depositado = true;
    bool devolvido = true;
    bool repassado = true;
    Periodo periodo = TodosOsCheques;
    QDate de;
    QDate ate;
};

// The WHERE lines of the cheques (TBCheques): the period's date between
// :DATAINICIAL and :DATAFINAL, the statuses checked (none checked: every
// status).
QStringList WhereCheques(const FiltroCheques &filtro);
// Their order: the newest received first for every cheque, else by the
// period's date.
QString OrdemCheques(const FiltroCheques &filtro);

// Gives the cheques the lines and order of the filter and its dates, and
// opens them again.
void FiltraCheques(Consulta &cheques, const FiltroCheques &filtro);

} // namespace dolvero::retaguarda
