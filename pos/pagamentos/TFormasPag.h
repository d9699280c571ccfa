#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::pos {

class TDatacliente;

// "Vendas Personalizadas": the sale's type, opened by the sale screen's F4
// when the shop has custom sale types (FORMASPAGAMENTO). F3 makes it a plain
// cash sale, F4 a plain credit sale (the credit customer's choice), and
// "Selecionar Venda Personalizada" (ENTER) the type of the grid's row: a
// credit type after the credit customer's choice, a cash type at once,
// without customer. The grid is the sale screen's query of the types, given
// when the form is made, and stays on the type chosen: the items written
// while its banner shows take its discount. The sale type chosen is handed
// back to the sale screen (vendaAVista, semVendaPersonalizada,
// vendaPersonalizada), as is the credit customer (clienteEscolhido). The
// form ends with Ok when a type took effect; a customer choice left without
// one, or ESC, changes nothing here (the sale screen then falls back to a
// cash sale).
class TFormasPag : public QDialog
{
    Q_OBJECT

public:
    TFormasPag(TDatacliente &dm, Consulta &formas, QWidget *parent = nullptr);

    QTableView *DBGrid1;   // NOME, TIPO, DESCONTO of the types
    QLabel *Label1;        // "F3 - Venda à Vista             F4 - Venda a Prazo"
    QPushButton *BitBtn1;  // "Selecionar Venda Personalizada"

    void F3VendaAVista();
    void F4VendaAPrazo();
    void BitBtn1Click();

signals:
    // F3: a plain cash sale.
    void vendaAVista();
    // F4: no custom type; the credit customer's choice follows.
    void semVendaPersonalizada();
    // The grid's type took effect: a credit type once its customer was
    // chosen, a cash type without customer.
    void vendaPersonalizada(const QString &nome, int codigo, bool aPrazo);
    // The credit customer chosen from here (the customer form's result).
    void clienteEscolhido(const QString &cliente, bool aPrazo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool FormKeyDown(int tecla);
    // The credit customer's choice, shown here (the sale screen's opener is
    // busy with this form); true when a customer was chosen.
    bool escolheClienteAPrazo();

    TDatacliente &dm_;
    Consulta &formas_;
};

} // namespace dolvero::pos
