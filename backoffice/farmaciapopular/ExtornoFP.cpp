/*
 * Turns the items of a sale into a reversal request and the service's answer into text, with no
 * access to the database or the screen. Items are counted in packages on this side and in units in
 * the request and the answer, so quantities are multiplied by the package size on the way out and
 * divided by it on the way back. The entries built by confronta point into the answer and the item
 * list given to it, so both must outlive them and stay unmodified while the texts are made.
 */
#include "backoffice/farmaciapopular/ExtornoFP.h"

#include "common/texto/TextLayout.h"

#include <stdexcept>

namespace dolvero::retaguarda::extornofp {

using namespace farmaciapopular;

namespace {

// One rule for conversion, multiplication and division, so they round alike. A tie goes to the
// even neighbour: to whole numbers, 2.5 gives 2 and 3.5 gives 4.
constexpr Rounding Regra = Rounding::HalfEven;

} // namespace

// Packages to units: 2 packages of 30 give 60.
QuantidadeFP Item::unidades() const
{
    return aExtornar.multiplied(embalagem, Regra);
}

// Keeps the absence of a number apart from zero, leaving each caller to choose what it means.
std::optional<QuantidadeFP> quantidade(const fb::Row &linha, const QString &coluna)
{
    const std::optional<fb::Numeric> n = fb::toNumeric(linha[coluna]);
    if (!n)
        return std::nullopt;
    return QuantidadeFP::fromScaled(n->value, n->scale, Regra);
}

// Keeps the order of the rows and drops those whose quantity to reverse is null, zero or negative,
// so the result may be empty.
std::vector<Item> itensAExtornar(const std::vector<fb::Row> &itens)
{
    std::vector<Item> aExtornar;
    for (const fb::Row &linha : itens) {
        const QuantidadeFP pacotes = quantidade(linha, QStringLiteral("QUANTIDADEAEXTORNAR")).value_or(QuantidadeFP());
        if (pacotes <= QuantidadeFP())
            continue;
        Item item;
        item.sequencial = linha.integer(QStringLiteral("SEQUENCIAL")).value_or(0);
        item.codigoProduto = linha.string(QStringLiteral("CODIGOPRODUTO"));
        item.produto = linha.string(QStringLiteral("PRODUTO"));
        item.aExtornar = pacotes;
        // A missing package size becomes zero here, which recusaEmbalagem then turns into a
        // refusal.
        item.embalagem = quantidade(linha, QStringLiteral("QUANTIDADEEMBALAGEM")).value_or(QuantidadeFP());
        aExtornar.push_back(item);
    }
    return aExtornar;
}

// An empty string means no refusal. One item without a positive package size stops the whole
// request, since 2 packages of 0 would be sent as 0 units and the answer could not be turned back
// into packages.
QString recusaEmbalagem(const std::vector<Item> &itens)
{
    for (const Item &item : itens) {
        if (item.embalagem <= QuantidadeFP())
            return QStringLiteral("O medicamento %1 - %2 não tem a quantidade por embalagem cadastrada na venda."
                                  " Nenhum medicamento foi extornado!!!")
                .arg(item.codigoProduto, item.produto);
    }
    return QString();
}

EstornoDTO pedido(const std::vector<Item> &itens, const QString &autorizacao, const QString &cnpj)
{
    EstornoDTO estorno;
    for (const Item &item : itens) {
        MedicamentoDTO medicamento;
        medicamento.coCodigoBarra = item.codigoProduto;
        medicamento.qtDevolvida = item.unidades();
        estorno.arrMedicamentoDTO.push_back(medicamento);
    }
    estorno.nuAutorizacao = autorizacao;
    estorno.nuCnpj = text::ExtraiNumero(cnpj);
    return estorno;
}

// Gives one entry for each medicine in the answer, in the answer's order; an item the answer
// leaves out gets none.
std::vector<Resposta> confronta(const ConfirmacaoEstornoDTO &resposta, const std::vector<Item> &itens)
{
    std::vector<bool> respondido(itens.size(), false);
    std::vector<Resposta> entradas;
    for (const MedicamentoDTO &medicamento : resposta.arrMedicamentoDTO) {
        Resposta entrada;
        entrada.medicamento = &medicamento;
        for (std::size_t i = 0; i < itens.size(); ++i) {
            // An item is matched only once. If two items share a barcode, the first answer with it
            // takes the first item and the second answer the second; a third would keep no item.
            if (!respondido[i] && itens[i].codigoProduto == medicamento.coCodigoBarra) {
                respondido[i] = true;
                entrada.item = &itens[i];
                try {
                    // Units back to packages: 45 units of a package of 30 give 1.5.
                    entrada.pacotes = medicamento.qtEstornada.divided(itens[i].embalagem, Regra);
                } catch (const std::exception &) {
                    // Beyond what a quantity holds: shown in units, never recorded.
                }
                break;
            }
        }
        entradas.push_back(entrada);
    }
    return entradas;
}

QStringList cabecalho(const ConfirmacaoEstornoDTO &resposta)
{
    // Refusal is the starting value, so a situation code other than the two below reads as not
    // authorised.
    QString situacao = QStringLiteral("EXTORNO NÃO AUTORIZADO");
    if (resposta.inSituacaoEstorno == QLatin1String("00E"))
        situacao = QStringLiteral("EXTORNO AUTORIZADO");
    else if (resposta.inSituacaoEstorno == QLatin1String("01E"))
        situacao = QStringLiteral("EXTORNO PARCIALMENTE AUTORIZADO");
    return {situacao, QString(), resposta.descMensagemErro, QString()};
}

// An entry without an item still prints, under its barcode, and without packages the quantity is
// given in units and says so. Only two values of registro add a warning, and only the first names
// the file to look in.
QStringList linhas(const Resposta &entrada, Registro registro)
{
    const MedicamentoDTO &medicamento = *entrada.medicamento;
    QStringList texto;
    texto << medicamento.coCodigoBarra + QStringLiteral(" - ")
                 + (entrada.item ? entrada.item->produto : QStringLiteral("MEDICAMENTO NÃO ENVIADO NESTE EXTORNO"))
          << medicamento.inAutorizacaoEstorno;
    if (entrada.pacotes)
        texto << QStringLiteral("Quantidade Extornada: ") + entrada.pacotes->format(3);
    else
        texto << QStringLiteral("Quantidade Extornada: ") + medicamento.qtEstornada.format(3)
                     + QStringLiteral(" unidades");
    if (registro == Registro::NaoRegistrado)
        texto << QStringLiteral("ATENÇÃO: EXTORNO NÃO REGISTRADO NO SISTEMA (%1)")
                     .arg(QLatin1String(ArquivoNaoRegistrados));
    else if (registro == Registro::SemItem)
        texto << QStringLiteral("ATENÇÃO: EXTORNO NÃO REGISTRADO NO SISTEMA");
    texto << QString();
    return texto;
}

QString rodape()
{
    return QStringLiteral("TECLE ESC PARA SAIR OU ESPAÇO PARA IMPRIMIR");
}

// Puts in one text what is needed to settle the reversal by hand: the units sent, returned and
// reversed, with four decimals where the receipt shows three. The parts about the item and the
// packages appear only when the answer was matched and converted.
QString textoNaoRegistrado(const ConfirmacaoEstornoDTO &resposta, const QString &autorizacao, const Resposta &entrada,
                           const QString &operador)
{
    const MedicamentoDTO &m = *entrada.medicamento;
    // The arguments go in a single arg call, which replaces the markers in one pass, so a "%1"
    // inside the service's message stays as plain text.
    QString texto = QStringLiteral("Extorno não registrado. Autorização %1; estorno %2, situação %3 (%4); medicamento %5")
                        .arg(autorizacao, resposta.nuEstorno, resposta.inSituacaoEstorno, resposta.descMensagemErro,
                             m.coCodigoBarra);
    if (entrada.item)
        texto += QStringLiteral(" - %1 (item %2, %3 unidades por embalagem, enviadas %4 unidades)")
                     .arg(entrada.item->produto, QString::number(entrada.item->sequencial),
                          entrada.item->embalagem.format(4), entrada.item->unidades().format(4));
    texto += QStringLiteral("; resposta: devolvidas %1 unidades, estornadas %2 unidades")
                 .arg(m.qtDevolvida.format(4), m.qtEstornada.format(4));
    if (entrada.pacotes)
        texto += QStringLiteral(" (%1 embalagens)").arg(entrada.pacotes->format(4));
    texto += QStringLiteral(", %1; operador %2").arg(m.inAutorizacaoEstorno, operador);
    return texto;
}

} // namespace dolvero::retaguarda::extornofp
