#pragma once

#include <QDate>

class QDateEdit;
class QWidget;

namespace dolvero {

// A date of a filter (a period's beginning or end): DD/MM/YYYY with a
// calendar, today (the programs' clock) unless given.
QDateEdit *editData(QWidget *dono, const QDate &data = {});

} // namespace dolvero
