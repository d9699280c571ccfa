#pragma once

#include "backoffice/estoque/ProcedimentoEstoque.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace dolvero {
class Consulta;
class CurrencyEdit;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Correção de Estoque": sets the current stock of the product that is the
// current row of the product register's products (read again after) through
// PROC_ALTERAESTOQUE, which also records who corrected it and the stock
// before and after. The window closes after the button, whether the
// correction was written or its failure shown.
class TAlteraEstoque : public QDialog
{
    Q_OBJECT

public:
    TAlteraEstoque(TDatacliente &dm, Consulta &produtos, QWidget *parent = nullptr);

    QLabel *Label1;              // "Digite o novo estoque do produto"
    CurrencyEdit *CurrencyEdit1; // the new stock, "0.000"
    QPushButton *BitBtn1;        // "Alterar o estoque"

    // EXECUTE PROCEDURE PROC_ALTERAESTOQUE in the window's own transaction.
    ProcedimentoEstoque ProcAlteraEstoque;

    void BitBtn1Click();

    // Closes the window's statements, then the window.
    void done(int resultado) override;

private:
    Consulta &produtos_;
};

} // namespace dolvero::retaguarda
