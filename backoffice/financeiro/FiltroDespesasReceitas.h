#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// The filter of "Receitas e Despesas": which income and which expense
// entries, the period and the account ("TODAS AS CONTAS" is -1).
struct FiltroDespesasReceitas
{
    // The items of the "Receitas" and "Despesas" lists, in their order.
    enum Lancamentos { Todas = 0, SomenteRealizadas = 1, SomenteNaoRealizadas = 2, Nenhuma = 3 };
    // The items of "Período de Apuração".
    enum Periodo { SemPeriodo = 0, DataPrevista = 1, DataRealizada = 2 };

    Lancamentos receitas = Todas;
    Lancamentos despesas = Todas;
    Periodo periodo = SemPeriodo;
    QDate de;
    QDate ate;
    std::int64_t conta = -1;
};

// The WHERE lines of the entries (TBDespesasReceitas): the kinds of ledger
// item listed (an entry without one is never listed), what is realised, the
// period between :DATAINICIAL and :DATAFINAL, the account :CONTADESTINO
// (only a code above 0) and the description containing :DESCRICAO.
QStringList WhereDespesasReceitas(const FiltroDespesasReceitas &filtro);

// Gives the entries the lines of the filter, the program's search mode, the
// description searched and the dates and account as parameters, and opens
// them again.
void FiltraDespesasReceitas(TDatacliente &dm, Consulta &lancamentos, const FiltroDespesasReceitas &filtro,
                            const QString &descricao);

} // namespace dolvero::retaguarda
