/*
 * Gives the main window its object name, title and initial size.
 */
#include "pos/sale/TPDV.h"

namespace dolvero::pos {

TPDV::TPDV(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("PDV"));
    setWindowTitle(QStringLiteral("KELMOPDV"));
    resize(1024, 768);
}

} // namespace dolvero::pos
