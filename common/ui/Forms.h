#pragma once

#include <QColor>

class QDialog;
class QWidget;

namespace dolvero {

// Makes a form a borderless window, kept above the others when asked. A dialog
// is centred on its parent (or the screen) when it first shows.
void makeBorderless(QDialog &form, bool stayOnTop = false);

// Fills a widget's background with one colour and draws its text in another.
void paintPanel(QWidget &widget, const QColor &background, const QColor &text);

} // namespace dolvero
