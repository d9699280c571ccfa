#include "backoffice/principal/CorrigeAliquotas.h"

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
    fb::Transaction transacao(conexao);
    conexao.execute(transacao,
                    QStringLiteral("UPDATE PREVENDA SET TRIBUTACAO = ? "
                                   "WHERE ((TRIBUTACAO = ?) OR (TRIBUTACAO = ?)) AND (ALIQUOTA = ?)"),
                    tributacoes);
    std::vector<fb::Value> produtos = tributacoes;
    produtos.insert(produtos.begin() + 1, std::int64_t(0));
    conexao.execute(transacao,
                    QStringLiteral("UPDATE PRODUTOS SET TRIBUTACAO = ?, BASECALCULO = ? "
                                   "WHERE ((TRIBUTACAO = ?) OR (TRIBUTACAO = ?)) AND (ALIQUOTA = ?)"),
                    produtos);
    transacao.commit();
}

} // namespace dolvero::retaguarda
