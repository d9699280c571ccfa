#include "backoffice/clientes/ParcelasEmAberto.h"

namespace dolvero::retaguarda {

QStringList whereParcelas(FiltroParcelas filtro)
{
    QStringList where{QStringLiteral("WHERE (VALORRESTANTE <> 0)"), QStringLiteral("AND (CODIGOCLIENTE = :CODIGOCLIENTE)")};
    switch (filtro) {
    case FiltroParcelas::Todas:
        break;
    case FiltroParcelas::Vencidas:
        where << QStringLiteral("AND (VENCIMENTO <= :HOJE)");
        break;
    case FiltroParcelas::AVencer:
        where << QStringLiteral("AND (VENCIMENTO > :HOJE)");
        break;
    }
    return where;
}

TotaisParcelas totaisParcelas(const std::vector<fb::Row> &parcelas)
{
    TotaisParcelas totais;
    for (const fb::Row &parcela : parcelas) {
        totais.compras += parcela.money(QStringLiteral("VALOR")).value_or(Money())
            - parcela.money(QStringLiteral("VALORPAGO")).value_or(Money());
        totais.multa += parcela.money(QStringLiteral("MULTA")).value_or(Money());
    }
    return totais;
}

} // namespace dolvero::retaguarda
