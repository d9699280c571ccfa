/*
 * Builds up the list of objects of a band. Each adding method appends an object of the right type
 * and content, fills in what that content needs and returns it for further setting. Nothing is
 * worked out here: field names, patterns and functions are stored, and the layout resolves them
 * for each row. The same text member holds a fixed text, a field name or a pattern, depending on
 * the content.
 */
#include "common/relatorio/FaixaRelatorio.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dolvero {

// Never shrinks: a 10 mm band asked for 6 stays at 10, and asked for 14 becomes 14.
FaixaRelatorio &FaixaRelatorio::garanteAltura(double alturaMm)
{
    altura_ = std::max(altura_, alturaMm);
    return *this;
}

ObjetoRelatorio &FaixaRelatorio::acrescenta(ObjetoRelatorio::Tipo tipo, ObjetoRelatorio::Conteudo conteudo,
                                            const QRectF &area)
{
    // Adding at the end of a deque leaves references to earlier objects valid, so callers may keep
    // what they were given.
    objetos_.push_back(ObjetoRelatorio(tipo, conteudo, area));
    return objetos_.back();
}

// The band's type is checked before anything is added, so a refused total leaves the band
// unchanged.
ObjetoRelatorio &FaixaRelatorio::acrescentaTotal(ObjetoRelatorio::Conteudo conteudo, const QRectF &area)
{
    if (tipo_ != Tipo::RodapeGrupo && tipo_ != Tipo::RodapePagina && tipo_ != Tipo::Resumo)
        throw std::logic_error("a report total belongs in a group footer, the page footer or the summary");
    return acrescenta(ObjetoRelatorio::Tipo::Texto, conteudo, area);
}

ObjetoRelatorio &FaixaRelatorio::texto(const QRectF &area, const QString &texto)
{
    ObjetoRelatorio &objeto = acrescenta(ObjetoRelatorio::Tipo::Texto, ObjetoRelatorio::Conteudo::Fixo, area);
    objeto.texto_ = texto;
    return objeto;
}

ObjetoRelatorio &FaixaRelatorio::campo(const QRectF &area, const QString &campo, const QString &formato)
{
    ObjetoRelatorio &objeto = acrescenta(ObjetoRelatorio::Tipo::Texto, ObjetoRelatorio::Conteudo::Campo, area);
    objeto.texto_ = campo;
    objeto.formato_ = formato;
    return objeto;
}

// The layout calls the function each time it makes the band, to measure and again to place, so it
// should give the same value for the same row. What it captures must live until then.
ObjetoRelatorio &FaixaRelatorio::valor(const QRectF &area, ObjetoRelatorio::Calculo calculo, const QString &formato)
{
    ObjetoRelatorio &objeto = acrescenta(ObjetoRelatorio::Tipo::Texto, ObjetoRelatorio::Conteudo::Calculado, area);
    objeto.calculo_ = std::move(calculo);
    objeto.formato_ = formato;
    return objeto;
}

ObjetoRelatorio &FaixaRelatorio::soma(const QRectF &area, const QString &campo, const QString &formato)
{
    // The field name is captured by value, as the function outlives this call.
    return soma(area, [campo](const fb::Row &linha) { return linha[campo]; }, formato);
}

ObjetoRelatorio &FaixaRelatorio::soma(const QRectF &area, ObjetoRelatorio::Calculo parcela, const QString &formato)
{
    ObjetoRelatorio &objeto = acrescentaTotal(ObjetoRelatorio::Conteudo::Soma, area);
    objeto.calculo_ = std::move(parcela);
    objeto.formato_ = formato;
    return objeto;
}

ObjetoRelatorio &FaixaRelatorio::conta(const QRectF &area, const QString &modelo)
{
    ObjetoRelatorio &objeto = acrescentaTotal(ObjetoRelatorio::Conteudo::Contagem, area);
    objeto.texto_ = modelo;
    return objeto;
}

// The pattern stays in the text until all pages are laid out.
ObjetoRelatorio &FaixaRelatorio::numeroPagina(const QRectF &area, const QString &modelo)
{
    ObjetoRelatorio &objeto = acrescenta(ObjetoRelatorio::Tipo::Texto, ObjetoRelatorio::Conteudo::NumeroPagina, area);
    objeto.texto_ = modelo;
    return objeto;
}

ObjetoRelatorio &FaixaRelatorio::data(const QRectF &area)
{
    return acrescenta(ObjetoRelatorio::Tipo::Texto, ObjetoRelatorio::Conteudo::Data, area);
}

ObjetoRelatorio &FaixaRelatorio::hora(const QRectF &area)
{
    return acrescenta(ObjetoRelatorio::Tipo::Texto, ObjetoRelatorio::Conteudo::Hora, area);
}

ObjetoRelatorio &FaixaRelatorio::codigoBarras(const QRectF &area, const QString &campo, SimbologiaBarras simbologia)
{
    // Its content is a field, so the value is read from the row like that of a text.
    ObjetoRelatorio &objeto = acrescenta(ObjetoRelatorio::Tipo::CodigoBarras, ObjetoRelatorio::Conteudo::Campo, area);
    objeto.texto_ = campo;
    objeto.simbologia_ = simbologia;
    return objeto;
}

ObjetoRelatorio &FaixaRelatorio::linha(const QLineF &linha)
{
    // The area is the line's bounding box, put upright: from (50, 3) to (10, 3) it spans 10 to 50
    // with no height. The layout uses its top and bottom to tell what lies under a text that grew.
    ObjetoRelatorio &objeto = acrescenta(ObjetoRelatorio::Tipo::Linha, ObjetoRelatorio::Conteudo::Fixo,
                                         QRectF(linha.p1(), linha.p2()).normalized());
    objeto.linha_ = linha;
    return objeto;
}

ObjetoRelatorio &FaixaRelatorio::moldura(const QRectF &area)
{
    return acrescenta(ObjetoRelatorio::Tipo::Moldura, ObjetoRelatorio::Conteudo::Fixo, area);
}

} // namespace dolvero
