#pragma once

#include "backoffice/cancelamentos/ProcedimentoCancelamento.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Cancelamento de Vendas à Vista": the cash sales of a period, by the till
// operator, with the items of the chosen one. "Cancelar a Venda" cancels
// the whole sale (PROC_EXTORNAVENDA_ECF by its NUMEROSERIE and NUMEROCOO),
// "Cancelar Item Selecionado" the chosen item (PROC_CANCVENDAVISTA by its
// SEQUENCIAL), each after its question, on a transaction of its own; the
// procedure's MENSAGEM is shown once committed, after both lists are read
// again.
class TCancVendaVista : public QDialog
{
    Q_OBJECT

public:
    explicit TCancVendaVista(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString ConfirmaVenda; // "Confirma o cancelamento da venda ?"
    static const QString ConfirmaItem;  // "Confirma o cancelamento do item?"

    Consulta &QOperadores;
    Consulta &QVendas;
    Consulta &QItens;
    ExtornoVenda ProcExtornaVenda;
    ProcedimentoCancelamento ProcCancelaItem;

    QLineEdit *MaskEdit1;              // "Período da Venda: De"
    QLineEdit *MaskEdit2;              // "até"
    QComboBox *CBOperadores;           // "Operadores:"
    QPushButton *BtnPesquisar;         // "&Executar a Pesquisa"
    QTableView *GridVendas;
    QTableView *GridItens;             // "Itens da Compra"
    QPushButton *BtnCancelarVenda;     // "Cancelar a Venda"
    QPushButton *BtnCancelarItem;      // "Cancelar Item Selecionado"

    void BtnPesquisarClick();
    void BtnCancelarVendaClick();
    void BtnCancelarItemClick();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void vendaMudou();
    // Both lists read again, on the sale that was current.
    void atualizaListas();

    bool mostrado_ = false;
};

} // namespace dolvero::retaguarda
