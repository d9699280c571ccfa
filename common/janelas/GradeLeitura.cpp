/*
 * Builds grids for choosing a row and derives their minimum sizes from what the headers, the frame
 * and the style report. The sizes are worked out once, at the call, so a later change of columns
 * or style needs another call.
 */
#include "common/janelas/GradeLeitura.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

namespace dolvero {

QTableView *gradeLeitura(QWidget *dono, const QString &nome)
{
    auto *grade = new QTableView(dono);
    grade->setObjectName(nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

int larguraParaColunas(const QTableView &grade)
{
    // The frame counts on both sides, and the vertical bar's width is reserved even while none
    // shows. With a frame of 1, a bar of 16 and columns of 100 and 60, the result is 2 + 16 + 160
    // = 178.
    int largura = 2 * grade.frameWidth() + grade.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grade);
    if (!grade.verticalHeader()->isHidden())
        largura += grade.verticalHeader()->sizeHint().width();
    for (int coluna = 0; coluna < grade.horizontalHeader()->count(); ++coluna) {
        if (!grade.isColumnHidden(coluna))
            largura += grade.columnWidth(coluna);
    }
    return largura;
}

void mostraTodasAsColunas(QTableView &grade)
{
    QHeaderView *titulos = grade.horizontalHeader();
    for (int coluna = 0; coluna < titulos->count(); ++coluna) {
        if (!grade.isColumnHidden(coluna) && grade.columnWidth(coluna) < titulos->sectionSizeHint(coluna))
            grade.setColumnWidth(coluna, titulos->sectionSizeHint(coluna));
    }
    // Must follow the loop, because the sum reads the widths just set.
    grade.setMinimumWidth(larguraParaColunas(grade));
}

void mostraLinhas(QTableView &grade, int linhas)
{
    const int titulos = grade.horizontalHeader()->isHidden() ? 0 : grade.horizontalHeader()->sizeHint().height();
    const int barra = grade.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grade);
    // The last term keeps room for a horizontal scroll bar, which would otherwise cover the last
    // row.
    grade.setMinimumHeight(2 * grade.frameWidth() + titulos + linhas * grade.verticalHeader()->defaultSectionSize()
                           + barra);
}

} // namespace dolvero
