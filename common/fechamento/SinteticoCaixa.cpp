/*
 * Writes the short closing of a till session as a list of text lines, in printing order. The
 * amounts of the summary arrive as text already formatted and are only aligned, not recalculated.
 * The receipts arrive as rows and are listed one by one, except those of TIPO "C", which are added
 * up here into a single total.
 */
#include "common/fechamento/SinteticoCaixa.h"

#include "common/texto/TextLayout.h"

namespace dolvero {

namespace {

// Case matters to Qt here: MM is the month and mm the minutes.
const QString FormatoMomento = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// A label's value right-aligned in 8 columns and followed by two blanks; a
// longer value is kept whole.
QString valor(QString texto)
{
    // "R$ 150,00" becomes "150,00", six characters, and gets two blanks in front. Captions take 16
    // columns with their colon and blank, so the amounts end in the same column up to eight
    // characters.
    texto = text::trimBlanks(texto.remove(QStringLiteral("R$ ")));
    return text::Replicate(u" ", 8 - int(texto.size())) + texto + QStringLiteral("  ");
}

} // namespace

QStringList linhasSintetico(const SessaoCaixa &sessao, const ResumoTela &resumo,
                            const std::vector<fb::Row> &recebimentos, const QDateTime &agora)
{
    QStringList m;
    m << QString() << QString() << QString() << QStringLiteral("FECHAMENTO DO CAIXA") << QString();
    m << QStringLiteral("ABERTURA      : ") + sessao.abertura.toString(FormatoMomento);
    // The moment of printing appears only while the session is open. Otherwise fechamento holds a
    // value and can be dereferenced.
    if (sessao.aberta())
        m << QStringLiteral("IMPRESSO EM   : ") + agora.toString(FormatoMomento);
    else
        m << QStringLiteral("FECHAMENTO    : ") + sessao.fechamento->toString(FormatoMomento);
    m << QStringLiteral("OPERADOR      : ") + QString::number(sessao.operador) + QStringLiteral(" - ") + sessao.nome;
    m << QString();

    m << QStringLiteral("TROCO         : ") + valor(resumo.troco);
    m << QStringLiteral("SUPRIMENTO    : ") + valor(resumo.reforco);
    m << QStringLiteral("DINHEIRO      : ") + valor(resumo.dinheiro);
    m << QStringLiteral("CHEQUE        : ") + valor(resumo.cheque);
    m << QString();
    m << QStringLiteral("BRUTO         : ") + valor(resumo.totalBruto) << QString();
    m << QStringLiteral("RETIRADA      : ") + valor(resumo.retiradas) << QString();
    m << QStringLiteral("EM CAIXA      : ") + valor(resumo.valorEmCaixa) << QString();
    m << QStringLiteral("CARTÕES       : ") + valor(resumo.cartao) << QString();
    m << QStringLiteral("TOTAL         : ") + valor(resumo.totalRealizado) << QString();

    m << QStringLiteral("RESUMO DAS VENDAS") << QString();
    m << QStringLiteral("VENDAS A VISTA: ") + valor(resumo.vendasVista);
    m << QStringLiteral("VENDAS A PRAZO: ") + valor(resumo.vendasPrazo);
    if (resumo.farmaciaPopularVisivel)
        m << QStringLiteral("FARM. POPULAR : ") + valor(resumo.farmaciaPopular);
    m << QString();
    m << QStringLiteral("TOTAL VENDIDO : ") + valor(resumo.totalVendas) << QString();
    m << QStringLiteral("RECEBIMENTOS  : ") + valor(resumo.recebimentos);
    m << QStringLiteral("ENTRADAS      : ") + valor(resumo.entradas) << QString();
    m << QStringLiteral("CANCELAMENTOS : ") + valor(resumo.cancelamentos) << QString();

    m << QStringLiteral("RESUMO DOS RECEBIMENTOS") << QString();
    Money convenios;
    // This tests the whole list, so a session with only "C" rows prints neither this line nor any
    // receipt, just the total below.
    if (recebimentos.empty())
        m << QStringLiteral("NENHUM RECEBIMENTO");
    for (const fb::Row &linha : recebimentos) {
        const Money valorPago = linha.money(QStringLiteral("VALOR")).value_or(Money());
        if (linha.string(QStringLiteral("TIPO")) == QLatin1String("C")) {
            // Two such rows of 100.00 and 50.00 print no lines of their own and leave 150.00 here.
            convenios += valorPago;
            continue;
        }
        m << linha.string(QStringLiteral("NOME"));
        m << linha.string(QStringLiteral("DESCRICAO")) + QStringLiteral(" - ") + valorPago.format(2);
        m << QString();
    }
    // A zero sum omits the block, whether there were no "C" rows or their amounts cancel out.
    if (convenios != Money()) {
        m << QStringLiteral("CONVENIOS");
        m << QStringLiteral("TOTAL DE PAGAMENTO DE CONVENIOS: ") + convenios.format(2);
    }
    m << QString() << QString() << QString();
    return m;
}

} // namespace dolvero
