/*
 * Lays out the sale and payment receipts as lists of text lines no wider than LarguraComprovante.
 * The daLinha functions turn database rows into plain structures, and the cash and credit receipts
 * share comprovanteDeVenda, which differs by a flag. Lines are first built by caption and field
 * widths, and naLargura then breaks whatever is still too wide, so it has to be the last step.
 */
#include "pos/venda/Comprovante.h"

#include "common/fb/Value.h"
#include "common/texto/SaleScreenText.h"

namespace dolvero::pos {

using namespace text::salescreen;

// Items with these product names are not goods but adjustments to the whole sale. The comparison
// is exact apart from blanks at the ends, so case and accents have to match the stored name.
const QString DescontoAdicional = QStringLiteral("Desconto Adicional");
const QString AcrescimoAdicional = QStringLiteral("Acréscimo Adicional");

namespace {

QString centro(const QString &texto)
{
    return CentralizaTexto(texto, LarguraComprovante);
}

QString tracosComprovante()
{
    return Replicate(u"-", LarguraComprovante);
}

QString preenche(const QString &texto)
{
    return ajustaespaco(texto, LarguraComprovante, u' ');
}

// The shop's name, address, city and tax number, centred (lines 1 to 4),
// then its state registration under the label the receipt uses.
void cabecalho(QStringList &linhas, const DadosEmpresa &empresa, const QString &rotuloInscricao)
{
    linhas << centro(empresa.nome) << centro(empresa.endereco + QStringLiteral(" - ") + empresa.bairro)
           << centro(empresa.cidade + QStringLiteral(" - ") + empresa.estado)
           << centro(QStringLiteral("C.N.P.J.: ") + empresa.cgc)
           << centro(rotuloInscricao + empresa.inscricaoEstadual);
}

void tresLinhasEmBranco(QStringList &linhas)
{
    linhas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ");
}

// A line wider than the paper goes on in the next line, so that nothing of
// it is lost (a long delivery address, say).
QStringList naLargura(const QStringList &linhas)
{
    QStringList ajustadas;
    for (const QString &linha : linhas) {
        if (linha.size() <= LarguraComprovante) {
            ajustadas << linha;
            continue;
        }
        // With 48 columns, a line of 100 characters becomes pieces of 48, 48 and 4. The cut goes
        // by columns and may fall inside a word.
        for (qsizetype inicio = 0; inicio < linha.size(); inicio += LarguraComprovante)
            ajustadas << linha.mid(inicio, LarguraComprovante);
    }
    return ajustadas;
}

// A caption and amount fields side by side. An amount keeps every digit
// (ajustanumero lets its field grow): when the fields outgrow the paper, the
// line breaks between two fields and the rest goes on the next line, against
// its right edge, so that no amount is split across lines.
QStringList linhaDeValores(const QString &rotulo, const QStringList &campos)
{
    QStringList linhas;
    QString linha = rotulo;
    for (const QString &campo : campos) {
        // A line that fits exactly is not broken. The test for a blank line keeps an empty caption
        // from leaving an empty line above a very wide field; such a field is left for naLargura
        // to cut.
        if (linha.size() + campo.size() > LarguraComprovante && !linha.trimmed().isEmpty()) {
            linhas << linha;
            linha.clear();
        }
        linha += campo;
    }
    // After a break, the last line loses its padding and is pushed to the right edge, which keeps
    // the final amount in the totals' column.
    if (!linhas.isEmpty())
        linha = linha.trimmed().rightJustified(LarguraComprovante, u' ');
    linhas << linha;
    return linhas;
}

bool ehAjusteDaVenda(const ItemComprovante &item)
{
    const QString produto = item.produto.trimmed();
    return produto == DescontoAdicional || produto == AcrescimoAdicional;
}

// MATRICULA counts when it reads as a whole number other than zero.
bool controleValido(const QString &matricula)
{
    bool numero = false;
    const qlonglong valor = matricula.trimmed().toLongLong(&numero);
    return numero && valor != 0;
}

// Builds both sale receipts. With aPrazo the titles change, the customer's control number and
// agreement are added, and the down payment, instalments and signature line close the receipt.
QStringList comprovanteDeVenda(const DadosComprovanteVenda &venda, bool aPrazo)
{
    QStringList linhas;
    cabecalho(linhas, venda.empresa, aPrazo ? QStringLiteral("Insc.Estadual:") : QStringLiteral("INSC.ESTADUAL:"));
    linhas << tracosComprovante()
           << centro(aPrazo ? QStringLiteral("COMPROVANTE DE VENDA A PRAZO") : QStringLiteral("COMPROVANTE DE VENDA A VISTA"))
           << tracosComprovante() << centro(QStringLiteral("NAO E DOCUMENTO FISCAL")) << tracosComprovante()
           << centro(venda.momento.toString(QStringLiteral("dd/MM/yyyy HH:mm"))) << tracosComprovante()
           << preenche(QStringLiteral("CLIENTE: ") + venda.cliente);
    if (aPrazo) {
        // A control number that is blank, zero or not a whole number leaves its line out.
        if (controleValido(venda.controle))
            linhas << QStringLiteral("CONTROLE: ") + venda.controle.trimmed();
        if (venda.convenio)
            linhas << QStringLiteral("CONVENIO: ") + ajustaespaco(*venda.convenio, 27, u' ');
    }
    // The "|" marks are removed before the line is padded, so that they do not count in its width.
    linhas << tracosComprovante() << preenche(QString(venda.linhaVendedor).remove(u'|')) << tracosComprovante()
           << QStringLiteral("CODIGO         PRODUTO")
           << QStringLiteral("QUANT.     V.UNIT.  SUBTOTAL  DESCONTO   TOTAL") << QStringLiteral(" ");

    // S, D and T of the products; X the sale's discount (negative) or surcharge.
    Money subtotal, desconto, total, ajuste;
    for (const ItemComprovante &item : venda.itens) {
        // An adjustment is neither printed among the products nor added to their totals; it only
        // feeds the adjustment line and the final total further down.
        if (ehAjusteDaVenda(item)) {
            ajuste += item.valorTotal;
            continue;
        }
        // Code and name fill the paper's width: 15 and 33 columns.
        linhas << ajustaespaco(item.codigoProduto, 15, u' ') + ajustaespaco(item.produto, 33, u' ');
        // The field widths 9 + 10 + 10 + 9 + 10 make 48 columns, the same as the 15 and 33 of the
        // line above, so amounts that fit their fields stay on one line.
        linhas << linhaDeValores(QString(), {ajustanumero(item.quantidade.format(3), 9, 8),
                                             ajustanumero(item.valorUnitario.format(2), 10, 9),
                                             ajustanumero(item.subtotal.format(2), 10, 9),
                                             ajustanumero(item.desconto.format(2), 9, 8),
                                             ajustanumero(item.valorTotal.format(2), 10, 9)});
        subtotal += item.subtotal;
        desconto += item.desconto;
        total += item.valorTotal;
    }
    linhas << tracosComprovante();
    linhas << linhaDeValores(QStringLiteral("TOTAL DA VENDA:     "),
                             {ajustanumero(subtotal.format(2), 9, 8),
                              ajustanumero(QStringLiteral("- ") + desconto.format(2), 9, 8),
                              ajustanumero(QStringLiteral("= ") + total.format(2), 10, 9)});
    // With products totalling 90.00 and an adjustment of -5.00, the line shows 5.00 after the
    // minus sign and 85.00 as the final total. An adjustment of zero prints no line.
    if (ajuste < Money()) {
        linhas << linhaDeValores(QStringLiteral("DESCONTO ADICIONAL: "),
                                 {ajustanumero(QStringLiteral("- ") + (-ajuste).format(2), 18, 17),
                                  ajustanumero(QStringLiteral("= ") + (total + ajuste).format(2), 10, 9)});
    } else if (ajuste > Money()) {
        linhas << linhaDeValores(QStringLiteral("ACRÉSCIMO ADICIONAL:"),
                                 {ajustanumero(QStringLiteral("+ ") + ajuste.format(2), 18, 17),
                                  ajustanumero(QStringLiteral("= ") + (total + ajuste).format(2), 10, 9)});
    }
    linhas << tracosComprovante();
    // A surcharge is no saving: the line is printed only for a real one.
    const Money economia = desconto - ajuste;
    if (economia > Money())
        linhas << QStringLiteral("VOCÊ ECONOMIZOU ") + economia.formatCurrency() << tracosComprovante();
    if (!venda.entrega.trimmed().isEmpty()) {
        // The delivery text may hold several lines; each becomes a receipt line and the empty ones
        // are dropped.
        for (const QString &linha : venda.entrega.split(u'\n', Qt::SkipEmptyParts))
            linhas << linha;
        linhas << tracosComprovante();
    }

    if (aPrazo) {
        linhas << linhaDeValores(QStringLiteral("ENTRADA:"), {ajustanumero(venda.entrada.format(2), 24, 12)})
               << QStringLiteral(" ") << QStringLiteral("PARCELAS") << QStringLiteral(" ");
        // The date takes 10 columns and the amount a field of 20, so the instalments line up under
        // each other.
        for (const ParcelaComprovante &parcela : venda.parcelas)
            linhas << linhaDeValores(parcela.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                     {ajustanumero(parcela.valor.format(2), 20, 12)});
        linhas << QStringLiteral(" ") << QStringLiteral(" ") << centro(QString(38, u'_'))
               << centro(QStringLiteral("ASSINATURA")) << tracosComprovante();
    }
    tresLinhasEmBranco(linhas);
    return naLargura(linhas);
}

} // namespace

// A null row gives a company with all its fields empty, so a receipt can still be built, with only
// the captions in its heading.
DadosEmpresa DadosEmpresa::daLinha(const fb::Row *padrao)
{
    DadosEmpresa empresa;
    if (!padrao)
        return empresa;
    const auto texto = [padrao](const char *coluna) { return padrao->string(QLatin1String(coluna)).trimmed(); };
    empresa.nome = texto("NOME");
    empresa.endereco = texto("ENDERECO");
    empresa.bairro = texto("BAIRRO");
    empresa.cidade = texto("CIDADE");
    empresa.estado = texto("ESTADO");
    empresa.cgc = texto("CGC");
    empresa.inscricaoEstadual = texto("INSCRICAOESTADUAL");
    return empresa;
}

// Null quantities and amounts become zero, so the sums of the receipt need no test for them.
ItemComprovante ItemComprovante::daLinha(const fb::Row &linha)
{
    ItemComprovante item;
    item.codigoProduto = linha.string(QStringLiteral("CODIGOPRODUTO"));
    item.produto = linha.string(QStringLiteral("PRODUTO"));
    item.quantidade = linha.quantity(QStringLiteral("QUANTIDADE")).value_or(Quantity());
    item.valorUnitario = linha.money(QStringLiteral("VALORUNITARIO")).value_or(Money());
    item.subtotal = linha.money(QStringLiteral("SUBTOTAL")).value_or(Money());
    item.desconto = linha.money(QStringLiteral("DESCONTO")).value_or(Money());
    item.valorTotal = linha.money(QStringLiteral("VALORTOTAL")).value_or(Money());
    return item;
}

QStringList ComprovanteVendaVista(const DadosComprovanteVenda &venda)
{
    return comprovanteDeVenda(venda, false);
}

QStringList ComprovanteVendaPrazo(const DadosComprovanteVenda &venda)
{
    return comprovanteDeVenda(venda, true);
}

// This receipt has no items or totals: the amount is printed as given, with the date it was paid,
// under the same heading as a sale.
QStringList ComprovantePagamento(const DadosEmpresa &empresa, const QString &cliente, const QDate &data, Money valor)
{
    QStringList linhas;
    cabecalho(linhas, empresa, QStringLiteral("Insc.Estadual:"));
    linhas << tracosComprovante() << centro(QStringLiteral("NAO E DOCUMENTO FISCAL")) << tracosComprovante()
           << centro(QStringLiteral("COMPROVANTE DE PAGAMENTO")) << tracosComprovante()
           << preenche(QStringLiteral("Cliente: ") + cliente) << tracosComprovante()
           << QStringLiteral("Data do Pagamento: ") + data.toString(QStringLiteral("dd/MM/yyyy"))
           << QStringLiteral("Valor do Pagamento: ") + valor.formatCurrency();
    tresLinhasEmBranco(linhas);
    return naLargura(linhas);
}

} // namespace dolvero::pos
