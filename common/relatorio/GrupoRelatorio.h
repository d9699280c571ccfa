#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/FaixaRelatorio.h"

#include <functional>
#include <optional>

namespace dolvero {

// A grouping of a report's rows: consecutive rows with the same key (a field,
// or a value worked out from the row) form a group, which opens with its
// header band and closes with its footer band, whose totals add up the
// group's rows. The rows must come ordered by the key. Groups nest in the
// order they are defined: the first is the outermost.
//
// A group's header stays on one page with the group's first row (and the
// headers of the inner groups that open with it): when they do not fit
// under the last band, they start the next page together.
class GrupoRelatorio
{
public:
    using Chave = std::function<fb::Value(const fb::Row &)>;

    explicit GrupoRelatorio(Chave chave) : chave_(std::move(chave)) {}

    FaixaRelatorio &cabecalho(double alturaMm)
    {
        return cabecalho_.emplace(FaixaRelatorio::Tipo::CabecalhoGrupo, alturaMm);
    }
    FaixaRelatorio &rodape(double alturaMm)
    {
        return rodape_.emplace(FaixaRelatorio::Tipo::RodapeGrupo, alturaMm);
    }
    // Every group after the first starts on a new page.
    GrupoRelatorio &novaPagina(bool nova = true)
    {
        novaPagina_ = nova;
        return *this;
    }

    // The header prints again at the top of every page the group's rows
    // (or its footer) go on to, under the page header; its objects with a
    // continuacao() suffix show it there ("MEDICAMENTOS (cont.)").
    GrupoRelatorio &repeteCabecalho(bool repete = true)
    {
        repeteCabecalho_ = repete;
        return *this;
    }

    fb::Value chave(const fb::Row &linha) const { return chave_(linha); }
    const std::optional<FaixaRelatorio> &cabecalho() const { return cabecalho_; }
    const std::optional<FaixaRelatorio> &rodape() const { return rodape_; }
    bool novaPagina() const { return novaPagina_; }
    bool repeteCabecalho() const { return repeteCabecalho_; }

private:
    Chave chave_;
    std::optional<FaixaRelatorio> cabecalho_;
    std::optional<FaixaRelatorio> rodape_;
    bool novaPagina_ = false;
    bool repeteCabecalho_ = false;
};

} // namespace dolvero
