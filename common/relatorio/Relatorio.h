#pragma once

#include "common/relatorio/FaixaRelatorio.h"
#include "common/relatorio/PaginaRelatorio.h"
#include "common/relatorio/SaidaRelatorio.h"
#include "common/relatorio/SecaoRelatorio.h"
#include "common/relatorio/TabelaRelatorio.h"

#include <QFont>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace dolvero {

// A band report: page bands (header, footer) around the bands of its rows
// (title, group headers and footers, detail, summary), every measure in
// millimetres. It is laid out once into pages (prepara), which are then shown
// in the preview, printed or saved as PDF, all alike.
//
// A report is written where it is shown, in the order its bands print. A
// listing of products by class (the rows ordered by class), with the stock
// of each class and of them all:
//
//     Relatorio relatorioProdutosPorClasse(const Consulta &produtos)
//     {
//         Relatorio r(QStringLiteral("Produtos por Classe"));
//         r.corpo(8);
//         const TabelaRelatorio tabela(r, {{u"Código", u"CODIGO", 32},
//                                          {u"Produto", u"PRODUTO", 96, {}, ColunaRelatorio::Estica},
//                                          {u"Pr. Venda", u"PRECOVENDA", 26, u"0.00"},
//                                          {u"Estoque", u"ESTOQUEATUAL", 36, u"0.000"}});
//         tabela.titulos(r.cabecalhoPadrao(QStringLiteral("PRODUTOS POR CLASSE")));
//         r.dados(produtos);
//         GrupoRelatorio &classe = r.grupo(QStringLiteral("CLASSE")).repeteCabecalho();
//         classe.cabecalho(7).campo({0, 1.5, 190, 5}, QStringLiteral("CLASSE")).tamanho(9).negrito().continuacao();
//         tabela.linha(r.detalhe(TabelaRelatorio::AlturaLinhaMm));
//         tabela.totais(classe.rodape(0), QStringLiteral("Estoque da classe:"), {QStringLiteral("ESTOQUEATUAL")},
//                       QStringLiteral("Produtos na classe:"));
//         tabela.totais(r.resumo(2), QStringLiteral("Estoque total:"), {QStringLiteral("ESTOQUEATUAL")},
//                       QStringLiteral("Total de produtos:"));
//         r.semLinhas(6).texto({0, 1, 190, 5}, QStringLiteral("Nenhum produto cadastrado."));
//         return r;
//     }
//
// and where it is shown: relatorioProdutosPorClasse(QProdutos).visualiza(this)
// (or imprime(), salvaPdf(arquivo)). A listing that also prints on
// dot-matrix printers is declared as a Listagem instead, which builds both.
//
// Pages are A4, portrait unless paisagem(), with 10 mm margins unless
// margens(); band objects are placed from the left margin (190 mm wide in
// portrait, 277 mm in landscape). The first page starts with the title, then
// the page header; the page footer sits on the bottom margin. A band that
// does not fit in what is left of a page moves, whole, to the next page (a
// band taller than a page is laid out alone on its page and runs past the
// bottom margin); a group's header moves with its first row. Texts use the
// report's font (Arial, corpo() points, 10 unless set) unless they have their
// own. A value worked out from the row is a lambda
// (det.valor({110, 0, 30, 5}, [](const fb::Row &l) { ... }, QStringLiteral("0.00"))).
class Relatorio : public SecaoRelatorio
{
public:
    static constexpr double MargemPadraoMm = 10.0;

    // The name is the preview's caption, the PDF's title and the print job's name.
    explicit Relatorio(QString nome = {});

    const QString &nome() const { return nome_; }
    Relatorio &paisagem(bool paisagem = true);
    Relatorio &margens(double esquerdaMm, double topoMm, double direitaMm, double baseMm);
    Relatorio &fonte(const QFont &fonte);
    // The point size of every text that has none of its own (the body of
    // the report).
    Relatorio &corpo(double pontos);

    FaixaRelatorio &cabecalhoPagina(double alturaMm)
    {
        return cabecalhoPagina_.emplace(FaixaRelatorio::Tipo::CabecalhoPagina, alturaMm);
    }
    // Its totals add up the rows laid out on the page, of every section.
    FaixaRelatorio &rodapePagina(double alturaMm)
    {
        return rodapePagina_.emplace(FaixaRelatorio::Tipo::RodapePagina, alturaMm);
    }
    // The page header of the reports: the title centred (13 points, bold),
    // the subtitles centred under it (the period...), a line of "Data:",
    // "Hora:" and "Página:" (n de m) in 9 points, then the captions and
    // values of `informacoes` sharing the rest of that line (each value at
    // least a blank after its caption), and a rule
    // under all. The band is returned for what goes under it (the titles of
    // a table: TabelaRelatorio::titulos).
    FaixaRelatorio &cabecalhoPadrao(const QString &titulo, const QStringList &subtitulos = {},
                                    const std::vector<std::pair<QString, QString>> &informacoes = {});

    // One more section, laid out after the previous ones, over rows of its own.
    SecaoRelatorio &secao();

    // The sheet in millimetres, and the room between the margins.
    QSizeF tamanhoPagina() const;
    const QMarginsF &margens() const { return margens_; }
    double larguraUtil() const { return tamanhoPagina().width() - margens_.left() - margens_.right(); }
    const QFont &fonte() const { return fonte_; }
    const std::optional<FaixaRelatorio> &cabecalhoPagina() const { return cabecalhoPagina_; }
    const std::optional<FaixaRelatorio> &rodapePagina() const { return rodapePagina_; }
    const std::deque<SecaoRelatorio> &secoes() const { return secoes_; }

    // Lays the report out: at least one page, even without rows. Dates and
    // times are read once from the programs' clock.
    Paginas prepara() const;

    // Lays it out and shows the preview (modal, through DialogHost).
    void visualiza(QWidget *parent = nullptr) const;
    // Lays it out and prints it: on the default printer, or on the one chosen
    // in the print dialog (false when the dialog is cancelled). A printer that
    // cannot print raises PrintingError.
    bool imprime(EscolhaImpressora escolha = EscolhaImpressora::Padrao, QWidget *parent = nullptr) const;
    // Lays it out and writes it as a PDF file (PrintingError when the file
    // cannot be written).
    void salvaPdf(const QString &arquivo) const;
    // Lays it out and gives it as a PDF in memory (a mail's attachment).
    QByteArray pdf() const;

private:
    QString nome_;
    bool paisagem_ = false;
    QMarginsF margens_{MargemPadraoMm, MargemPadraoMm, MargemPadraoMm, MargemPadraoMm};
    QFont fonte_;
    std::optional<FaixaRelatorio> cabecalhoPagina_;
    std::optional<FaixaRelatorio> rodapePagina_;
    std::deque<SecaoRelatorio> secoes_;
};

} // namespace dolvero
