#pragma once

#include "common/fb/Value.h"
#include "common/printing/PaginaRelatorio.h"

#include <QDateTime>

#include <map>
#include <vector>

namespace dolvero {

class FaixaRelatorio;
class ObjetoRelatorio;
class Relatorio;
class SecaoRelatorio;

// Lays a report out into pages, once: places its bands one under the other,
// breaks pages, works out its totals and numbers the pages. Used by
// Relatorio::prepara.
class Diagramacao
{
public:
    explicit Diagramacao(const Relatorio &relatorio);
    Paginas executa();

private:
    // A band made for one row: its height (grown by stretching texts) and its
    // items, placed from the band's top-left corner.
    struct FaixaMontada
    {
        double altura = 0;
        std::vector<ItemPagina> itens;
        std::vector<std::pair<std::size_t, QString>> modelosPagina; // item index, pattern
    };

    // What a total has added up since its scope began.
    struct Acumulado
    {
        fb::Numeric soma;
        std::int64_t contagem = 0;
    };

    void diagramaSecao(const SecaoRelatorio &secao, bool principal);
    // Opens the groups from a level on at their first row (headers and totals).
    void abreGrupos(const SecaoRelatorio &secao, std::size_t nivel, const fb::Row &linha, bool primeiro);
    void fechaGrupo(const SecaoRelatorio &secao, std::size_t nivel, const fb::Row &ultima);

    void abrePagina();
    void fechaPagina();
    double fimDoCorpo() const;
    // Places a band under the last one, on a new page when it does not fit.
    void coloca(const FaixaRelatorio &faixa, const fb::Row *linha);
    void poe(const FaixaMontada &montada, double topo);
    FaixaMontada monta(const FaixaRelatorio &faixa, const fb::Row *linha) const;
    QString textoDe(const ObjetoRelatorio &objeto, const fb::Row *linha) const;

    void zera(const FaixaRelatorio *faixa);
    void acumula(const SecaoRelatorio &secao, bool principal, const fb::Row &linha);
    void acumulaEm(const FaixaRelatorio *faixa, const fb::Row &linha);

    const Relatorio &relatorio_;
    QDateTime agora_;
    Paginas paginas_;
    double y_ = 0;
    // Nothing but the title and the page header is on the page yet.
    bool corpoVazio_ = true;
    // The row of the band being placed: the page header of a new page shows it.
    const fb::Row *linhaAtual_ = nullptr;
    // The last detail row placed: the page footer shows it.
    const fb::Row *ultimaColocada_ = nullptr;
    std::map<const ObjetoRelatorio *, Acumulado> totais_;
    struct NumeroPendente
    {
        std::size_t pagina;
        std::size_t item;
        QString modelo;
    };
    std::vector<NumeroPendente> numerosPagina_;
};

} // namespace dolvero
