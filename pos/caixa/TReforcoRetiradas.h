#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "pos/caixa/MovimentoCaixa.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// A cash withdrawal ("Retirada de Caixa") or supply ("Reforço de Caixa") of
// the terminal's open session, by its mode (set before the form shows):
// the date (today at first), a description and the amount, recorded through
// PROC_REFORCO_RETIRADA with "Registrar Retirada" or "Registrar Reforço".
// ESC closes the form; it ends with Ok after a movement was recorded.
class TReforcoRetiradas : public QDialog
{
    Q_OBJECT

public:
    explicit TReforcoRetiradas(TDatacliente &dm, QWidget *parent = nullptr);

    QLabel *Label1;              // "Data"
    QLineEdit *MaskEdit1;        // the date, "99/99/9999"
    QLabel *Label2;              // "Descrição"
    QLineEdit *Edit1;            // up to 60 characters
    QLabel *Label3;              // "Valor"
    CurrencyEdit *CurrencyEdit1; // "R$ 0.00;(R$ 0.00)"
    QPushButton *BitBtn1;        // "Registrar Retirada" or "Registrar Reforço"

    // The movement's own transaction and statement.
    Transacao IBTReforcoRetirada;
    Consulta ProcReforcoRetirada;

    static const QString ValorNaoPositivo; // "O valor da retirada não pode ser nulo ou negativo!!!"
    static const QString DataInvalida;     // "Data inválida!!!"

    // Retirada (0) or Reforco (1): the captions follow.
    TipoMovimento Modo() const { return modo_; }
    void setModo(TipoMovimento modo);

    // The button: checks the amount and the date, records the movement.
    void BitBtn1Click();

private:
    void recusa(QWidget &campo, const QString &mensagem);

    TDatacliente &dm_;
    TipoMovimento modo_ = TipoMovimento::Retirada;
};

} // namespace dolvero::pos
