#pragma once

#include <QColor>
#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dolvero {

// Makes a form a borderless window, kept above the others when asked. A dialog
// is centred on its parent (or the screen) when it first shows.
void makeBorderless(QDialog &form, bool stayOnTop = false);

// Fills a widget's background with one colour and draws its text in another.
void paintPanel(QWidget &widget, const QColor &background, const QColor &text);

// ESC closes a window that is no dialog as it closes a dialog (through
// close(), so its closing handlers run), whichever of its controls has the
// focus.
void fechaComEsc(QWidget &janela);

// A push button of a form, named: ENTER on another control does not press it.
QPushButton *botao(QWidget *dono, const QString &nome, const QString &texto);

// The mask of a date typed into a line edit: DD/MM/YYYY over "__/__/____".
extern const QString MascaraData;

// A date field of a form, named, with the date mask.
QLineEdit *campoData(QWidget *dono, const QString &nome);

// What is typed into the edit comes in capitals (a state, a code), or in
// small letters (an e-mail address), whatever the keyboard gives.
void emMaiusculas(QLineEdit &edit);
void emMinusculas(QLineEdit &edit);

} // namespace dolvero
