#pragma once

#include "common/dinheiro/Money.h"
#include "common/inicio/Terminal.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QWidget;

namespace dolvero {
class Consulta;
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// A cheque as the operator typed it.
struct ChequeDigitado
{
    QString banco;
    QString agencia;
    QString conta;
    QString numero;
    QString documento; // the CPF/CNPJ as typed
    QDate para;        // the date it is for
    Money valor;
};

// Records the cheque as one row of AUXCHEQUES (`cheques`, open) of the till
// `caixa`, entered today, TEF 'Y' when it was checked through TEF and 'N'
// when not. A row that cannot be written is dropped and the error goes on.
void gravaChequeAuxiliar(Consulta &cheques, int caixa, const ChequeDigitado &cheque, bool tef);

// The first of a cheque's bank, branch, account and number fields left
// blank, with what the operator is told ("O número do banco não pode estar
// em branco!!!", ...); none when all four are filled.
struct CampoDoChequeEmBranco
{
    QLineEdit *campo;
    QString mensagem;
};
std::optional<CampoDoChequeEmBranco> campoDoChequeEmBranco(QLineEdit *banco, QLineEdit *agencia, QLineEdit *conta,
                                                           QLineEdit *numero);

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
