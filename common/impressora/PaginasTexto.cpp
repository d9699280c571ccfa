/*
 * Splits added lines into page bodies as they arrive, and adds headings, footers and blank filling
 * only when the pages are read, because a heading needs the page total. acrescenta fills the last
 * body and calls novaPagina when it is full; repete and paraDeRepetir change only what later pages
 * open with.
 */
#include "common/impressora/PaginasTexto.h"

#include <stdexcept>
#include <string>

namespace dolvero {

PaginasTexto::PaginasTexto(int linhasPorPagina, Cabecalho cabecalho, QStringList rodape)
    : linhasPorPagina_(linhasPorPagina)
    , cabecalho_(std::move(cabecalho))
    , rodape_(std::move(rodape))
{
    // With 66 lines a page, a 5-line heading and a 2-line footer, corpo_ is 59. The heading of
    // page 1 of 1 is measured for all pages.
    corpo_ = linhasPorPagina_ - int(cabecalho_(1, 1).size()) - int(rodape_.size());
    if (corpo_ < 1)
        throw std::logic_error("a text page of " + std::to_string(linhasPorPagina) + " lines has no room under its heading");
}

void PaginasTexto::novaPagina()
{
    QStringList corpo;
    for (const auto &[nivel, linhas] : repetidas_)
        corpo += linhas;
    // The repeated lines leave room for one more.
    corpos_.push_back(corpo.mid(0, corpo_ - 1));
    soRepetidas_ = true;
}

void PaginasTexto::acrescenta(const QStringList &bloco)
{
    if (bloco.isEmpty())
        return;
    if (corpos_.empty())
        novaPagina();
    // With corpo_ 59 and 57 lines on the page, a block of 3 moves to a new page, while a block of
    // 60 starts here and is split. A page holding only repeated lines is kept, so it is not left
    // without rows.
    if (!soRepetidas_ && bloco.size() <= corpo_ && corpos_.back().size() + bloco.size() > corpo_)
        novaPagina();
    for (const QString &linha : bloco) {
        if (corpos_.back().size() >= corpo_)
            novaPagina();
        corpos_.back() << linha;
        soRepetidas_ = false;
    }
}

void PaginasTexto::quebraPagina()
{
    if (!corpos_.empty() && !soRepetidas_)
        novaPagina();
}

void PaginasTexto::repete(int nivel, const QStringList &linhas)
{
    // Dropping this level and the higher numbers first means that appending keeps repetidas_ in
    // ascending order.
    paraDeRepetir(nivel);
    repetidas_.emplace_back(nivel, linhas);
}

void PaginasTexto::paraDeRepetir(int desdeNivel)
{
    std::erase_if(repetidas_, [desdeNivel](const auto &r) { return r.first >= desdeNivel; });
}

std::vector<QStringList> PaginasTexto::paginas() const
{
    const std::vector<QStringList> corpos = corpos_.empty() ? std::vector<QStringList>{{}} : corpos_;
    const int total = int(corpos.size());
    std::vector<QStringList> paginas;
    for (int p = 0; p < total; ++p) {
        QStringList pagina = cabecalho_(p + 1, total) + corpos[std::size_t(p)];
        while (pagina.size() < linhasPorPagina_ - rodape_.size())
            pagina << QString();
        paginas.push_back(pagina + rodape_);
    }
    return paginas;
}

QStringList PaginasTexto::linhas() const
{
    QStringList todas;
    for (QStringList pagina : paginas()) {
        if (!todas.isEmpty())
            pagina.first().prepend(QLatin1Char('\f'));
        todas += pagina;
    }
    return todas;
}

} // namespace dolvero
