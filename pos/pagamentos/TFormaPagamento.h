#pragma once

#include "pos/pagamentos/Parcelamento.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// "Forma de Pagamento": how a credit sale is paid over time, opened by the
// sale screen when the item list of a credit sale is closed, with the sale
// it gives (its terminal, the purchase and what was handed over).
// "Selecionar" gives a regular plan, the number of instalments and the
// entry (the entry counting as one instalment), to the blackboard and back
// to the sale screen (planoGravado), and clears any custom plan of the
// terminal; the recording splits the rest in equal monthly parts. An entry
// needs two instalments or more and a customer without agreement; it must
// be below the purchase. F12 opens the custom plan (TPagPersonalizado) of
// the same sale, whose plan is handed back the same way: when that one is
// made, this form ends without Ok, and the terminal's AUXPARCELAMENTO rows
// tell the sale screen that the custom plan stands. ESC ends without a plan.
class TFormaPagamento : public QDialog
{
    Q_OBJECT

public:
    TFormaPagamento(TDatacliente &dm, const parcelamento::Venda &venda, QWidget *parent = nullptr);

    // The sale it was given, which it gives to the custom plan.
    const parcelamento::Venda &venda() const { return venda_; }

    QLabel *Label1;                 // "Número de Parcelas"
    QSpinBox *SpinEdit1;            // 1 to 999999
    QLabel *Label2;                 // "Valor da Entrada"
    CurrencyEdit *hhfCurrencyEdit1; // the entry
    QPushButton *BitBtn1;           // "Selecionar"

    // The entry is given only with two instalments or more, by a customer
    // without agreement; one instalment has none.
    void SpinEdit1Change();
    // Leaving the entry: true when it may be given; otherwise the message,
    // the entry back to what was handed over, and the focus on it.
    bool hhfCurrencyEdit1Exit();
    void BitBtn1Click();
    void F12PagamentoPersonalizado();

signals:
    // The plan taken: the number of instalments (the entry counting as one)
    // and the entry.
    void planoGravado(int parcelas, dolvero::Money entrada);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool clienteSemConvenio() const;

    TDatacliente &dm_;
    const parcelamento::Venda venda_;
};

} // namespace dolvero::pos
