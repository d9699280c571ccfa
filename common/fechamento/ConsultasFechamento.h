#pragma once

#include <QString>

// The statements of the till closing report. The session's queries take the
// parameters TERMINAL and IDSESSAO; each names the session's operator
// (SESSAOCAIXA.OPERADOR in FUNCIONARIOS).
namespace dolvero::fechamento {

// Sessions of the operators CODIGOINICIAL to CODIGOFINAL opened or closed
// between DATAINICIAL and DATAFINAL, and every open one; the latest first.
QString sqlSessoes();
// The session's cash book (CAIXA).
QString sqlMovimento();

// The detail queries of the analytic report.
QString sqlResumoVista();          // cash sales, Farmácia Popular apart
QString sqlResumoPrazo();          // credit sales, Farmácia Popular apart, by customer
QString sqlResumoRecebimentos();   // receipts and down payments not cancelled
QString sqlResumoCartao();         // card payments
QString sqlResumoCheques();        // cheques
QString sqlResumoReforco();        // supplies
QString sqlResumoRetiradas();      // withdrawals
QString sqlResumoFarmaPopVista();  // Farmácia Popular cash sales, one row per medicine
QString sqlResumoFarmaPopPrazo();  // Farmácia Popular credit sales, one row per medicine
QString sqlResumoCancVendas();     // cancelled sales, one row per item
QString sqlResumoCancRec();        // cancelled receipts

} // namespace dolvero::fechamento
