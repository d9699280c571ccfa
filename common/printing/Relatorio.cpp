/*
 * Keeps a report's page settings and passes the pages laid out by Diagramacao to the preview, the
 * printer or a PDF. Each output calls prepara() again, so two outputs of one report are two
 * separate layouts.
 */
#include "common/printing/Relatorio.h"

#include "common/printing/Diagramacao.h"
#include "common/printing/VisualizacaoRelatorio.h"
#include "common/ui/DialogHost.h"

#include <QPageSize>

namespace dolvero {

Relatorio::Relatorio(QString nome) : nome_(std::move(nome)), fonte_(QStringLiteral("Arial"), 10) {}

Relatorio &Relatorio::paisagem(bool paisagem)
{
    paisagem_ = paisagem;
    return *this;
}

Relatorio &Relatorio::margens(double esquerdaMm, double topoMm, double direitaMm, double baseMm)
{
    margens_ = QMarginsF(esquerdaMm, topoMm, direitaMm, baseMm);
    return *this;
}

Relatorio &Relatorio::fonte(const QFont &fonte)
{
    fonte_ = fonte;
    return *this;
}

SecaoRelatorio &Relatorio::secao()
{
    // Growing a deque at its end leaves references to its elements valid, so a section returned
    // earlier can still be filled in.
    return secoes_.emplace_back();
}

QSizeF Relatorio::tamanhoPagina() const
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    return paisagem_ ? a4.transposed() : a4;
}

Paginas Relatorio::prepara() const
{
    return Diagramacao(*this).executa();
}

void Relatorio::visualiza(QWidget *parent) const
{
    VisualizacaoRelatorio visualizacao(prepara(), nome_, parent);
    DialogHost::exec(visualizacao);
}

bool Relatorio::imprime(EscolhaImpressora escolha, QWidget *parent) const
{
    return imprimeNaImpressora(prepara(), nome_, escolha, parent);
}

void Relatorio::salvaPdf(const QString &arquivo) const
{
    // The namespace is needed: a plain salvaPdf would find only this one-argument member.
    dolvero::salvaPdf(prepara(), arquivo, nome_);
}

} // namespace dolvero
