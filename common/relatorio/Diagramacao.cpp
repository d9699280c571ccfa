/*
 * Turns a report's sections and rows into pages of positioned items. The main section is laid out
 * first, then the others; each row's group keys are compared with the previous row's to close and
 * open groups around its detail band. Bands are first made in memory, measured against the room
 * left at y_, then copied to the last page. Opening and closing a page also prints the page bands
 * and repeated headers and restarts the page totals, so the order of placing and adding up decides
 * which page a row counts for. Page numbers are filled in at the end, when the count of pages is
 * known.
 */
#include "common/relatorio/Diagramacao.h"

#include "common/consulta/FormatoCampo.h"
#include "common/relatorio/CodigoBarras.h"
#include "common/impressora/PrintingError.h"
#include "common/relatorio/Relatorio.h"
#include "common/relatorio/SomaRelatorio.h"
#include "common/relatorio/TextoDiagramado.h"
#include "common/processo/Clock.h"

#include <algorithm>
#include <numeric>

namespace dolvero {

namespace {

// Below this, two positions in millimetres are the same.
constexpr double Tolerancia = 1e-6;

const FaixaRelatorio *ponteiro(const std::optional<FaixaRelatorio> &faixa)
{
    return faixa ? &*faixa : nullptr;
}

} // namespace

// Only a reference is kept. The report must outlive the layout with its bands in place, since
// totals are keyed by object address and repeated headers point to bands and rows.
Diagramacao::Diagramacao(const Relatorio &relatorio) : relatorio_(relatorio) {}

// Runs once per object: the pages are moved out at the end, and the pending numbers and totals are
// not cleared.
Paginas Diagramacao::executa()
{
    // Read once, so that every page shows the same date and time.
    agora_ = Clock::now();
    const std::vector<fb::Row> &linhas = relatorio_.linhas();
    // Set before the first page opens, because its title and header are made from this row; null
    // when the main section has no rows.
    linhaAtual_ = linhas.empty() ? nullptr : &linhas.front();
    abrePagina();
    diagramaSecao(relatorio_, true);
    for (const SecaoRelatorio &secao : relatorio_.secoes())
        diagramaSecao(secao, false);
    fechaPagina();

    const QString total = QString::number(paginas_.size());
    for (const NumeroPendente &pendente : numerosPagina_) {
        // Found by index, as the vectors may have moved their elements while growing. On the third
        // of five pages "%1 de %2" becomes "3 de 5".
        ItemPagina &item = paginas_[pendente.pagina].itens[pendente.item];
        item.texto = QString(pendente.modelo)
                         .replace(QLatin1String("%1"), QString::number(pendente.pagina + 1))
                         .replace(QLatin1String("%2"), total);
        // monta left this height at zero, since the text was still a pattern.
        item.alturaTexto = TextoDiagramado(item.texto, item.fonte, item.area.width(), item.alinhamento).alturaMm();
    }
    return std::move(paginas_);
}

void Diagramacao::diagramaSecao(const SecaoRelatorio &secao, bool principal)
{
    const std::vector<fb::Row> &linhas = secao.linhas();
    const auto &grupos = secao.grupos();
    // The main section's title is printed by abrePagina on the first page, so it is not placed
    // again here.
    const FaixaRelatorio *titulo = principal ? nullptr : ponteiro(secao.titulo());
    // A page with an empty body is used as it is; breaking there would leave a blank page.
    if (!principal && secao.novaPagina() && !corpoVazio_) {
        fechaPagina();
        abrePagina();
    }
    // The summary restarts here, even for a section without rows, whose summary then shows zeros.
    // Group footers restart in abreGrupos.
    zera(ponteiro(secao.resumo()));

    if (linhas.empty()) {
        // The title stays with what stands for the rows and the summary.
        const FaixaRelatorio *semLinhas = ponteiro(secao.semLinhas());
        const FaixaRelatorio *resumo = ponteiro(secao.resumo());
        mantemJuntas(altura(titulo, nullptr) + altura(semLinhas, nullptr) + altura(resumo, nullptr));
        for (const FaixaRelatorio *faixa : {titulo, semLinhas, resumo}) {
            if (faixa)
                coloca(*faixa, nullptr);
        }
        return;
    }

    std::vector<fb::Value> chaves;
    const fb::Row *anterior = nullptr;
    for (const fb::Row &linha : linhas) {
        std::vector<fb::Value> novas;
        for (const GrupoRelatorio &grupo : grupos)
            novas.push_back(grupo.chave(linha));
        // The level is the first key that changed. From (A, 1) to (A, 2) it is 1, so only the
        // inner group closes; from (A, 2) to (B, 2) it is 0, and the inner group closes too
        // although its own key is the same.
        std::size_t nivel = 0;
        if (anterior) {
            while (nivel < novas.size() && novas[nivel] == chaves[nivel])
                ++nivel;
            // Innermost first, and with the previous row, which is the last one of the groups
            // being closed. The test before the decrement lets the unsigned index stop at level 0.
            for (std::size_t n = grupos.size(); n-- > nivel;)
                fechaGrupo(secao, n, *anterior);
        }
        // The first row goes through here even without groups, to bring out the title and the
        // header of the rows.
        if (!anterior || nivel < grupos.size())
            abreGrupos(secao, nivel, linha, anterior == nullptr, titulo);
        chaves = std::move(novas);
        if (secao.detalhe()) {
            coloca(*secao.detalhe(), &linha);
            // Set after placing: if the band moved to a new page, the footer of the page just
            // closed still showed the row before.
            ultimaColocada_ = &linha;
        }
        // Added only after the row is placed. A page break in coloca closes the old page without
        // this row and resets the page totals, so the row counts on the page where it is printed.
        acumula(secao, linha);
        anterior = &linha;
    }
    for (std::size_t n = grupos.size(); n-- > 0;)
        fechaGrupo(secao, n, *anterior);
    // Dropped before the summary, so that a page opened for it does not repeat headers of rows
    // that have ended.
    paraDeRepetir(-1);
    if (secao.resumo())
        coloca(*secao.resumo(), anterior);
}

void Diagramacao::abreGrupos(const SecaoRelatorio &secao, std::size_t nivel, const fb::Row &linha, bool primeira,
                             const FaixaRelatorio *titulo)
{
    const auto &grupos = secao.grupos();
    const bool novaPagina = std::any_of(grupos.begin() + std::ptrdiff_t(nivel), grupos.end(),
                                        [](const GrupoRelatorio &g) { return g.novaPagina(); });
    // The groups from this level on have already left repetidos_, so the new page repeats only the
    // headers of the outer groups and of the rows.
    if (novaPagina && !primeira && !corpoVazio_) {
        fechaPagina();
        abrePagina();
    }
    const FaixaRelatorio *cabecalhoDetalhe = primeira ? ponteiro(secao.cabecalhoDetalhe()) : nullptr;
    if (!primeira)
        titulo = nullptr;
    // The headers go to the next page with the first row when it does not
    // fit under them.
    double juntas = altura(titulo, &linha) + altura(cabecalhoDetalhe, &linha) + altura(ponteiro(secao.detalhe()), &linha);
    // With a 6 mm header of the rows, two group headers of 8 mm and a 5 mm row, 27 mm must be
    // free, or all of them move together.
    for (std::size_t n = nivel; n < grupos.size(); ++n)
        juntas += altura(ponteiro(grupos[n].cabecalho()), &linha);
    linhaAtual_ = &linha;
    mantemJuntas(juntas);

    if (titulo)
        coloca(*titulo, &linha);
    if (cabecalhoDetalhe) {
        coloca(*cabecalhoDetalhe, &linha);
        // Listed only after it is placed; otherwise a page opened by that very coloca would print
        // it twice. The same holds for the group headers below.
        if (secao.repeteCabecalhoDetalhe())
            repetidos_.push_back(Repetido{-1, cabecalhoDetalhe, &linha});
    }
    for (std::size_t n = nivel; n < grupos.size(); ++n) {
        // Reset on opening, before the row is added by acumula, so the footer counts from this
        // group's first row.
        zera(ponteiro(grupos[n].rodape()));
        if (const FaixaRelatorio *cabecalho = ponteiro(grupos[n].cabecalho())) {
            coloca(*cabecalho, &linha);
            if (grupos[n].repeteCabecalho())
                repetidos_.push_back(Repetido{int(n), cabecalho, &linha});
        }
    }
}

void Diagramacao::fechaGrupo(const SecaoRelatorio &secao, std::size_t nivel, const fb::Row &ultima)
{
    // Its header is repeated above a footer that starts a page.
    if (const auto &rodape = secao.grupos()[nivel].rodape())
        coloca(*rodape, &ultima);
    paraDeRepetir(int(nivel));
}

// Level -1 clears the whole list. Level 0 drops the group headers and keeps the header of the
// rows, which is stored as -1.
void Diagramacao::paraDeRepetir(int desdeNivel)
{
    std::erase_if(repetidos_, [desdeNivel](const Repetido &r) { return r.nivel >= desdeNivel; });
}

// Any earlier page must be closed first, as its footer totals are reset here. The bands go through
// poe and not coloca, which could break the page again from within and would mark the body as
// filled.
void Diagramacao::abrePagina()
{
    paginas_.push_back(PaginaRelatorio{relatorio_.tamanhoPagina(), {}});
    y_ = relatorio_.margens().top();
    if (paginas_.size() == 1 && relatorio_.titulo()) {
        const FaixaMontada titulo = monta(*relatorio_.titulo(), linhaAtual_);
        poe(titulo, y_);
        y_ += titulo.altura;
    }
    if (relatorio_.cabecalhoPagina()) {
        const FaixaMontada cabecalho = monta(*relatorio_.cabecalhoPagina(), linhaAtual_);
        poe(cabecalho, y_);
        y_ += cabecalho.altura;
    }
    zera(ponteiro(relatorio_.rodapePagina()));
    for (const Repetido &repetido : repetidos_) {
        // The last argument adds each text's continuation suffix, which the first printing of the
        // header does not have.
        const FaixaMontada cabecalho = monta(*repetido.faixa, repetido.linha, true);
        poe(cabecalho, y_);
        y_ += cabecalho.altura;
    }
    // The repeated headers do not count: what follows them is placed even
    // when it does not fit, as on an empty page.
    corpoVazio_ = true;
}

// The footer stands at a fixed place, however far the body reached. Before any detail row is
// placed it shows the current row, which may be null.
void Diagramacao::fechaPagina()
{
    if (relatorio_.rodapePagina())
        poe(monta(*relatorio_.rodapePagina(), ultimaColocada_ ? ultimaColocada_ : linhaAtual_), fimDoCorpo());
}

// On a 297 mm sheet with a 10 mm bottom margin and a 15 mm footer the body ends at 272 mm.
double Diagramacao::fimDoCorpo() const
{
    const double rodape = relatorio_.rodapePagina() ? relatorio_.rodapePagina()->altura() : 0;
    return relatorio_.tamanhoPagina().height() - relatorio_.margens().bottom() - rodape;
}

void Diagramacao::mantemJuntas(double altura)
{
    // An empty body is never broken. A block taller than a page therefore starts on a fresh page,
    // and coloca then breaks it between bands.
    if (!corpoVazio_ && y_ + altura > fimDoCorpo() + Tolerancia) {
        fechaPagina();
        abrePagina();
    }
}

// Makes the band just to measure it, so that stretched texts count; a band that is absent takes no
// room.
double Diagramacao::altura(const FaixaRelatorio *faixa, const fb::Row *linha) const
{
    return faixa ? monta(*faixa, linha).altura : 0;
}

void Diagramacao::coloca(const FaixaRelatorio &faixa, const fb::Row *linha)
{
    // Set before a possible break, as the page header is made from it.
    linhaAtual_ = linha;
    FaixaMontada montada = monta(faixa, linha);
    if (!corpoVazio_ && y_ + montada.altura > fimDoCorpo() + Tolerancia) {
        fechaPagina();
        abrePagina();
        montada = monta(faixa, linha); // its texts may tell the page
    }
    poe(montada, y_);
    y_ += montada.altura;
    corpoVazio_ = false;
}

// Copies the items to the last page, moved from band to page coordinates. It neither checks the
// room nor advances y_; the callers do.
void Diagramacao::poe(const FaixaMontada &montada, double topo)
{
    const QPointF canto(relatorio_.margens().left(), topo);
    PaginaRelatorio &pagina = paginas_.back();
    const std::size_t primeiro = pagina.itens.size();
    for (ItemPagina item : montada.itens) {
        item.area.translate(canto);
        item.linha.translate(canto);
        pagina.itens.push_back(std::move(item));
    }
    // Indexes in the band become indexes on the page: with 12 items already there, the band's item
    // 3 is the page's item 15.
    for (const auto &[indice, modelo] : montada.modelosPagina)
        numerosPagina_.push_back(NumeroPendente{paginas_.size() - 1, primeiro + indice, modelo});
}

// Works in three passes: make each object's text and size, push objects down under texts that
// grew, then build the items. It changes no state, so it serves both to measure and to place;
// totals are read as they stand at the call.
Diagramacao::FaixaMontada Diagramacao::monta(const FaixaRelatorio &faixa, const fb::Row *linha,
                                              bool continuacao) const
{
    struct Peca
    {
        const ObjetoRelatorio *objeto;
        QRectF area;         // the object's, wider for a number that needs it
        QString texto;
        QFont fonte;
        double alturaTexto = 0;
        double cresce = 0;   // what a stretching text adds to its height
        double desce = 0;    // how far it moves down under the texts that grew
    };
    std::vector<Peca> pecas;
    for (const ObjetoRelatorio &objeto : faixa.objetos()) {
        Peca peca{&objeto, objeto.area(), {}, {}};
        if (objeto.tipo() == ObjetoRelatorio::Tipo::Texto) {
            peca.fonte = objeto.fonteSobre(relatorio_.fonte());
            peca.texto = textoDe(objeto, linha);
            if (continuacao)
                peca.texto += objeto.sufixoContinuacao();
            // The 0.05 mm is slack against rounding. The text is measured on a line so wide that
            // it cannot wrap: a number 23 mm wide in a 20 mm area lacks 3.05 mm.
            if (objeto.ehNumero() && !peca.texto.isEmpty()
                && !TextoDiagramado::cabeFolgado(peca.texto, peca.fonte, peca.area.width() - 0.05)) {
                // A number keeps every digit: its area grows to hold it on one line.
                const double falta = TextoDiagramado(peca.texto, peca.fonte, 1e6, Qt::AlignLeft).larguraNaturalMm()
                                     + 0.05 - peca.area.width();
                if (falta > 0) {
                    // The aligned edge stays put: a right-aligned number grows to the left, so a
                    // column still lines up, and a centred one grows by half on each side.
                    if (objeto.alinhamento() & Qt::AlignRight)
                        peca.area.setLeft(peca.area.left() - falta);
                    else if (objeto.alinhamento() & Qt::AlignHCenter)
                        peca.area.adjust(-falta / 2, 0, falta / 2, 0);
                    else
                        peca.area.setRight(peca.area.right() + falta);
                }
            }
            // A page number is still a pattern here, so it is not measured and never stretches.
            if (objeto.conteudo() != ObjetoRelatorio::Conteudo::NumeroPagina) {
                peca.alturaTexto =
                    TextoDiagramado::alturaMm(peca.texto, peca.fonte, peca.area.width(), objeto.alinhamento());
                // A 12 mm text in a 5 mm area grows by 7; a shorter text does not shrink its area.
                if (objeto.esticavel())
                    peca.cresce = std::max(0.0, peca.alturaTexto - peca.area.height());
            }
        }
        pecas.push_back(std::move(peca));
    }

    // Objects under a text that grew move down by as much (and by what moved
    // that text down).
    std::vector<std::size_t> ordem(pecas.size());
    std::iota(ordem.begin(), ordem.end(), std::size_t(0));
    // From top to bottom, so the shift of what lies above is final when it is used. Ties keep the
    // order in which the objects were added.
    std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
        return pecas[a].objeto->area().top() < pecas[b].objeto->area().top();
    });
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        Peca &abaixo = pecas[ordem[i]];
        for (std::size_t j = 0; j < i; ++j) {
            const Peca &acima = pecas[ordem[j]];
            // Declared areas are compared, by height alone. If A grew 7 mm, B under it moves 7; if
            // B grew 3, C under both moves 10. The largest shift counts, not the sum, so texts
            // side by side that grew 7 and 4 push by 7.
            if (acima.cresce + acima.desce > 0
                && acima.objeto->area().bottom() <= abaixo.objeto->area().top() + Tolerancia)
                abaixo.desce = std::max(abaixo.desce, acima.desce + acima.cresce);
        }
    }

    FaixaMontada montada;
    montada.altura = faixa.altura();
    for (const Peca &peca : pecas) {
        const ObjetoRelatorio &objeto = *peca.objeto;
        QRectF area = peca.area.translated(0, peca.desce);
        area.setHeight(area.height() + peca.cresce);
        // Blank space at the foot is used up first: in a 12 mm band, an object at 5 to 10 mm moved
        // down by 7 ends at 17, and the band becomes 17 mm high.
        if (peca.cresce + peca.desce > 0)
            montada.altura = std::max(montada.altura, area.bottom());
        ItemPagina item;
        item.area = area;
        switch (objeto.tipo()) {
        case ObjetoRelatorio::Tipo::Texto:
            item.tipo = ItemPagina::Tipo::Texto;
            item.texto = peca.texto;
            item.fonte = peca.fonte;
            item.alinhamento = objeto.alinhamento();
            item.alturaTexto = peca.alturaTexto;
            // Taken before the push, so the index is that of the text and not of its border.
            if (objeto.conteudo() == ObjetoRelatorio::Conteudo::NumeroPagina)
                montada.modelosPagina.emplace_back(montada.itens.size(), objeto.texto());
            montada.itens.push_back(item);
            // The border is a second item with the same area, so it follows a text that grew or
            // moved.
            if (objeto.comBorda()) {
                item.tipo = ItemPagina::Tipo::Moldura;
                item.texto.clear();
                montada.itens.push_back(item);
            }
            break;
        case ObjetoRelatorio::Tipo::Linha:
            item.tipo = ItemPagina::Tipo::Linha;
            item.linha = objeto.linha().translated(0, peca.desce);
            montada.itens.push_back(item);
            break;
        case ObjetoRelatorio::Tipo::Moldura:
            item.tipo = ItemPagina::Tipo::Moldura;
            montada.itens.push_back(item);
            break;
        case ObjetoRelatorio::Tipo::CodigoBarras:
            item.tipo = ItemPagina::Tipo::CodigoBarras;
            item.texto = textoDe(objeto, linha);
            // Leaves the switch without adding an item.
            if (item.texto.isEmpty())
                break;
            item.simbologia = objeto.simbologia();
            // Raised while the band is made, so it can come from a call that only measures.
            if (barrasDoCodigo(item.simbologia, item.texto).empty())
                throw PrintingError(
                    (item.simbologia == SimbologiaBarras::Code128
                         ? QStringLiteral("O código de barras \"%1\" não pode ser representado em Code 128!!!")
                         : QStringLiteral("O código de barras \"%1\" não tem um número par de dígitos!!!"))
                        .arg(item.texto));
            montada.itens.push_back(item);
            break;
        }
    }
    return montada;
}

// Fields and calculated values need a row and are empty without one; the other contents do not
// depend on it.
QString Diagramacao::textoDe(const ObjetoRelatorio &objeto, const fb::Row *linha) const
{
    using Conteudo = ObjetoRelatorio::Conteudo;
    switch (objeto.conteudo()) {
    case Conteudo::Fixo:
    case Conteudo::NumeroPagina:
        return objeto.texto();
    case Conteudo::Campo:
        return linha ? formataCampo((*linha)[objeto.texto()], objeto.formato()) : QString();
    case Conteudo::Calculado:
        return linha ? formataCampo(objeto.calculo()(*linha), objeto.formato()) : QString();
    case Conteudo::Soma:
    case Conteudo::Contagem: {
        // A total with no entry yet reads as zero; find is used because this method cannot insert.
        const auto achado = totais_.find(&objeto);
        const Acumulado acumulado = achado == totais_.end() ? Acumulado{} : achado->second;
        if (objeto.conteudo() == Conteudo::Contagem)
            return QString(objeto.texto()).replace(QLatin1String("%1"), QString::number(acumulado.contagem));
        return formataCampo(fb::Value{acumulado.soma}, objeto.formato());
    }
    case Conteudo::Data:
        return agora_.date().toString(QStringLiteral("dd/MM/yyyy"));
    case Conteudo::Hora:
        return agora_.time().toString(QStringLiteral("hh:mm:ss"));
    }
    return {};
}

// Called where a scope begins: the section for the summary, the group for its footer, the page for
// the page footer.
void Diagramacao::zera(const FaixaRelatorio *faixa)
{
    if (!faixa)
        return;
    for (const ObjetoRelatorio &objeto : faixa->objetos()) {
        if (objeto.total())
            totais_[&objeto] = Acumulado{};
    }
}

// One row counts in every group level of its section, in the summary and in the page footer; each
// is reset at its own moment.
void Diagramacao::acumula(const SecaoRelatorio &secao, const fb::Row &linha)
{
    for (const GrupoRelatorio &grupo : secao.grupos())
        acumulaEm(ponteiro(grupo.rodape()), linha);
    acumulaEm(ponteiro(secao.resumo()), linha);
    acumulaEm(ponteiro(relatorio_.rodapePagina()), linha);
}

void Diagramacao::acumulaEm(const FaixaRelatorio *faixa, const fb::Row &linha)
{
    if (!faixa)
        return;
    for (const ObjetoRelatorio &objeto : faixa->objetos()) {
        if (!objeto.total())
            continue;
        Acumulado &acumulado = totais_[&objeto];
        // Counted even when the value below turns out empty and adds nothing to the sum.
        ++acumulado.contagem;
        if (objeto.conteudo() == ObjetoRelatorio::Conteudo::Soma) {
            // Integers and exact decimals only: anything else raises.
            if (const std::optional<fb::Numeric> parcela = fb::toNumeric(objeto.calculo()(linha)))
                acumulado.soma = somaExata(acumulado.soma, parcelaImpressa(*parcela, objeto.formato()));
        }
    }
}

} // namespace dolvero
