#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero::pos {

class TDatacliente;
class TFrmLocalEntrega;

// "Selecionar Cliente para Entrega de Compra": the delivery form's customer
// picker. The search (code, or the start of the name, or any part of it as
// the company searches) runs as it is typed; choosing fills the delivery
// form's name, address, district, city and phone and closes the picker.
class TFrmSelClientes : public QDialog
{
    Q_OBJECT

public:
    TFrmSelClientes(TDatacliente &dm, TFrmLocalEntrega &entrega, QWidget *parent = nullptr);

    Consulta Q; // :NOME

    QLineEdit *Edit1;      // "Digite o código ou nome do cliente"
    QTableView *DBGrid1;   // "Nome", "Endereço", "Bairro", "Telefone"
    QPushButton *BitBtn1;  // "&Selecionar Cliente"

    void Edit1Change();
    void BitBtn1Click();
    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFrmLocalEntrega &entrega_;
};

} // namespace dolvero::pos
