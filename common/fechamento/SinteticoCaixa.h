#pragma once

#include "common/fb/Value.h"
#include "common/fechamento/SessaoCaixa.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace dolvero {

// The values of the closing form's summary as its labels show them ("30,00").
struct ResumoTela
{
    QString troco;
    QString reforco;
    QString dinheiro;
    QString cheque;
    QString totalBruto;
    QString retiradas;
    QString valorEmCaixa;
    QString cartao;
    QString totalRealizado;
    QString vendasVista;
    QString vendasPrazo;
    QString farmaciaPopular;
    bool farmaciaPopularVisivel = false;
    QString totalVendas;
    QString recebimentos;
    QString entradas;
    QString cancelamentos;
};

// The lines of the synthetic closing printout, laid out for roll and
// dot-matrix printers: the session (opening, closing or, for an open
// session, the moment of printing, and the operator), the summary values
// right-aligned, and the session's receipts (rows with NOME, DESCRICAO,
// VALOR and TIPO); agreement receipts (TIPO 'C') are only added up into one
// closing line.
QStringList linhasSintetico(const SessaoCaixa &sessao, const ResumoTela &resumo,
                            const std::vector<fb::Row> &recebimentos, const QDateTime &agora);

} // namespace dolvero
