/*
 * Builds the filter lines for the open-instalment query and adds up the rows it returns.
 */
#include "backoffice/clientes/ParcelasEmAberto.h"

#include "backoffice/clientes/ConsultasClientes.h"

namespace dolvero::retaguarda {

QStringList whereParcelas(FiltroParcelas filtro)
{
    QStringList where{QStringLiteral("WHERE (VALORRESTANTE <> 0)"), QStringLiteral("AND (CODIGOCLIENTE = :CODIGOCLIENTE)")};
    // The two dated cases name :HOJE, so the caller binds that parameter for them alone.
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
        // A null amount counts as zero; VALOR 100 with VALORPAGO 130 adds -30 to compras.
        totais.compras += parcela.money(colunas::QParcelasCliente::Valor).value_or(Money())
            - parcela.money(colunas::QParcelasCliente::ValorPago).value_or(Money());
        totais.multa += parcela.money(colunas::QParcelasCliente::Multa).value_or(Money());
    }
    return totais;
}

} // namespace dolvero::retaguarda
