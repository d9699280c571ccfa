/*
 * Builds the date field of a filter; an invalid date, such as the default argument, becomes the
 * clock's today.
 */
#include "common/janelas/EditData.h"

#include "common/processo/Clock.h"

#include <QDateEdit>

namespace dolvero {

QDateEdit *editData(QWidget *dono, const QDate &data)
{
    auto *edit = new QDateEdit(data.isValid() ? data : Clock::today(), dono);
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace dolvero
