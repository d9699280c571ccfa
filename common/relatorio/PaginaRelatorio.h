#pragma once

#include "common/relatorio/CodigoBarras.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace dolvero {

// One thing drawn on a laid-out page, in millimetres from the sheet's
// top-left corner.
struct ItemPagina
{
    enum class Tipo {
        Texto,   // texto wrapped in area, with fonte and alinhamento
        Linha,   // the segment linha
        Moldura, // the frame of area
        CodigoBarras, // the symbol (simbologia) of texto, filling area
    };

    Tipo tipo = Tipo::Texto;
    QRectF area;
    QLineF linha;
    QString texto;
    QFont fonte;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop;
    SimbologiaBarras simbologia = SimbologiaBarras::Intercalado2de5;
    // The height of the wrapped text (it may be less than the area's, or more
    // when the text is cut at the area's bottom).
    double alturaTexto = 0;
};

// A laid-out page: the sheet's size in millimetres and what is drawn on it.
struct PaginaRelatorio
{
    QSizeF tamanho;
    std::vector<ItemPagina> itens;

    // The texts of the page, in the order they were laid out (a bar code is
    // no text).
    QStringList textos() const
    {
        QStringList lista;
        for (const ItemPagina &item : itens) {
            if (item.tipo == ItemPagina::Tipo::Texto)
                lista << item.texto;
        }
        return lista;
    }
};

using Paginas = std::vector<PaginaRelatorio>;

} // namespace dolvero
