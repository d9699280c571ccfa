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

} // namespace dolvero
