#pragma once

#include "common/printing/FaixaRelatorio.h"
#include "common/printing/PaginaRelatorio.h"
#include "common/printing/SaidaRelatorio.h"
#include "common/printing/SecaoRelatorio.h"

#include <QFont>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <deque>
#include <optional>

class QWidget;

namespace dolvero {

// A band report: page bands (header, footer) around the bands of its rows
// (title, group headers and footers, detail, summary), every measure in
// millimetres. It is laid out once into pages (prepara), which are then shown
// in the preview, printed or saved as PDF, all alike.
//
// A report is written where it is shown, in the order its bands print:
//
//     Relatorio r(QStringLiteral("Lista de Entregas"));
//     r.dados(QEntregas);                                   // an open Consulta, ordered by BAIRRO
//     auto &cab = r.cabecalhoPagina(13);
//     cab.texto({0, 0, 190, 7}, QStringLiteral("LISTA DE ENTREGAS")).centro().tamanho(14).negrito();
//     cab.data({0, 8, 30, 5});
//     cab.numeroPagina({140, 8, 50, 5}, QStringLiteral("Página: %1 de %2")).direita();
//     auto &bairro = r.grupo(QStringLiteral("BAIRRO"));
//     bairro.cabecalho(6).campo({0, 0, 190, 6}, QStringLiteral("BAIRRO")).negrito();
//     auto &det = r.detalhe(5);
//     det.campo({0, 0, 140, 5}, QStringLiteral("ENDERECO")).estica();   // long addresses wrap
//     det.campo({150, 0, 40, 5}, QStringLiteral("VALOR"), QStringLiteral("R$ 0.00")).direita();
//     bairro.rodape(6).soma({150, 0, 40, 6}, QStringLiteral("VALOR"), QStringLiteral("R$ 0.00")).direita();
//     r.resumo(6).soma({90, 0, 100, 6}, QStringLiteral("VALOR"), QStringLiteral("Total a Receber: R$ 0.00")).direita();
//     r.visualiza();                                        // or r.imprime(), r.salvaPdf(arquivo)
//
// Pages are A4, portrait unless paisagem(), with 10 mm margins unless
// margens(); band objects are placed from the left margin (190 mm wide in
// portrait, 277 mm in landscape). The first page starts with the title, then
// the page header; the page footer sits on the bottom margin. A band that
// does not fit in what is left of a page moves, whole, to the next page (a
// band taller than a page is laid out alone on its page and runs past the
// bottom margin). Texts use the report's font (Arial 10 unless fonte())
// unless they have their own. A value worked out from the row is a lambda:
//     det.valor({110, 0, 30, 5}, [](const fb::Row &l) {
//         return fb::toValue(l.money(QStringLiteral("TROCOPARA")).value_or(Money())
//                            - l.money(QStringLiteral("VALOR")).value_or(Money()));
//     }, QStringLiteral("0.00")).direita();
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

    FaixaRelatorio &cabecalhoPagina(double alturaMm)
    {
        return cabecalhoPagina_.emplace(FaixaRelatorio::Tipo::CabecalhoPagina, alturaMm);
    }
    // Its totals add up the rows of the report's own (first) section laid
    // out on the page.
    FaixaRelatorio &rodapePagina(double alturaMm)
    {
        return rodapePagina_.emplace(FaixaRelatorio::Tipo::RodapePagina, alturaMm);
    }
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
