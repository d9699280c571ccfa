#pragma once

#include "common/dinheiro/Money.h"
#include "common/inicio/Terminal.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QWidget;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// "Cheque": a cheque typed in on the payment page (F3). Leaving the CPF/CNPJ
// field (or the panel of the fields) checks the cheque and records it as one
// AUXCHEQUES row of the terminal it is given (TEF 'N'), hands its amount
// back to the sale screen (chequeGravado) and ends the form with Ok; one row
// per opening of the form, however many exits fire. A CPF (11 digits) or
// CNPJ (14 characters) is checked by its check digits and refused with the
// validator's message; a document of any other length is only warned about
// ("Documento Inválido!!!"). The amount in words shows as the amount is
// left. ESC leaves without a cheque.
class TCheque : public QDialog
{
    Q_OBJECT

public:
    static const QString DocumentoInvalido; // "Documento Inválido!!!"
    static const QString DadosSemPreencher; // "Existem dados sem preencher"

    TCheque(TDatacliente &dm, const Terminal &terminal, QWidget *parent = nullptr);

    QWidget *Panel1;                 // the fields
    QLabel *Label8;                  // the amount in words
    QLabel *Label9;                  // "a " + the shop's name
    QLineEdit *EdtBanco;             // "Banco" (3)
    QLineEdit *EdtAgencia;           // "Agência" (6)
    QLineEdit *EdtConta;             // "Conta" (15)
    QLineEdit *EdtCheque;            // "Cheque n°" (15)
    CurrencyEdit *HHFValorCheque;    // "Valor"
    QLineEdit *EdtChequepara;        // "Para:" (99/99/9999), today
    QLineEdit *EdtCPFCNPJ;           // "CPF / CNPJ" (18)

    void HHFValorChequeExit();
    // Checks and records the cheque; nothing once it was recorded.
    void EdtCPFCNPJExit();
    void Panel1Exit() { EdtCPFCNPJExit(); }

    bool gravado() const { return gravado_; }

    void done(int resultado) override;

signals:
    void chequeGravado(dolvero::Money valor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recusa(QWidget &campo, const QString &mensagem);

    TDatacliente &dm_;
    const Terminal terminal_;
    bool gravado_ = false;
    bool fechando_ = false; // leaving the form is no exit of its fields
};

} // namespace dolvero::pos
