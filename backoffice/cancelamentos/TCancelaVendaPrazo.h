#pragma once

#include "backoffice/cancelamentos/ProcedimentoCancelamento.h"

#include <QWidget>

class QPushButton;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class PesquisaCliente;
class TDatacliente;

// "Cancelamento de Venda a Prazo": the credit sales of the customer found
// ("Compras do Cliente", newest first) with the items of the chosen one
// (without the sale-wide discount and surcharge rows). "Cancelar a Venda"
// asks, cancels the sale (PROC_EXTORNAVENDA_ECF by its NUMEROSERIE and
// NUMEROCOO) on a transaction of its own and, once committed, reads the
// sales and items again and shows the procedure's MENSAGEM.
class TCancelaVendaPrazo : public QWidget
{
    Q_OBJECT

public:
    explicit TCancelaVendaPrazo(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString ConfirmaVenda; // "Confirma o cancelamento da venda ?"

    PesquisaCliente *Pesquisa;
    Consulta &QVendas;
    Consulta &QItens;
    ExtornoVenda ProcExtornaVenda;

    QTableView *GridVendas;         // "Compras do Cliente"
    QTableView *GridItens;          // "Itens da Compra"
    QPushButton *BtnCancelarVenda;  // "Cancelar a Venda"

    void BtnCancelarVendaClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void clienteMudou();
    void vendaMudou();
};

} // namespace dolvero::retaguarda
