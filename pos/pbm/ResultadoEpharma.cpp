/*
 * Turns the programme's answer into the memo text, the totals and the list of accepted products in
 * one pass over the products. The form uses the same result twice, for storing the order and for
 * showing it, so what is shown and what is stored follow one acceptance rule.
 */
#include "pos/pbm/ResultadoEpharma.h"

#include "common/texto/TextLayout.h"

namespace dolvero::pos {

namespace {

QString valorEpharma(const Money &valor)
{
    return text::ajustanumero(valor.format(2), 8, 8);
}

// Rounding happens per product line, so the totals are sums of rounded amounts.
Money vezesEpharma(const Money &valor, const Quantity &qtd)
{
    return valor.multiplied(qtd, Rounding::HalfAwayFromZero);
}

} // namespace

bool produtoAceitoEpharma(const ProdutoPbm &produto)
{
    return produto.MRejeicao.trimmed().isEmpty() && produto.Qtd > Quantity();
}

ResultadoEpharma resultadoEpharma(const TPbm &pbm)
{
    const QString d = QStringLiteral("   ") + text::Replicate(u"-", 90);
    ResultadoEpharma r;
    r.linhas << d << QStringLiteral("   TRANSAÇÃO AUTORIZADA") << QString()
             << QStringLiteral("   AUTORIZAÇÃO: ") + pbm.NuAutorizacao << QStringLiteral("   TRANSAÇÃO: ") + pbm.NuNsu
             << d;
    for (const ProdutoPbm &p : pbm.Produtos()) {
        r.linhas << QStringLiteral("   ") + p.CodBarras + QStringLiteral(" - ") + p.Produto;
        // Worked out before the acceptance test because a rejected product counts in this total
        // too.
        const Money repasse = vezesEpharma(p.VlrRepasse, p.Qtd);
        r.totalRepasse += repasse;
        if (produtoAceitoEpharma(p)) {
            // The discount is the difference of two line amounts: with VlrBase 10,00, PrCompra
            // 8,00 and quantity 3 it is 30,00 - 24,00 = 6,00.
            const Money subtotal = vezesEpharma(p.VlrBase, p.Qtd);
            const Money total = vezesEpharma(p.PrCompra, p.Qtd);
            const Money receber = vezesEpharma(p.PrFinal, p.Qtd);
            r.totalReceber += receber;
            r.linhas << QStringLiteral("   Quantidade    : ") + text::ajustanumero(p.Qtd.format(0), 8, 8)
                     << QStringLiteral("   Valor Unit.   : ") + valorEpharma(p.VlrBase)
                     << QStringLiteral("   Subtotal      : ") + valorEpharma(subtotal)
                     << QStringLiteral("   Desconto      : ") + valorEpharma(subtotal - total)
                     << QStringLiteral("   Valor Total   : ") + valorEpharma(total) << QString()
                     << QStringLiteral("   Valor Receber : ") + valorEpharma(receber)
                     << QStringLiteral("   Valor Repasse : ") + valorEpharma(repasse);
            r.aceitos.push_back(p);
        } else {
            // The two reasons are tested separately, so a product can show either line or both.
            if (!(p.Qtd > Quantity()))
                r.linhas << QStringLiteral("   Medicamento Rejeitado");
            if (!p.MRejeicao.trimmed().isEmpty())
                r.linhas << QStringLiteral("   Motivo: ") + p.MRejeicao;
        }
        r.linhas << d;
    }
    r.linhas << QStringLiteral("   Valor Total Receber: ") + valorEpharma(r.totalReceber)
             << QStringLiteral("   Valor Total Repasse: ") + valorEpharma(r.totalRepasse) << d;
    return r;
}

} // namespace dolvero::pos
