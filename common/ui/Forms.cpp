/*
 * Sets window flags and palette colours on widgets that the caller owns.
 */
#include "common/ui/Forms.h"

#include <QDialog>
#include <QPalette>
#include <QWidget>

namespace dolvero {

void makeBorderless(QDialog &form, bool stayOnTop)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint;
    if (stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // Replaces the earlier flags and hides a visible form, so call it before showing.
    form.setWindowFlags(flags);
}

void paintPanel(QWidget &widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget.setPalette(palette);
    // Without this a child widget may leave its background unpainted.
    widget.setAutoFillBackground(true);
}

} // namespace dolvero
