#pragma once

#include "common/relatorio/Relatorio.h"

namespace dolvero {

class Consulta;

// The detail datasets of a till session, opened on the session (see
// ConsultasFechamento.h for their rows).
struct DetalhesFechamento
{
    const Consulta &vista;
    const Consulta &farmaPopVista;
    const Consulta &prazo;
    const Consulta &farmaPopPrazo;
    const Consulta &recebimentos;
    const Consulta &cartao;
    const Consulta &cheques;
    const Consulta &retiradas;
    const Consulta &reforco;
    const Consulta &cancVendas;
    const Consulta &cancRec;
};

// The analytic closing report "RESUMO DAS MOVIMENTAÇÕES DO CAIXA": a page
// header (date, time, "n de m", operator) over eleven parts laid out one after
// the other on the same sheets: cash sales, Farmácia Popular cash sales,
// credit sales by customer, Farmácia Popular credit sales, receipts, cards,
// cheques, withdrawals, supplies, cancelled sales and cancelled receipts,
// each with its closing total. Every part prints, with a zero total when the
// session has none of its rows. The report keeps the rows the datasets hold
// when it is made.
Relatorio relatorioFechamento(const DetalhesFechamento &dados);

} // namespace dolvero
