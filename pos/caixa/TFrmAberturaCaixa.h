#pragma once

#include "common/consulta/Consulta.h"
#include "common/dinheiro/Money.h"
#include "common/inicio/Terminal.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::pos {

class TDatacliente;

// The till opening ("Abertura de Caixa"), shown modally by the sale screen
// when the terminal has no open session: the session user's name, the
// opening float and "Abrir o Caixa", which opens the session of the
// terminal it is given with its float (AbreSessaoCaixa). The form cannot be closed until the session is open;
// then it ends with Ok and TrocoInicial holds the float.
class TFrmAberturaCaixa : public QDialog
{
    Q_OBJECT

public:
    TFrmAberturaCaixa(TDatacliente &dm, const Terminal &terminal, QWidget *parent = nullptr);

    QLabel *Label1;              // "Operador:"
    QLabel *DBText1;             // the session user's name
    QLabel *Label2;              // "Valor do troco inicial:"
    CurrencyEdit *CurrencyEdit1; // "R$ 0.00;(R$ 0.00)"
    QPushButton *BitBtn1;        // "Abrir o Caixa"

    // The opening float, once the session is open.
    Money TrocoInicial;

    static const QString TrocoNegativo; // "O valor do troco inicial não pode ser negativo!!!"

    // The statements of the opening. They run on the data module's session
    // transaction, so that the session row and its float are written together.
    Consulta ProcReforcoRetirada; // PROC_REFORCO_RETIRADA
    Consulta TBNovaSessao;        // the next value of GEN_SESSAOCAIXA_ID

    // "Abrir o Caixa".
    void BitBtn1Click();

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TDatacliente &dm_;
    const Terminal terminal_;
    bool aberta_ = false;
};

} // namespace dolvero::pos
