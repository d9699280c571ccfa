#pragma once

#include "backoffice/principal/Calculadora.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dolvero::retaguarda {

// The calculator of the main window ("ACBr Calculadora"): a display over the
// keys of a pocket calculator, worked by the mouse or the keyboard (digits,
// the comma or the point, + - * / %, ENTER or = for the result, BACKSPACE
// removes a digit, DEL clears, ESC closes).
class TCalculadora : public QDialog
{
    Q_OBJECT

public:
    explicit TCalculadora(QWidget *parent = nullptr);

    QLineEdit *Visor;

    // The button of a key of Calculadora ('7', '+', 'C', ...).
    QPushButton *botao(QChar tecla) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void tecla(QChar tecla);

    Calculadora calculadora_;
};

} // namespace dolvero::retaguarda
