#pragma once

#include "common/dinheiro/Money.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The check of an invoice item against its product, made on every post of
// a work row (AUXCADASTRANOTA) while the invoice form is open.
//
// The fraction (units per package) is 1 when it is not above zero. The
// price of one unit, VALORUNITARIO / FRACIONAMENTO, against the product's
// cost (PRECOCUSTO), both to four decimals: a unit at half the cost or less,
// or at double or more, is suspect ('XX', "Verifique o fracionamento"),
// strictly between them it is 'OK'. A product with cost 0, or not found, is
// always suspect. An item marked 'OK' by the user keeps it while its
// fraction is not changed.
inline const QString ItemConferido = QStringLiteral("OK");
inline const QString ItemSuspeito = QStringLiteral("XX");

struct ConferenciaItem
{
    std::int64_t fracionamento = 1;
    QString checado;
};

// custoProduto: the product's cost, nothing when the product is not found.
// checadoAtual: CHECADO as it stands; fracionamentoMudou: whether this
// post changes FRACIONAMENTO.
ConferenciaItem confereItem(Money valorUnitario, std::optional<std::int64_t> fracionamento,
                            std::optional<Money> custoProduto, const QString &checadoAtual, bool fracionamentoMudou);

// The rule on a dataset of work rows (TBAuxCadNota): before each post the
// product is read by CODIGOPRODUTO (`custoDoProduto`: its PRECOCUSTO, nothing
// when it is not found) and FRACIONAMENTO and CHECADO are set by confereItem,
// the fraction compared with the row's as it was when its edit began.
void regraItemNota(Consulta &itens, std::function<std::optional<Money>(const QString &codigo)> custoDoProduto);

} // namespace dolvero::retaguarda
