/*
 * Checks the receipt text, the totals and the list of accepted products that resultadoEpharma
 * derives from an answered TPbm. The products are filled in by hand, so no exchange, form or
 * database takes part. One product passes, one carries a rejection code and one has no quantity,
 * which gives three different printed blocks.
 */
#include "pos/pbm/ResultadoEpharma.h"

#include <gtest/gtest.h>

namespace dolvero::pos {
namespace {

// The four amounts are per unit, in the order base, purchase, final, transfer. Each text must
// parse, since the result is dereferenced at once.
ProdutoPbm produtoDoResultado(const char *codigo, const char *nome, const char *qtd, const char *base,
                              const char *compra, const char *final, const char *repasse, const char *rejeicao)
{
    ProdutoPbm p;
    p.CodBarras = QString::fromLatin1(codigo);
    p.Produto = QString::fromLatin1(nome);
    p.Qtd = *Quantity::parse(QString::fromLatin1(qtd));
    p.VlrBase = *Money::parse(QString::fromLatin1(base));
    p.PrCompra = *Money::parse(QString::fromLatin1(compra));
    p.PrFinal = *Money::parse(QString::fromLatin1(final));
    p.VlrRepasse = *Money::parse(QString::fromLatin1(repasse));
    p.MRejeicao = QString::fromLatin1(rejeicao);
    return p;
}

TEST(ResultadoEpharma, TheAmountsFollowTheQuantityAndOnlyAcceptedProductsAreRecorded)
{
    TPbm pbm;
    pbm.NuAutorizacao = QStringLiteral("AUT000000077");
    pbm.NuNsu = QStringLiteral("0000321");
    // A rejection code of blanks counts as none, so DIPIRONA passes; OMEPRAZOL has no code either
    // and is rejected for its zero quantity.
    pbm.Produtos() = {
        produtoDoResultado("7891234567895", "DIPIRONA", "2", "12,34", "10", "4,50", "7,89", "  "),
        produtoDoResultado("7890000000017", "AAS", "1", "5", "4", "5", "0", "R3"),
        produtoDoResultado("7890000000024", "OMEPRAZOL", "0", "8", "8", "8", "1", ""),
    };
    const QString d = QStringLiteral("   ") + QString(90, QLatin1Char('-'));
    // For two units: 2 x 12,34 = 24,68, less 2 x 10 = 20,00, gives the discount 4,68; 2 x 4,50 =
    // 9,00 and 2 x 7,89 = 15,78.
    const QStringList esperado = {
        d,
        QStringLiteral("   TRANSAÇÃO AUTORIZADA"),
        QString(),
        QStringLiteral("   AUTORIZAÇÃO: AUT000000077"),
        QStringLiteral("   TRANSAÇÃO: 0000321"),
        d,
        QStringLiteral("   7891234567895 - DIPIRONA"),
        QStringLiteral("   Quantidade    :        2"),
        QStringLiteral("   Valor Unit.   :    12,34"),
        QStringLiteral("   Subtotal      :    24,68"),
        QStringLiteral("   Desconto      :     4,68"),
        QStringLiteral("   Valor Total   :    20,00"),
        QString(),
        QStringLiteral("   Valor Receber :     9,00"),
        QStringLiteral("   Valor Repasse :    15,78"),
        d,
        QStringLiteral("   7890000000017 - AAS"),
        QStringLiteral("   Motivo: R3"),
        d,
        QStringLiteral("   7890000000024 - OMEPRAZOL"),
        QStringLiteral("   Medicamento Rejeitado"),
        d,
        QStringLiteral("   Valor Total Receber:     9,00"),
        QStringLiteral("   Valor Total Repasse:    15,78"),
        d,
    };
    const ResultadoEpharma r = resultadoEpharma(pbm);
    EXPECT_EQ(r.linhas, esperado);
    // The 5,00 of the refused AAS stays out of the amount to receive.
    EXPECT_EQ(r.totalReceber, *Money::parse(u"9,00"));
    EXPECT_EQ(r.totalRepasse, *Money::parse(u"15,78"));
    ASSERT_EQ(r.aceitos.size(), 1u);
    EXPECT_EQ(r.aceitos.front().CodBarras, QStringLiteral("7891234567895"));
}

} // namespace
} // namespace dolvero::pos
