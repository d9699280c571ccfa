#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/FaixaRelatorio.h"
#include "common/relatorio/GrupoRelatorio.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

namespace dolvero {

class Consulta;

// The part of a report laid out over one set of rows: its title, the header
// of its rows, its groups, the detail band (once per row), what it prints
// when it has no rows, and the summary. A Relatorio is its own first
// section; Relatorio::secao() adds more, each laid out after the previous
// one on the same pages.
//
// The title of a section after the first stays on one page with what
// follows it: the header of the rows, the headers of the groups that open at
// the first row and that row; or, without rows, the band semLinhas and the
// summary. (The report's own title opens its first page instead.)
class SecaoRelatorio
{
public:
    // The rows the dataset holds now (open it first): they are copied, so
    // the dataset may move, change or close afterwards; its current row does
    // not move.
    SecaoRelatorio &dados(const Consulta &consulta);
    // Rows of its own (texts, tests).
    SecaoRelatorio &dados(std::vector<fb::Row> linhas);
    // Rows of one text column named `coluna`, one per text.
    static std::vector<fb::Row> linhasDeTexto(const QStringList &textos, const QString &coluna);

    FaixaRelatorio &titulo(double alturaMm) { return titulo_.emplace(FaixaRelatorio::Tipo::Titulo, alturaMm); }
    // A section after the first starts on a page of its own (a report's
    // second part: the period's totals after its days).
    SecaoRelatorio &novaPagina(bool nova = true)
    {
        novaPagina_ = nova;
        return *this;
    }
    // Printed once before the first row (and before the headers of the
    // groups that open there), on the same page as that row: the titles of
    // the columns of a part. With repeteCabecalhoDetalhe it prints again at
    // the top of every page the rows go on to.
    FaixaRelatorio &cabecalhoDetalhe(double alturaMm)
    {
        return cabecalhoDetalhe_.emplace(FaixaRelatorio::Tipo::CabecalhoDetalhe, alturaMm);
    }
    SecaoRelatorio &repeteCabecalhoDetalhe(bool repete = true)
    {
        repeteCabecalhoDetalhe_ = repete;
        return *this;
    }
    // A grouping by a field, or by a value worked out from the row.
    GrupoRelatorio &grupo(const QString &campo);
    GrupoRelatorio &grupo(GrupoRelatorio::Chave chave);
    FaixaRelatorio &detalhe(double alturaMm) { return detalhe_.emplace(FaixaRelatorio::Tipo::Detalhe, alturaMm); }
    // Printed in place of the rows when there are none ("Nenhum produto
    // encontrado."); the summary still follows, its totals at zero.
    FaixaRelatorio &semLinhas(double alturaMm) { return semLinhas_.emplace(FaixaRelatorio::Tipo::SemLinhas, alturaMm); }
    FaixaRelatorio &resumo(double alturaMm) { return resumo_.emplace(FaixaRelatorio::Tipo::Resumo, alturaMm); }

    const std::vector<fb::Row> &linhas() const { return linhas_; }
    const std::optional<FaixaRelatorio> &titulo() const { return titulo_; }
    bool novaPagina() const { return novaPagina_; }
    const std::optional<FaixaRelatorio> &cabecalhoDetalhe() const { return cabecalhoDetalhe_; }
    bool repeteCabecalhoDetalhe() const { return repeteCabecalhoDetalhe_; }
    const std::deque<GrupoRelatorio> &grupos() const { return grupos_; }
    const std::optional<FaixaRelatorio> &detalhe() const { return detalhe_; }
    const std::optional<FaixaRelatorio> &semLinhas() const { return semLinhas_; }
    const std::optional<FaixaRelatorio> &resumo() const { return resumo_; }

private:
    std::vector<fb::Row> linhas_;
    std::optional<FaixaRelatorio> titulo_;
    bool novaPagina_ = false;
    std::optional<FaixaRelatorio> cabecalhoDetalhe_;
    bool repeteCabecalhoDetalhe_ = false;
    std::deque<GrupoRelatorio> grupos_;
    std::optional<FaixaRelatorio> detalhe_;
    std::optional<FaixaRelatorio> semLinhas_;
    std::optional<FaixaRelatorio> resumo_;
};

} // namespace dolvero
