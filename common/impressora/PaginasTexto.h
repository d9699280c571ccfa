#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace dolvero {

// Lines of text laid out on the pages of a dot-matrix printer's continuous
// form: every page opens with its heading and closes with its footer, blank
// lines between, so that every page has the same count of lines. A block of
// lines (a row, a group's header with its first row, a group's totals) stays
// on one page when it fits in one. Lines to repeat (a group's header, "...
// (CONT.)") open every page after the next break while they are in force.
class PaginasTexto
{
public:
    // The heading of a page, by its number and the count of pages (every
    // page's heading has as many lines).
    using Cabecalho = std::function<QStringList(int pagina, int paginas)>;

    // A page that cannot hold the heading, the footer and one line is
    // refused (std::logic_error).
    PaginasTexto(int linhasPorPagina, Cabecalho cabecalho, QStringList rodape);

    void acrescenta(const QStringList &bloco);
    // What is added next starts a new page (unless the page holds nothing
    // yet but repeated lines).
    void quebraPagina();
    // The pages begun so far.
    int quantidade() const { return int(corpos_.size()); }
    // From now on (after the lines already added) the lines open the next
    // pages, under the heading, until paraDeRepetir reaches their level;
    // levels nest, the lowest first.
    void repete(int nivel, const QStringList &linhas);
    // The lines of this level and of the levels under it stop repeating.
    void paraDeRepetir(int desdeNivel);

    // The pages (at least one), each of linhasPorPagina lines.
    std::vector<QStringList> paginas() const;
    // The pages one after the other, every page after the first starting
    // with a form feed ("\f" before its first line): as ImprimeMatricial
    // sends them, which ends the last page with one.
    QStringList linhas() const;

private:
    void novaPagina();

    int linhasPorPagina_;
    Cabecalho cabecalho_;
    QStringList rodape_;
    int corpo_; // the lines between the heading and the footer
    std::vector<QStringList> corpos_;
    bool soRepetidas_ = true; // the page has nothing but repeated lines yet
    std::vector<std::pair<int, QStringList>> repetidas_;
};

} // namespace dolvero
