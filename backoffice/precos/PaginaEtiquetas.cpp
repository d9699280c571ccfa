/*
 * Lays labels out as lines of text: the header's blank lines, then rows of up to PorFileira labels
 * side by side. Each label is built as its own block of lines, and the blocks are joined line by
 * line.
 */
#include "backoffice/precos/PaginaEtiquetas.h"

#include "common/texto/TextLayout.h"

namespace dolvero::retaguarda {

namespace {

// The lines of one label, each at least the label's width.
QStringList linhasDaEtiqueta(const Etiqueta &etiqueta)
{
    using namespace etiquetas;
    QStringList texto = text::quebraTexto(etiqueta.descricao, Largura).mid(0, LinhasDoTexto);
    QStringList linhas;
    // value(i) gives an empty string past the end, so a short description is padded with blank
    // lines.
    for (int i = 0; i < LinhasPorFileira; ++i)
        linhas << texto.value(i).leftJustified(Largura);
    const QString preco = text::ajustanumero(etiqueta.valor.format(2), LarguraDoPreco, LarguraDoPreco);
    // The price shares the last text line: whatever stood from InicioDoPreco on is cut.
    linhas[LinhasDoTexto - 1] = linhas[LinhasDoTexto - 1].left(InicioDoPreco) + preco;
    return linhas;
}

} // namespace

QStringList paginaEtiquetas(const std::vector<Etiqueta> &etiquetas)
{
    using namespace etiquetas;
    QStringList pagina;
    for (int i = 0; i < LinhasDoCabecalho; ++i)
        pagina << QString();
    for (std::size_t inicio = 0; inicio < etiquetas.size(); inicio += PorFileira) {
        QStringList fileira(LinhasPorFileira);
        for (std::size_t n = inicio; n < etiquetas.size() && n < inicio + PorFileira; ++n) {
            const QStringList linhas = linhasDaEtiqueta(etiquetas[n]);
            for (int l = 0; l < LinhasPorFileira; ++l) {
                if (n > inicio)
                    fileira[l] += QString(Intervalo, QLatin1Char(' '));
                fileira[l] += linhas[l];
            }
        }
        // Trimmed only once the row is joined, since the padding keeps the neighbouring labels
        // aligned.
        for (const QString &linha : fileira)
            pagina << text::semBrancosAoFim(linha);
    }
    return pagina;
}

} // namespace dolvero::retaguarda
