/*
 * Lays out a customer's purchases and instalments as the lines of a fixed-width text statement.
 * Both public functions add up the totals first, then build header, item rows and footer with the
 * same helpers. The detailed form makes a block for each run of items of one sale, with that
 * sale's open instalments under it; the simplified one puts the items in a single table and uses
 * the instalments for the totals alone. Rows are printed in the order they are received, so the
 * caller decides the sorting.
 */
#include "pos/recebimentos/Demonstrativo.h"

#include "common/fb/Value.h"
#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"
#include "common/texto/TextLayout.h"

#include <set>

namespace dolvero::pos {

using text::ajustaespaco;
using text::ajustanumero;

namespace {

// Length of the dashed rules. The rows set their own column widths, so those have to be changed
// along with it: an item row with subtotal takes 1 + 11 + 38 + 5 x 9 = 95.
constexpr int Largura = 95;

QString tracos()
{
    return text::Replicate(u"-", Largura);
}

QString data(const fb::Row &linha, const QString &coluna)
{
    // A null date becomes an empty text, which the column padding fills, so the columns after it
    // stay in place.
    const std::optional<QDate> dia = linha.date(coluna);
    return dia ? dia->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

Money dinheiro(const fb::Row &linha, const QString &coluna)
{
    // A null amount counts as zero, in the printed cells and in the totals alike.
    return linha.money(coluna).value_or(Money());
}

QString valor(const fb::Row &linha, const QString &coluna)
{
    return dinheiro(linha, coluna).format(2);
}

QString quantidade(const fb::Row &linha)
{
    return linha.quantity(QStringLiteral("QUANTIDADE")).value_or(Quantity()).format(3);
}

// R(n, w): right-aligned in n characters, then w - n blanks.
QString r(const QString &texto, int n, int w)
{
    // ajustanumero takes the full width before the number's own width, the reverse of the order
    // here: r(x, 7, 9) ends x at the 7th character and leaves 2 blanks.
    return ajustanumero(texto, w, n);
}

QStringList cabecalho(const CabecalhoDemonstrativo &c)
{
    QStringList linhas;
    linhas << tracos();
    linhas << QStringLiteral(" ") + ajustaespaco(c.momento.date().toString(QStringLiteral("dd/MM/yyyy")), 14)
                  + ajustaespaco(c.nome, 35) + ajustaespaco(c.endereco, 31) + ajustaespaco(c.telefone, 15);
    linhas << QStringLiteral(" ") + ajustaespaco(c.momento.time().toString(QStringLiteral("HH:mm:ss")), 14)
                  + ajustaespaco(c.bairro, 30) + ajustaespaco(c.cidade, 30) + ajustaespaco(c.estado, 10)
                  + ajustaespaco(c.cep, 10);
    linhas << tracos();
    // The code is filled with zeros to six digits: 123 prints as 000123.
    linhas << QStringLiteral(" ") + text::Preenchezerosnumerointeiro(c.codigoCliente, 6) + QStringLiteral(" - ")
                  + c.nomeCliente;
    return linhas;
}

QString cabecalhoItens(bool ocultaSubtotal)
{
    // item() chooses its row layout by the same flag, so both must be given the same value or the
    // titles no longer belong to the columns.
    return ocultaSubtotal
        ? QStringLiteral(" DATA          DESCRICAO                                   QUANT.      V. UNIT.       V. TOTAL")
        : QStringLiteral(" DATA          DESCRICAO                            QUANT. V. UNIT. SUBTOTAL DESCONTO V. TOTAL");
}

QString item(const fb::Row &l, bool ocultaSubtotal)
{
    const QString inicio = QStringLiteral(" ") + ajustaespaco(data(l, QStringLiteral("DATA")), 11);
    const QString produto = l.string(QStringLiteral("PRODUTO"));
    // Without SUBTOTAL and DESCONTO the product grows from 38 to 43 characters, and the three
    // numbers left take 12 + 14 + 15 = 41 instead of 27.
    if (ocultaSubtotal)
        return inicio + ajustaespaco(produto, 43) + r(quantidade(l), 10, 12)
               + r(valor(l, QStringLiteral("PRECOUNITARIO")), 12, 14) + r(valor(l, QStringLiteral("PRECOTOTAL")), 13, 15);
    return inicio + ajustaespaco(produto, 38) + r(quantidade(l), 7, 9) + r(valor(l, QStringLiteral("PRECOUNITARIO")), 7, 9)
           + r(valor(l, QStringLiteral("SUBTOTAL")), 7, 9) + r(valor(l, QStringLiteral("DESCONTO")), 7, 9)
           + r(valor(l, QStringLiteral("PRECOTOTAL")), 8, 9);
}

QString parcela(const fb::Row &p)
{
    return QStringLiteral(" ") + ajustaespaco(data(p, QStringLiteral("VENCIMENTO")), 12)
           + ajustaespaco(p.string(QStringLiteral("DESCRICAO")), 44) + r(valor(p, QStringLiteral("VALOR")), 9, 10)
           + r(valor(p, QStringLiteral("MULTA")), 8, 9) + r(valor(p, QStringLiteral("VALORPAGO")), 8, 10)
           + r(valor(p, QStringLiteral("VALORRESTANTE")), 8, 10);
}

QStringList rodape(Money compra, Money multa, Money restante)
{
    // The value ends at character 70 + 17 + 7 = 94, where the V. TOTAL of both item layouts and
    // the RESTANTE of an instalment end too; a change to one width breaks that alignment.
    const auto linha = [](const QString &legenda, Money v) {
        return QString(70, u' ') + ajustaespaco(legenda, 17) + r(v.format(2), 7, 7);
    };
    // The amount paid is derived, not summed from VALORPAGO: a purchase of 100.00 with a fine of
    // 5.00 and 30.00 remaining shows 75.00 paid.
    return {tracos(),
            linha(QStringLiteral("VALOR DA COMPRA:"), compra),
            linha(QStringLiteral("VALOR DA MULTA:"), multa),
            linha(QStringLiteral("VALOR PAGO:"), compra + multa - restante),
            linha(QStringLiteral("VALOR RESTANTE:"), restante),
            tracos()};
}

std::optional<std::int64_t> venda(const fb::Row &l, const QString &coluna)
{
    return l.integer(coluna);
}

} // namespace

void CabecalhoDemonstrativo::empresaDaLinha(const fb::Row *padrao)
{
    const auto campo = [&](const char *coluna) {
        // Without a row the company's texts are emptied, not left as they were; the moment and the
        // customer's data are not touched.
        return padrao ? padrao->string(QString::fromLatin1(coluna)) : QString();
    };
    nome = campo("NOME");
    endereco = campo("ENDERECO");
    telefone = campo("TELEFONE");
    bairro = campo("BAIRRO");
    cidade = campo("CIDADE");
    estado = campo("ESTADO");
    cep = campo("CEP");
}

QStringList DemonstrativoDetalhado(const CabecalhoDemonstrativo &c, const std::vector<fb::Row> &itens,
                                   const std::vector<fb::Row> &parcelas, bool ocultaSubtotal)
{
    const QString colunaVenda = QStringLiteral("VENDA");
    const QString colunaCodigo = QStringLiteral("CODIGOVENDA");
    Money compra;
    std::set<std::int64_t> vendas;
    for (const fb::Row &l : itens) {
        compra += dinheiro(l, QStringLiteral("PRECOTOTAL"));
        // A null sale number enters the set as 0, and the instalments are looked up by the same
        // rule.
        vendas.insert(venda(l, colunaVenda).value_or(0));
    }
    Money multa;
    Money restante;
    for (const fb::Row &p : parcelas) {
        // An instalment of a sale with no item here stays out of the totals: with items of sales
        // 10 and 12, one of sale 11 adds nothing.
        if (!vendas.count(venda(p, colunaCodigo).value_or(0)))
            continue;
        multa += dinheiro(p, QStringLiteral("MULTA"));
        restante += dinheiro(p, QStringLiteral("VALORRESTANTE"));
    }

    QStringList linhas = cabecalho(c);
    // The step is left to the inner loop, which advances at least once because the first row
    // always equals its own sale number.
    for (std::size_t i = 0; i < itens.size();) {
        const std::optional<std::int64_t> atual = venda(itens[i], colunaVenda);
        linhas << tracos() << cabecalhoItens(ocultaSubtotal) << tracos();
        // A block ends where the sale number changes, so the rows of a sale must come together: 7,
        // 7, 9 gives two blocks, but 7, 9, 7 gives three and lists the instalments of sale 7
        // twice.
        for (; i < itens.size() && venda(itens[i], colunaVenda) == atual; ++i)
            linhas << item(itens[i], ocultaSubtotal);
        linhas << QStringLiteral(" ")
               << QStringLiteral("                    DESCRICAO DAS PARCELAS EM ABERTO REFERENTES A VENDA ")
                      + QString::number(atual.value_or(0))
               << QStringLiteral(" ")
               << QStringLiteral(" VENCIMENTO           DESCRICAO                             VALOR     MULTA VAL.PAGO  RESTANTE")
               << QStringLiteral(" ");
        // The whole list is searched for each block, so the instalments need not be grouped by
        // sale. A sale without any keeps its headings with nothing under them.
        for (const fb::Row &p : parcelas) {
            if (venda(p, colunaCodigo) == atual)
                linhas << parcela(p);
        }
    }
    linhas << rodape(compra, multa, restante);
    return linhas;
}

QStringList DemonstrativoSimplificado(const CabecalhoDemonstrativo &c, const std::vector<fb::Row> &itens,
                                      const std::vector<fb::Row> &parcelas, bool ocultaSubtotal)
{
    Money compra;
    for (const fb::Row &l : itens)
        compra += dinheiro(l, QStringLiteral("PRECOTOTAL"));
    Money multa;
    Money restante;
    // Here each instalment received counts, with no match against the sales of the items, so the
    // totals can differ from the detailed form's for the same input.
    for (const fb::Row &p : parcelas) {
        multa += dinheiro(p, QStringLiteral("MULTA"));
        restante += dinheiro(p, QStringLiteral("VALORRESTANTE"));
    }
    QStringList linhas = cabecalho(c);
    linhas << tracos() << cabecalhoItens(ocultaSubtotal) << tracos();
    for (const fb::Row &l : itens)
        linhas << item(l, ocultaSubtotal);
    linhas << rodape(compra, multa, restante);
    return linhas;
}

} // namespace dolvero::pos
