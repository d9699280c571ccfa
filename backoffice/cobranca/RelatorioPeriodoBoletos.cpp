/*
 * Turns the slips of a period into a banded report for laser pages or into text lines for
 * dot-matrix pages. Both paths start from campos, which maps the two kinds of report to one set of
 * titles and column names, so nothing after it asks whether the slips were issued or received. The
 * laser path declares groups and totals and leaves the work to the report. The matrix path walks
 * the rows once, keeping the day's and the period's sums itself, and closes a day whenever the
 * date column changes, so the rows must arrive with each day's slips together.
 */
#include "backoffice/cobranca/RelatorioPeriodoBoletos.h"

#include "backoffice/cobranca/ConsultasCobranca.h"
#include "common/consulta/FormatoCampo.h"
#include "common/impressora/PaginasTexto.h"
#include "common/relatorio/TabelaTexto.h"
#include "common/processo/Clock.h"
#include "common/relatorio/Listagem.h"
#include "common/relatorio/SomaRelatorio.h"
#include "common/relatorio/TabelaRelatorio.h"

#include <optional>

namespace dolvero::retaguarda {

namespace {

// The payer's name is NOME in both.
namespace emitidos = colunas::QBoletosEmitidos;
namespace recebidos = colunas::QBoletosRecebidos;

// The dot-matrix line, in characters: the columns below are measured in them.
constexpr int LarguraMatricial = 78;

// The fields of one kind of report, and its titles.
struct Campos
{
    QString nome;       // the preview's caption
    QString titulo;
    QString tituloData; // the title of the day's column on laser pages
    QString data, valor, multa, boleto, total;
};

// The values are matched to the fields by position and all are text, so two of them swapped would
// still compile and would print under the wrong title.
Campos campos(TipoRelatorioBoletos tipo)
{
    if (tipo == TipoRelatorioBoletos::Emitidos)
        return {QStringLiteral("Relatório de Boletos Emitidos"),
                QStringLiteral("RELATÓRIO DE BOLETOS EMITIDOS"),
                QStringLiteral("Vencimento"),
                emitidos::Vencimento,
                emitidos::ValorProdutos,
                emitidos::MultaPrevista,
                emitidos::TaxaBoleto,
                emitidos::ValorTotal};
    return {QStringLiteral("Relatório de Boletos Recebidos"),
            QStringLiteral("RELATÓRIO DE BOLETOS RECEBIDOS"),
            QStringLiteral("Data"),
            recebidos::Data,
            recebidos::Produtos,
            recebidos::Multa,
            recebidos::Boleto,
            recebidos::Total};
}

std::vector<ColunaRelatorio> colunasLaser(const Campos &c)
{
    return {{c.tituloData, c.data, 24},          {u"Sacado", emitidos::Nome, 70, {}, ColunaRelatorio::Estica},
            {u"Valor", c.valor, 24, Dinheiro},   {u"Multa", c.multa, 22, Dinheiro},
            {u"Boleto", c.boleto, 22, Dinheiro}, {u"Total", c.total, 26, Dinheiro}};
}

// In characters of the 78 of a line; the slip's fee comes first there.
std::vector<ColunaRelatorio> colunasMatricial(const Campos &c)
{
    // The widths add up to the whole line: 11 + 27 + 4 x 10 = 78. Widening one column means taking
    // the same from another.
    return {{u"Data", c.data, 11},
            {u"Sacado", emitidos::Nome, 27, {}, ColunaRelatorio::Estica},
            {u"Boleto", c.boleto, 10, Dinheiro},
            {u"Valor", c.valor, 10, Dinheiro},
            {u"Multa", c.multa, 10, Dinheiro},
            {u"Total", c.total, 10, Dinheiro}};
}

QString periodo(const PeriodoBoletos &p)
{
    return QStringLiteral("De %1 até %2")
        .arg(p.inicio.toString(QStringLiteral("dd/MM/yyyy")), p.fim.toString(QStringLiteral("dd/MM/yyyy")));
}

// Cuts a longer text to the width and pads only on the left, rounding down: the 29 characters of
// "RELATÓRIO DE BOLETOS EMITIDOS" get (78 - 29) / 2 = 24 blanks.
QString centrado(const QString &texto, int largura)
{
    const QString linha = texto.left(largura);
    return QString((largura - int(linha.size())) / 2, QLatin1Char(' ')) + linha;
}

} // namespace

Relatorio relatorioBoletos(const PeriodoBoletos &p)
{
    const Campos c = campos(p.tipo);
    Relatorio r(c.nome);
    r.corpo(8);
    // The same table draws titles, rows and both totals, which keeps them in line with each other.
    const TabelaRelatorio tabela(r, colunasLaser(c));
    r.cabecalhoPadrao(c.titulo, {QStringLiteral("Banco: ") + p.banco, QStringLiteral("Período: ") + periodo(p)});
    r.dados(p.linhas);
    // The titles of the columns open every day's slips.
    GrupoRelatorio &dia = r.grupo(c.data).repeteCabecalho();
    tabela.titulos(dia.cabecalho(2));
    tabela.linha(r.detalhe(TabelaRelatorio::AlturaLinhaMm));
    tabela.totais(dia.rodape(0), QStringLiteral("Total do dia: "), {c.total});
    tabela.totais(r.resumo(2), QStringLiteral("Total do período: "), {c.total});
    return r;
}

QStringList relatorioBoletosMatricial(const PeriodoBoletos &p)
{
    const Campos c = campos(p.tipo);
    const TabelaRelatorio tabela(LarguraMatricial, colunasMatricial(c));
    const TabelaTexto texto(tabela, LarguraMatricial);
    // Found by field name, so the totals stay under their column if the order of the columns
    // changes.
    const std::size_t colunaTotal = tabela.indice(c.total);
    const QString regua = texto.regua();
    // Read once, before any page is built, so that all the pages carry the same time.
    const QDateTime agora = Clock::now();
    const QString quando = QStringLiteral("DATA: %1   HORA: %2")
                               .arg(agora.date().toString(QStringLiteral("dd/MM/yyyy")),
                                    agora.time().toString(QStringLiteral("hh:mm:ss")));
    const QStringList banco{QStringLiteral("BANCO: ") + p.banco, QStringLiteral("PERÍODO: ") + periodo(p)};
    // The header is a function because it needs the page number and the page count. It captures by
    // reference the texts declared above, which therefore have to outlive paginas. The date and
    // time take 33 characters, so the page number is right-aligned in the remaining 45.
    PaginasTexto paginas(
        Listagem::LinhasMatriciais,
        [&](int numero, int total) {
            const QString pagina = QStringLiteral("PÁGINA: %1 DE %2").arg(numero).arg(total);
            return QStringList{regua, centrado(c.titulo, LarguraMatricial),
                               quando + pagina.rightJustified(LarguraMatricial - int(quando.size()))}
                   + banco + QStringList{regua};
        },
        {regua});

    const QStringList cabecalhoDia{texto.titulos(), regua};
    const auto total = [&](const QString &legenda, const fb::Numeric &soma) {
        return texto.totais(legenda, {{colunaTotal, formataCampo(fb::Value{soma}, Dinheiro)}}, {}, 0);
    };
    fb::Numeric doDia, doPeriodo;
    // Empty until the first row is read, which tells "no day yet" from a day whose value is null.
    std::optional<fb::Value> dia;
    // The titles stop repeating only after the total is added, so they are still in force while it
    // is being placed.
    const auto fechaDia = [&] {
        paginas.acrescenta(total(QStringLiteral("Total do dia: "), doDia) << QString());
        paginas.paraDeRepetir(0);
    };
    for (const fb::Row &linha : p.linhas) {
        const fb::Value chave = linha[c.data];
        const bool novoDia = !dia || *dia != chave;
        if (novoDia) {
            // The previous day is closed before doDia is cleared, because its total is printed
            // from that sum.
            if (dia)
                fechaDia();
            dia = chave;
            doDia = {};
        }
        // The titles stay with the day's first slip, and open the next page
        // while the day goes on.
        paginas.acrescenta((novoDia ? cabecalhoDia : QStringList()) + texto.linhas(linha));
        // Set after the first slip was added together with its titles; set earlier, the titles
        // could come twice at a page break.
        if (novoDia)
            paginas.repete(0, cabecalhoDia);
        // A row whose total is not a number is printed but adds nothing. Both sums take the value
        // as parcelaImpressa gives it for the Dinheiro format, not the raw one.
        if (const std::optional<fb::Numeric> valor = fb::toNumeric(linha[c.total])) {
            doDia = somaExata(doDia, parcelaImpressa(*valor, Dinheiro));
            doPeriodo = somaExata(doPeriodo, parcelaImpressa(*valor, Dinheiro));
        }
    }
    // With no rows there is no day to close, and only the period's total is added.
    if (dia)
        fechaDia();
    paginas.acrescenta(total(QStringLiteral("Total do período: "), doPeriodo));
    return paginas.linhas();
}

} // namespace dolvero::retaguarda
