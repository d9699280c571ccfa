#pragma once

#include <QString>

class QTableView;
class QWidget;

namespace dolvero {

// A grid that shows rows to choose from: whole rows selected, one at a
// time, nothing edited in place, no row numbers, the last column taking the
// width left.
QTableView *gradeLeitura(QWidget *dono, const QString &nome);

// The width a grid needs to show each of its columns at its width beside a
// vertical scroll bar: with no horizontal scroll bar.
int larguraParaColunas(const QTableView &grade);

// Every column of the grid shows whole: each at least as wide as its title,
// and the grid never narrower than its columns (larguraParaColunas), so the
// window that holds it opens, and stays, wide enough for them. Called once
// the grid has its model and widths.
void mostraTodasAsColunas(QTableView &grade);

// The grid is never lower than its titles and `linhas` rows.
void mostraLinhas(QTableView &grade, int linhas);

} // namespace dolvero
