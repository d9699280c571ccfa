#pragma once

#include "common/fb/Value.h"
#include "common/relatorio/PaginaRelatorio.h"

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

    // A header printed again at the top of every new page while its rows go
    // on: the header of the rows (nivel -1) or of a group (its level).
    struct Repetido
    {
        int nivel;
        const FaixaRelatorio *faixa;
        const fb::Row *linha;
    };

    void diagramaSecao(const SecaoRelatorio &secao, bool principal);
    // The first row of a section, or a row that opens groups from a level
    // on: the title and the header of the rows (at the first row), the
    // groups' headers and the row's own band are kept on one page.
    void abreGrupos(const SecaoRelatorio &secao, std::size_t nivel, const fb::Row &linha, bool primeira,
                    const FaixaRelatorio *titulo);
    void fechaGrupo(const SecaoRelatorio &secao, std::size_t nivel, const fb::Row &ultima);
    void paraDeRepetir(int desdeNivel);

    void abrePagina();
    void fechaPagina();
    double fimDoCorpo() const;
    // Starts a new page unless bands of this height fit under the last one.
    void mantemJuntas(double altura);
    double altura(const FaixaRelatorio *faixa, const fb::Row *linha) const;
    // Places a band under the last one, on a new page when it does not fit.
    void coloca(const FaixaRelatorio &faixa, const fb::Row *linha);
    void poe(const FaixaMontada &montada, double topo);
    FaixaMontada monta(const FaixaRelatorio &faixa, const fb::Row *linha, bool continuacao = false) const;
    QString textoDe(const ObjetoRelatorio &objeto, const fb::Row *linha) const;

    void zera(const FaixaRelatorio *faixa);
    void acumula(const SecaoRelatorio &secao, const fb::Row &linha);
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
    // The headers repeated on a new page, outermost first.
    std::vector<Repetido> repetidos_;
    struct NumeroPendente
    {
        std::size_t pagina;
        std::size_t item;
        QString modelo;
    };
    std::vector<NumeroPendente> numerosPagina_;
};

} // namespace dolvero
