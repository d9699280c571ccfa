#pragma once

#include "common/dinheiro/Money.h"

#include <cstdint>

namespace dolvero {

class Consulta;

// The cash position and the sales of one till session, as the closing report
// shows them. Cancelled sales and receipts count only in `cancelamentos`.
struct TotaisCaixa
{
    Money troco;           // the session's opening float (TROCOINICIAL)
    Money reforco;         // supplies (REFORCO)
    Money dinheiro;        // cash kept: DINHEIRO - TROCO of the cash book (CAIXA)
    Money cheque;          // cheques of the cash book
    Money cartao;          // cards of the cash book
    Money retiradas;       // withdrawals (RETIRADAS)
    Money vendasVista;     // cash sales, Farmácia Popular apart
    Money vendasPrazo;     // credit sales, Farmácia Popular apart
    Money farmaciaPopular; // Farmácia Popular sales
    Money recebimentos;    // receipts of instalments and agreements (TIPO 'R', 'C')
    Money entradas;        // down payments of credit sales (TIPO 'E')
    Money cancelamentos;   // cancelled receipts and sales together

    // Troco + Reforço + Dinheiro + Cheque.
    Money totalBruto() const { return troco + reforco + dinheiro + cheque; }
    // Total Bruto - Retiradas.
    Money valorEmCaixa() const { return totalBruto() - retiradas; }
    // Valor em Caixa + Cartão.
    Money totalRealizado() const { return valorEmCaixa() + cartao; }
    // Vendas a Vista + Vendas a Prazo + Farm. Popular.
    Money totalVendas() const { return vendasVista + vendasPrazo + farmaciaPopular; }

    // Reads the totals of the session (TERMINAL and IDSESSAO) through the
    // query, whose statement is replaced for each total; a total with no row
    // to sum is zero. `troco` is the float of the chosen session row.
    static TotaisCaixa apura(Consulta &querySoma, std::int64_t terminal, std::int64_t idsessao, Money troco);
};

} // namespace dolvero
