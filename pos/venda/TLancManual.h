#pragma once

#include "common/dinheiro/Money.h"
#include "common/inicio/Terminal.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// The manual entry ("Lançamento Manual"), F2 on the item page when LancManual
// of dolvero.ini is set: one row of a description, a quantity and a unit value
// written into the sale of the terminal it is given, as the item number it is
// given, without a product, through the data module's AUXVENDAS query; the
// row's total is handed back (lancamentoGravado). A quantity or a value of
// zero or less is refused: a negative row would lower the sale like a
// discount, which only the manager grants.
class TLancManual : public QDialog
{
    Q_OBJECT

public:
    TLancManual(TDatacliente &dm, const Terminal &terminal, int item, QWidget *parent = nullptr);

    QLabel *Label1;              // "Descrição"
    QLineEdit *Edit1;            // up to 50 characters
    QLabel *Label2;              // "Quantidade"
    QLineEdit *Edit2;            // three decimals, 1,000 at first
    QLabel *Label3;              // "Valor Unit."
    CurrencyEdit *CurrencyEdit1; // "R$ 0.00"
    QLabel *Label4;              // "PRESSIONE ESC PARA SAIR SEM LANÇAR"
    QPushButton *BitBtn1;        // "Lançar"

    static const QString ValorNaoPositivo; // "Valor unitário não pode ser menor ou igual a zero!!!"

    // "Lançar": checks the quantity and the value, writes the row, hands
    // its total back and closes with Ok.
    void BitBtn1Click();

signals:
    void lancamentoGravado(dolvero::Money total);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recusa(QWidget &campo, const QString &mensagem, bool painel);

    TDatacliente &dm_;
    const Terminal terminal_;
    const int item_;
};

} // namespace dolvero::pos
