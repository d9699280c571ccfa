/*
 * Keeps the look of one band object: each call stores a setting and returns the object, and
 * nothing is measured or drawn here. Size and boldness are stored apart from the font, so
 * fonteSobre can lay them over the object's own font or the report's, in whatever order they were
 * set.
 */
#include "common/relatorio/ObjetoRelatorio.h"

namespace dolvero {

ObjetoRelatorio::ObjetoRelatorio(Tipo tipo, Conteudo conteudo, const QRectF &area)
    : tipo_(tipo), conteudo_(conteudo), area_(area)
{
}

ObjetoRelatorio &ObjetoRelatorio::alinha(Qt::Alignment alinhamento)
{
    alinhamento_ = alinhamento;
    // A missing half gets its default: alinha(Qt::AlignVCenter) alone becomes left and vertically
    // centred.
    if (!(alinhamento_ & Qt::AlignHorizontal_Mask))
        alinhamento_ |= Qt::AlignLeft;
    if (!(alinhamento_ & Qt::AlignVertical_Mask))
        alinhamento_ |= Qt::AlignTop;
    return *this;
}

ObjetoRelatorio &ObjetoRelatorio::alinhaHorizontal(Qt::Alignment horizontal)
{
    // Only the horizontal half changes: after alinha(Qt::AlignRight | Qt::AlignVCenter), centro()
    // still centres vertically.
    return alinha((alinhamento_ & Qt::AlignVertical_Mask) | horizontal);
}

ObjetoRelatorio &ObjetoRelatorio::fonte(const QFont &fonte)
{
    fonte_ = fonte;
    return *this;
}

ObjetoRelatorio &ObjetoRelatorio::tamanho(double pontos)
{
    tamanho_ = pontos;
    return *this;
}

ObjetoRelatorio &ObjetoRelatorio::negrito(bool negrito)
{
    negrito_ = negrito;
    return *this;
}

ObjetoRelatorio &ObjetoRelatorio::estica()
{
    estica_ = true;
    return *this;
}

ObjetoRelatorio &ObjetoRelatorio::borda()
{
    borda_ = true;
    return *this;
}

ObjetoRelatorio &ObjetoRelatorio::numero()
{
    numero_ = true;
    return *this;
}

ObjetoRelatorio &ObjetoRelatorio::continuacao(const QString &sufixo)
{
    continuacao_ = sufixo;
    return *this;
}

QFont ObjetoRelatorio::fonteSobre(const QFont &fonteRelatorio) const
{
    QFont resultado = fonte_.value_or(fonteRelatorio);
    if (tamanho_)
        resultado.setPointSizeF(*tamanho_);
    if (negrito_)
        resultado.setBold(*negrito_);
    return resultado;
}

} // namespace dolvero
