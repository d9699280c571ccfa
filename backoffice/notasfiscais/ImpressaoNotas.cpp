// The printout of registered invoices, one row per item (Q of the invoice
// form), grouped by invoice: its header (dates, model, series, subseries,
// number, nature, party, document, registration and state), its items and
// its totals, for laser printers and as the dot-matrix page "RELATÓRIO GERAL
// DE NOTAS FISCAIS".

#include "backoffice/notasfiscais/TFrmCadastraNota.h"

#include "common/fb/Value.h"
#include "common/impressora/PaginasTexto.h"
#include "common/consulta/FormatoCampo.h"
#include "common/relatorio/Listagem.h"
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/TabelaTexto.h"

#include <QDateTime>

namespace dolvero::retaguarda {

namespace {

// Yields empty text for a row without the date, so the label before it still prints.
QString data(const fb::Row &linha, const QString &coluna)
{
    const std::optional<QDate> d = linha.date(coluna);
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Two decimals, whatever the scale of the column, so that the totals lines agree with the item
// columns formatted "0.00".
QString valor(const fb::Row &linha, const QString &coluna)
{
    return formataCampo(linha[coluna], QStringLiteral("0.00"));
}

// The header lines of an invoice.
QStringList cabecalhoNota(const fb::Row &l)
{
    // relatorioLaser picks these three lines by index and textoMatricial repeats the first on
    // later pages; a change in their number or order must be carried to both.
    return {QStringLiteral("Nota Fiscal: %1   Modelo: %2   Série: %3   Subsérie: %4   Natureza: %5")
                .arg(l.string(QStringLiteral("NUMERONOTAFISCAL")), l.string(QStringLiteral("MODELONOTAFISCAL")),
                     l.string(QStringLiteral("SERIENOTAFISCAL")), l.string(QStringLiteral("SUBSERIENOTAFISCAL")),
                     l.string(QStringLiteral("NATUREZANOTA"))),
            QStringLiteral("Ent/Saída: %1   Emissão: %2   Cancelada: %3")
                .arg(data(l, QStringLiteral("DATA")), data(l, QStringLiteral("DATAEMISSAO")),
                     l.string(QStringLiteral("CANCELADO"))),
            QStringLiteral("%1   CPF/CNPJ: %2   Insc.Estadual: %3   Estado: %4")
                .arg(l.string(QStringLiteral("NOME")), l.string(QStringLiteral("CPFCNPJ")),
                     l.string(QStringLiteral("INSCRICAOESTADUAL")), l.string(QStringLiteral("ESTADO")))};
}

// The totals lines of an invoice (the header's values, which every item
// row carries).
QStringList totaisNota(const fb::Row &l)
{
    const auto v = [&](const char *c) { return valor(l, QLatin1String(c)); };
    return {QStringLiteral("Tot.Produtos: %1   Desconto: %2   IPI: %3   Frete: %4   Seguro: %5   Desp.Acess.: %6")
                .arg(v("TOTALPRODUTOSNOTA"), v("DESCONTONOTA"), v("VALORIPINOTA"), v("FRETENOTA"), v("SEGUROSNOTA"),
                     v("OUTROSNOTA")),
            QStringLiteral("B.Calc.ICMS: %1   ICMS: %2   B.Calc.ICMS ST: %3   ICMS ST: %4   Total da Nota: %5")
                .arg(v("BASECALCULOICMSNOTA"), v("VALORICMSNOTA"), v("BASECALCULOICMSSTNOTA"), v("VALORICMSSTNOTA"),
                     v("TOTALGERALNOTA"))};
}

// The laser widths add up to 190 (62+17+18+18+17+18+10+15+15), the same width as the header and
// totals lines. Without the two stock columns the product takes 88 and the sum is 186.
std::vector<ColunaRelatorio> colunasNota(bool laser)
{
    std::vector<ColunaRelatorio> c{{u"Produto", u"PRODUTO", laser ? 62.0 : 88.0, {}, ColunaRelatorio::Estica},
                                   {u"Quant.", u"QUANTIDADE", 17, u"0.000"},
                                   {u"Vl.Unit.", u"PRECOCUSTO", 18, u"0.0000"},
                                   {u"Subtotal", u"SUBTOTAL", 18, u"0.00"},
                                   {u"Desconto", u"DESCONTO", 17, u"0.00"},
                                   {u"Total", u"TOTAL", 18, u"0.00"},
                                   {u"Frac.", u"FRACIONAMENTO", 10}};
    if (laser) {
        c.emplace_back(u"Saldo", u"SALDO", 15, u"0.000");
        c.emplace_back(u"Estoq.", u"ESTOQUEATUAL", 15, u"0.000");
    }
    return c;
}

} // namespace

// Declares the bands once; the lambdas given to them build the text from whichever row they
// receive.
Relatorio TFrmCadastraNota::relatorioLaser(const std::vector<fb::Row> &linhas)
{
    Relatorio r(QStringLiteral("Notas Fiscais"));
    r.corpo(Listagem::CorpoPontos);
    const TabelaRelatorio tabela(r, colunasNota(true));
    tabela.titulos(r.cabecalhoPadrao(TituloMatricial));
    r.dados(linhas);
    // Grouped by SEQUENCIAL rather than by the invoice number, which different suppliers can
    // share.
    GrupoRelatorio &nota = r.grupo(QStringLiteral("SEQUENCIAL"));
    FaixaRelatorio &cabecalho = nota.cabecalho(15);
    // The lines start at 1.0, 5.5 and 10.0 and the last ends at 14.5, inside the band of 15. The
    // index is captured by value, since the loop variable is gone when the report is drawn.
    for (int i = 0; i < 3; ++i)
        cabecalho.valor({0, 1.0 + i * 4.5, 190, 4.5}, [i](const fb::Row &l) { return fb::Value(cabecalhoNota(l)[i]); })
            .negrito(i == 0);
    tabela.linha(r.detalhe(TabelaRelatorio::AlturaLinhaMm));
    FaixaRelatorio &rodape = nota.rodape(11);
    // The same spacing for two lines: they start at 1.0 and 5.5 and end at 10, inside the band of
    // 11.
    for (int i = 0; i < 2; ++i)
        rodape.valor({0, 1.0 + i * 4.5, 190, 4.5}, [i](const fb::Row &l) { return fb::Value(totaisNota(l)[i]); });
    return r;
}

// Walks the rows once and detects a new invoice by comparing each row with the one before, so the
// rows of an invoice must come together: SEQUENCIAL 7, 7, 8 gives two invoices, but 7, 8, 7 would
// print three headings.
QStringList TFrmCadastraNota::textoMatricial(const std::vector<fb::Row> &linhas, const QDateTime &agora)
{
    constexpr int largura = Listagem::LarguraMatricial;
    // This report serves only to build the column table that TabelaTexto turns into text; it
    // receives no rows and is not returned.
    Relatorio pagina;
    const TabelaRelatorio tabela(pagina, colunasNota(false));
    const TabelaTexto texto(tabela, largura);
    const QString regua = texto.regua();
    // Composed once from the given moment, so every page shows the same date and time.
    const QString quando = QStringLiteral("DATA: %1   HORA: %2")
                               .arg(agora.date().toString(QStringLiteral("dd/MM/yyyy")),
                                    agora.time().toString(QStringLiteral("hh:mm:ss")));
    PaginasTexto paginas(
        Listagem::LinhasMatriciais,
        [&](int numero, int total) {
            const QString titulo = TituloMatricial;
            const QString paginaDe = QStringLiteral("PÁGINA: %1 DE %2").arg(numero).arg(total);
            // The title is centred by padding its left with half of the spare width. The page
            // count is right-justified in what the date and time leave, so that it ends at the
            // last column.
            return QStringList{QString(int(largura - titulo.size()) / 2, QLatin1Char(' ')) + titulo,
                               quando + paginaDe.rightJustified(largura - int(quando.size())), regua,
                               texto.titulos(), regua};
        },
        {regua});
    // Points into the caller's rows, which stay unchanged during the loop; null means that no
    // invoice is open yet.
    const fb::Row *anterior = nullptr;
    for (const fb::Row &linha : linhas) {
        const bool nova = !anterior || anterior->integer(QStringLiteral("SEQUENCIAL")) != linha.integer(QStringLiteral("SEQUENCIAL"));
        // The totals come from the previous row, because the current one already belongs to the
        // next invoice. They are added before the repeated heading is dropped, while the page
        // still belongs to the old invoice.
        if (nova && anterior) {
            paginas.acrescenta(totaisNota(*anterior) << QString());
            paginas.paraDeRepetir(0);
        }
        QStringList bloco;
        if (nova)
            bloco << cabecalhoNota(linha);
        // The heading and the first item are handed over as one block, not as separate additions.
        paginas.acrescenta(bloco + texto.linhas(linha));
        // Set after the full heading has been added, so that the "(CONT.)" line is in force only
        // for what follows it.
        if (nova)
            paginas.repete(0, {cabecalhoNota(linha).first() + QStringLiteral(" (CONT.)")});
        anterior = &linha;
    }
    // No later row closes the last invoice, so its totals are added here; with no rows there are
    // none to add.
    if (anterior)
        paginas.acrescenta(totaisNota(*anterior));
    return paginas.linhas();
}

} // namespace dolvero::retaguarda
