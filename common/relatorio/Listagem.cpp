/*
 * Lays out one declared listing in two ways: as bands of a graphic report and as fixed-width text
 * lines. The graphic path describes groups, rows and totals to the report's sections and leaves
 * the grouping to them, while the text path walks the rows itself, detects key changes and keeps
 * its own sums. Both measure columns through a TabelaRelatorio and build group headers with the
 * same helpers, so the two outputs agree. Parts follow the main listing in either path, each with
 * its own column table.
 */
#include "common/relatorio/Listagem.h"

#include "common/consulta/FormatoCampo.h"
#include "common/impressora/PaginasTexto.h"
#include "common/relatorio/SomaRelatorio.h"
#include "common/relatorio/TabelaTexto.h"
#include "common/processo/Clock.h"

#include <algorithm>
#include <deque>
#include <map>

namespace dolvero {

namespace {

// The header of a group: its caption and the value of its field.
QString cabecalhoGrupo(const GrupoListagem &grupo, const fb::Row &linha, bool maiusculas)
{
    // A rotulo function, when given, replaces the field's value in the header; the grouping itself
    // still goes by the field.
    const QString valor = formataCampo(grupo.rotulo ? grupo.rotulo(linha) : linha[grupo.campo]);
    if (grupo.legenda.isEmpty())
        return valor;
    return (maiusculas ? grupo.legenda.toUpper() : grupo.legenda) + QLatin1Char(' ') + valor;
}

// A caption and the value of its field in a row: "Emissão: 10/05/2024".
QString identificacaoDoGrupo(const ValorListagem &valor, const fb::Row &linha, bool maiusculas)
{
    const QString texto = formataCampo(linha[valor.campo], valor.formato).trimmed();
    if (valor.legenda.isEmpty())
        return texto;
    return (maiusculas ? valor.legenda.toUpper() : valor.legenda) + QLatin1Char(' ') + texto;
}

// The identification of a group on the dot-matrix page: three to a line.
QStringList linhasDeIdentificacao(const GrupoListagem &grupo, const fb::Row &linha)
{
    // 96 characters over 3 gives cells of 32. Each text is cut to 31, so at least one blank
    // separates neighbours. The entry with n = 4 goes on the second line, which is first padded to
    // 32 characters.
    constexpr int porLinha = 3;
    constexpr int largura = Listagem::LarguraMatricial / porLinha;
    QStringList linhas;
    for (std::size_t n = 0; n < grupo.identificacao.size(); ++n) {
        const QString texto = identificacaoDoGrupo(grupo.identificacao[n], linha, true).left(largura - 1);
        if (n % porLinha == 0)
            linhas << texto;
        else
            linhas.last() = linhas.last().leftJustified(int(n % porLinha) * largura) + texto;
    }
    return linhas;
}

// Pads on the left only and cuts what exceeds the width: 20 characters in a width of 96 get 38
// blanks before them.
QString centrado(const QString &texto, int largura)
{
    const QString linha = texto.left(largura);
    return QString((largura - int(linha.size())) / 2, QLatin1Char(' ')) + linha;
}

// A line of a group's values on the dot-matrix page: the caption and the
// value at the end of the line.
QString valorDoGrupo(const ValorListagem &valor, const fb::Row &linha)
{
    const QString texto = valor.legenda.toUpper() + QLatin1Char(' ')
                          + formataCampo(linha[valor.campo], valor.formato).trimmed().rightJustified(14);
    return texto.rightJustified(Listagem::LarguraMatricial);
}

// What a group (or the whole listing) has added up: its count of rows and
// the sums of its summed columns, each amount as its column prints it.
class Acumulado
{
public:
    // Keeps pointers to the totals and the table, so both must outlive this object. Each summed
    // column gets its entry here, before the first row, so its total is printed even if no row
    // adds to it.
    Acumulado(const TotaisListagem &totais, const TabelaRelatorio &tabela) : totais_(&totais), tabela_(&tabela)
    {
        for (const QString &campo : totais_->campos)
            somas_[tabela_->indice(campo)] = fb::Numeric{};
    }

    void soma(const fb::Row &linha)
    {
        ++contagem_;
        for (auto &[indice, soma] : somas_) {
            const ColunaRelatorio &coluna = tabela_->colunas()[indice];
            // A value that does not convert to a number is left out of the sum, but its row has
            // already been counted.
            if (const std::optional<fb::Numeric> valor = fb::toNumeric(coluna.valor(linha)))
                soma = somaExata(soma, parcelaImpressa(*valor, coluna.formato));
        }
    }

    QStringList linhas(const TabelaTexto &texto) const
    {
        std::vector<std::pair<std::size_t, QString>> somas;
        for (const auto &[indice, soma] : somas_)
            somas.emplace_back(indice, formataCampo(fb::Value{soma}, tabela_->colunas()[indice].formato));
        return texto.totais(totais_->legenda, somas, totais_->legendaConta, contagem_);
    }

private:
    const TotaisListagem *totais_;
    const TabelaRelatorio *tabela_;
    std::map<std::size_t, fb::Numeric> somas_;
    qint64 contagem_ = 0;
};

// The groups, rows, what stands for none and the totals of a listing (or
// of one of its parts) in a section of the report.
void montaSecao(const Relatorio &r, SecaoRelatorio &secao, const Listagem &l, const TabelaRelatorio &tabela)
{
    secao.dados(l.linhas);
    const double largura = r.larguraUtil();
    for (const GrupoListagem &g : l.grupos) {
        // Groups are added in the listing's order, which makes the first one the outermost.
        GrupoRelatorio &grupo = secao.grupo(g.campo).repeteCabecalho().novaPagina(g.novaPagina);
        FaixaRelatorio &cabecalho = grupo.cabecalho(7);
        cabecalho
            .valor({0, 1.5, largura, 5}, [g](const fb::Row &linha) -> fb::Value { return cabecalhoGrupo(g, linha, false); })
            .tamanho(9)
            .negrito()
            .continuacao();
        // Identification cells fill three columns row by row: n = 4 lands in the second column,
        // one line height below the first row of cells.
        const double terco = largura / 3;
        for (std::size_t n = 0; n < g.identificacao.size(); ++n) {
            // The lambdas hold copies of the group and of this entry because the listing may be a
            // temporary that is gone by the time the report calls them.
            const ValorListagem v = g.identificacao[n];
            cabecalho.valor({terco * double(n % 3), 7 + TabelaRelatorio::AlturaLinhaMm * double(n / 3), terco,
                                      TabelaRelatorio::AlturaLinhaMm},
                                     [v](const fb::Row &linha) -> fb::Value { return identificacaoDoGrupo(v, linha, false); });
        }
        // Adding 2 before dividing rounds up to whole lines: 4 entries need (4 + 2) / 3 = 2 lines,
        // while 3 entries need (3 + 2) / 3 = 1.
        if (!g.identificacao.empty())
            cabecalho.garanteAltura(7 + TabelaRelatorio::AlturaLinhaMm * double((g.identificacao.size() + 2) / 3)
                                             + 1);
        // Without totals or values the group gets no footer band at all.
        if (g.totais.vazio() && g.valores.empty())
            continue;
        // Starts with no height and grows with its content; the totals come first, and the values
        // then start at the height they left.
        FaixaRelatorio &rodape = grupo.rodape(0);
        if (!g.totais.vazio())
            tabela.totais(rodape, g.totais.legenda, g.totais.campos, g.totais.legendaConta);
        double y = rodape.altura();
        for (const ValorListagem &v : g.valores) {
            rodape.texto({largura - 75, y, 43, TabelaRelatorio::AlturaLinhaMm}, v.legenda).direita();
            rodape.campo({largura - 30, y, 30, TabelaRelatorio::AlturaLinhaMm}, v.campo, v.formato).direita().numero();
            y += TabelaRelatorio::AlturaLinhaMm;
        }
        if (!g.valores.empty())
            rodape.garanteAltura(y + 1.2);
    }
    tabela.linha(secao.detalhe(TabelaRelatorio::AlturaLinhaMm));
    if (!l.semLinhas.isEmpty())
        secao.semLinhas(7).texto({0, 1.5, largura, 5}, l.semLinhas);
    if (!l.totais.vazio())
        tabela.totais(secao.resumo(2), l.totais.legenda, l.totais.campos, l.totais.legendaConta);
}

// The rows of a listing (or of one of its parts) on the dot-matrix pages:
// the groups' headers and totals, the rows, the listing's totals.
void acrescentaLinhas(PaginasTexto &paginas, const Listagem &l, const TabelaRelatorio &tabela, const TabelaTexto &texto)
{
    const auto &grupos = l.grupos;
    std::vector<Acumulado> deGrupos;
    Acumulado geral(l.totais, tabela);
    std::vector<fb::Value> chaves;
    const fb::Row *anterior = nullptr;
    // Closes the open groups from the innermost out to level desde, so inner totals print before
    // outer ones. The values come from anterior, still the last row of the closing groups. The
    // header stops repeating after the footer lines are added, and the sums of the levels that
    // stay open are kept.
    const auto fecha = [&](std::size_t desde) {
        for (std::size_t n = grupos.size(); n-- > desde;) {
            QStringList bloco = grupos[n].totais.vazio() ? QStringList() : deGrupos[n].linhas(texto);
            for (const ValorListagem &v : grupos[n].valores)
                bloco << valorDoGrupo(v, *anterior);
            paginas.acrescenta(bloco << QString());
            paginas.paraDeRepetir(int(n));
        }
        deGrupos.erase(deGrupos.begin() + std::ptrdiff_t(desde), deGrupos.end());
    };
    for (const fb::Row &linha : l.linhas) {
        std::vector<fb::Value> novas;
        for (const GrupoListagem &g : grupos)
            novas.push_back(linha[g.campo]);
        // Finds the outermost level whose key changed; it and every level inside it close and
        // reopen. From keys (A, 1) to (B, 1) nivel is 0, so the inner group restarts although its
        // own key is equal. With no change nivel equals the number of groups and nothing closes.
        // The first row opens them all.
        std::size_t nivel = 0;
        if (anterior) {
            while (nivel < novas.size() && novas[nivel] == chaves[nivel])
                ++nivel;
            fecha(nivel);
        }
        // The headers of the groups that open stay with their first row.
        QStringList bloco;
        for (std::size_t n = nivel; n < grupos.size(); ++n) {
            bloco << cabecalhoGrupo(grupos[n], linha, true) << linhasDeIdentificacao(grupos[n], linha);
            deGrupos.emplace_back(grupos[n].totais, tabela);
        }
        // Headers and row go in as one block; adding them separately would let a page break fall
        // between them.
        paginas.acrescenta(bloco + texto.linhas(linha));
        // The repeated header is registered after the block, which already holds the full one, and
        // leaves out the identification lines.
        for (std::size_t n = nivel; n < grupos.size(); ++n)
            paginas.repete(int(n), {cabecalhoGrupo(grupos[n], linha, true) + QStringLiteral(" (CONT.)")});
        // Every open level adds the row, so an outer group's totals include those of its inner
        // groups.
        for (Acumulado &acumulado : deGrupos)
            acumulado.soma(linha);
        geral.soma(linha);
        chaves = std::move(novas);
        // Points into l.linhas, which must not change during the loop.
        anterior = &linha;
    }
    // The last row has no successor to trigger the closing, so the groups still open are closed
    // here. With no rows none was opened, and the listing's totals still print, with a count of
    // zero.
    if (anterior)
        fecha(0);
    else if (!l.semLinhas.isEmpty())
        paginas.acrescenta({l.semLinhas.toUpper()});
    if (!l.totais.vazio())
        paginas.acrescenta(geral.linhas(texto));
}

} // namespace

Relatorio Listagem::relatorio() const
{
    Relatorio r(nome.isEmpty() ? titulo : nome);
    r.paisagem(paisagem);
    r.corpo(CorpoPontos);
    const TabelaRelatorio tabela(r, colunas);
    FaixaRelatorio &cabecalho = r.cabecalhoPadrao(titulo, subtitulos);
    // With a single set of columns the titles can sit in the page header. Parts may have other
    // columns, so each section then carries its titles in a detail header repeated on its pages.
    if (partes.empty()) {
        tabela.titulos(cabecalho);
    } else {
        tabela.titulos(r.cabecalhoDetalhe(0));
        r.repeteCabecalhoDetalhe();
    }
    montaSecao(r, r, *this, tabela);
    // Of a part, the title, columns, groups, rows, empty text and totals are used; its subtitles,
    // orientation and own parts are not read.
    for (const Listagem &parte : partes) {
        SecaoRelatorio &secao = r.secao().novaPagina();
        if (!parte.titulo.isEmpty())
            secao.titulo(7).texto({0, 1.5, r.larguraUtil(), 5}, parte.titulo).tamanho(9).negrito();
        const TabelaRelatorio daParte(r, parte.colunas);
        daParte.titulos(secao.cabecalhoDetalhe(0));
        secao.repeteCabecalhoDetalhe();
        montaSecao(r, secao, parte, daParte);
    }
    return r;
}

QStringList Listagem::textoMatricial() const
{
    // Never printed: it gives the column tables a page, in the listing's orientation, to be
    // measured against.
    Relatorio pagina;
    pagina.paisagem(paisagem);
    // The columns of the listing, then of each part, with the page each
    // begins on.
    struct Tabela
    {
        const Listagem *listagem;
        TabelaRelatorio tabela;
        TabelaTexto texto;
        int primeiraPagina = 1;
    };
    std::deque<Tabela> tabelas;
    const auto acrescentaTabela = [&](const Listagem &l) {
        TabelaRelatorio t(pagina, l.colunas);
        TabelaTexto tt(t, LarguraMatricial);
        tabelas.push_back({&l, std::move(t), std::move(tt)});
    };
    acrescentaTabela(*this);
    for (const Listagem &parte : partes)
        acrescentaTabela(parte);
    const QString regua = tabelas.front().texto.regua();
    const QDateTime agora = Clock::now();
    const QString quando = QStringLiteral("DATA: %1   HORA: %2")
                               .arg(agora.date().toString(QStringLiteral("dd/MM/yyyy")),
                                    agora.time().toString(QStringLiteral("hh:mm:ss")));
    // The header function captures locals by reference, primeiraPagina among them, so paginas must
    // not be used beyond this function.
    PaginasTexto paginas(
        LinhasMatriciais,
        [&](int numero, int total) {
            // Takes the last table that begins on or before the page. With first pages 1, 3 and 4,
            // page 2 shows the first table's titles, page 3 the second's and page 5 the third's.
            const Tabela *daPagina = &tabelas.front();
            for (const Tabela &t : tabelas) {
                if (t.primeiraPagina <= numero)
                    daPagina = &t;
            }
            QStringList cabecalho{centrado(titulo.toUpper(), LarguraMatricial)};
            for (const QString &subtitulo : subtitulos)
                cabecalho << centrado(subtitulo.toUpper(), LarguraMatricial);
            const QString paginaDe = QStringLiteral("PÁGINA: %1 DE %2").arg(numero).arg(total);
            // Date and time take 33 characters, so the page number is right-aligned in the
            // remaining 63 and ends at column 96.
            cabecalho << quando + paginaDe.rightJustified(LarguraMatricial - int(quando.size()));
            cabecalho << regua << daPagina->texto.titulos() << regua;
            return cabecalho;
        },
        {regua});

    acrescentaLinhas(paginas, *this, tabelas.front().tabela, tabelas.front().texto);
    for (std::size_t n = 1; n < tabelas.size(); ++n) {
        Tabela &t = tabelas[n];
        paginas.quebraPagina();
        // Recorded right after the break and before any of the part's lines, since the rows may
        // run on to further pages; the header function picks the column titles by it.
        t.primeiraPagina = std::max(1, paginas.quantidade());
        if (!t.listagem->titulo.isEmpty())
            paginas.acrescenta({t.listagem->titulo.toUpper(), QString()});
        acrescentaLinhas(paginas, *t.listagem, t.tabela, t.texto);
    }
    return paginas.linhas();
}

} // namespace dolvero
