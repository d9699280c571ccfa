#pragma once

#include "common/fb/Value.h"
#include "common/dinheiro/Money.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace dolvero {

// One till session as the closing report lists it: a row of SESSAOCAIXA with
// the name of its operator.
struct SessaoCaixa
{
    std::int64_t terminal = 0;
    std::int64_t idsessao = 0;
    QDateTime abertura;
    std::optional<QDateTime> fechamento; // none while the session is open
    Money trocoInicial;
    std::int64_t operador = 0;
    QString nome;

    // From a row holding TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO,
    // TROCOINICIAL, OPERADOR and NOME.
    static SessaoCaixa deLinha(const fb::Row &linha);

    bool aberta() const { return !fechamento.has_value(); }

    // The text of the session in the list: "NOME DE 05/03/2024 08:00 ATÉ
    // 05/03/2024 18:30" (day, month, hour and minute on two digits, the year
    // as it is); an open session is "NOME - CAIXA ATUAL ABERTO".
    QString descricao() const;
};

} // namespace dolvero
