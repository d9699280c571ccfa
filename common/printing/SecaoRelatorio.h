#pragma once

#include "common/fb/Value.h"
#include "common/printing/FaixaRelatorio.h"
#include "common/printing/GrupoRelatorio.h"

#include <QString>

#include <deque>
#include <optional>
#include <variant>
#include <vector>

namespace dolvero {

class Consulta;

// The part of a report laid out over one set of rows: its title, its groups,
// the detail band (once per row) and the summary. A Relatorio is its own
// first section; Relatorio::secao() adds more, each laid out after the
// previous one on the same pages.
class SecaoRelatorio
{
public:
    // The rows of a dataset, as it holds them when the report is laid out
    // (open it first); the dataset's current row does not move.
    SecaoRelatorio &dados(const Consulta &consulta);
    // Rows of its own (texts, tests).
    SecaoRelatorio &dados(std::vector<fb::Row> linhas);
    // Rows of one text column named `coluna`, one per text.
    static std::vector<fb::Row> linhasDeTexto(const QStringList &textos, const QString &coluna);

    FaixaRelatorio &titulo(double alturaMm) { return titulo_.emplace(FaixaRelatorio::Tipo::Titulo, alturaMm); }
    // A grouping by a field, or by a value worked out from the row.
    GrupoRelatorio &grupo(const QString &campo);
    GrupoRelatorio &grupo(GrupoRelatorio::Chave chave);
    FaixaRelatorio &detalhe(double alturaMm) { return detalhe_.emplace(FaixaRelatorio::Tipo::Detalhe, alturaMm); }
    FaixaRelatorio &resumo(double alturaMm) { return resumo_.emplace(FaixaRelatorio::Tipo::Resumo, alturaMm); }

    const std::vector<fb::Row> &linhas() const;
    const std::optional<FaixaRelatorio> &titulo() const { return titulo_; }
    const std::deque<GrupoRelatorio> &grupos() const { return grupos_; }
    const std::optional<FaixaRelatorio> &detalhe() const { return detalhe_; }
    const std::optional<FaixaRelatorio> &resumo() const { return resumo_; }

private:
    std::variant<std::vector<fb::Row>, const Consulta *> dados_;
    std::optional<FaixaRelatorio> titulo_;
    std::deque<GrupoRelatorio> grupos_;
    std::optional<FaixaRelatorio> detalhe_;
    std::optional<FaixaRelatorio> resumo_;
};

} // namespace dolvero
