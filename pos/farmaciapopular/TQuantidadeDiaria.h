#pragma once

#include "common/farmaciapopular/QuantidadeFP.h"

#include <QDialog>

class QKeyEvent;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

// The dosage of a medicine of the Farmácia Popular order ("Quantidade
// Diária"): the package quantity first, ENTER, then the prescribed daily
// quantity, ENTER, which stores both into the order's quantities (each 0
// when its field cannot be read) and closes with Ok. Closed any other way
// it stores nothing.
class TQuantidadeDiaria : public QDialog
{
    Q_OBJECT

public:
    TQuantidadeDiaria(farmaciapopular::QuantidadeFP &diaria, farmaciapopular::QuantidadeFP &embalagem,
                      QWidget *parent = nullptr);

    CurrencyEdit *hhfCurrencyEdit1; // "Quantidade diária prescrita "
    CurrencyEdit *hhfCurrencyEdit2; // "Quantidade por embalagem"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hhfCurrencyEdit1KeyPress();

    farmaciapopular::QuantidadeFP &diaria_;
    farmaciapopular::QuantidadeFP &embalagem_;
};

} // namespace dolvero::pos
