/*
 * Relabels pre-sales and products taxed on a full or reduced base as "Substituição Tributária"
 * when their rate is 0, and zeroes the products' BASECALCULO. Both updates share one transaction,
 * and a second run finds nothing left to change.
 */
#include "backoffice/principal/CorrigeAliquotas.h"

#include "common/dados/RepeteTransacao.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"

namespace dolvero::retaguarda {

void CorrigeAliquotas(fb::Attachment &conexao)
{
    const std::vector<fb::Value> tributacoes{
        QStringLiteral("Substituição Tributária"),
        QStringLiteral("Base de Cálculo Integral"),
        QStringLiteral("Base de Cálculo Reduzida"),
        std::int64_t(0),
    };
    std::vector<fb::Value> produtos = tributacoes;
    // The values follow the question marks in order, and BASECALCULO is the second one in the
    // PRODUTOS statement.
    produtos.insert(produtos.begin() + 1, std::int64_t(0));
    // The checkouts write the products' stock all day: a try that loses a
    // row to one of them is run again whole.
    RepeteTransacao([&] {
        // Opened inside the repeated block, so each try starts with a transaction of its own.
        fb::Transaction transacao(conexao);
        conexao.execute(transacao,
                        QStringLiteral("UPDATE PREVENDA SET TRIBUTACAO = ? "
                                       "WHERE ((TRIBUTACAO = ?) OR (TRIBUTACAO = ?)) AND (ALIQUOTA = ?)"),
                        tributacoes);
        conexao.execute(transacao,
                        QStringLiteral("UPDATE PRODUTOS SET TRIBUTACAO = ?, BASECALCULO = ? "
                                       "WHERE ((TRIBUTACAO = ?) OR (TRIBUTACAO = ?)) AND (ALIQUOTA = ?)"),
                        produtos);
        transacao.commit();
    });
}

} // namespace dolvero::retaguarda
