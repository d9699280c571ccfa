/*
 * Builds a table view for reading: a click selects one whole row and no gesture opens an editor.
 */
#include "common/ui/GradeLeitura.h"

#include <QHeaderView>
#include <QTableView>

namespace dolvero {

QTableView *gradeLeitura(QWidget *dono, const QString &nome)
{
    // The parent deletes the grid; callers must not.
    auto *grade = new QTableView(dono);
    grade->setObjectName(nome);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

} // namespace dolvero
