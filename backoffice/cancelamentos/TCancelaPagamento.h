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

// "Cancelamento de Pagamentos": the receipts of instalments of the customer
// found ("Pagamentos do Cliente", newest first). "Cancelar o Recebimento" is
// enabled exactly while the chosen receipt is not cancelled; it asks,
// cancels the receipt (PROC_EXTORNAPAGAMENTO_ECF by its NUMEROSERIE and
// NUMEROCOO and the customer's CODIGO) on a transaction of its own and,
// once committed, reads the receipts again and shows the procedure's
// MENSAGEM.
class TCancelaPagamento : public QWidget
{
    Q_OBJECT

public:
    explicit TCancelaPagamento(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString ConfirmaRecebimento; // "Confirma o cancelamento do recebimento?"

    PesquisaCliente *Pesquisa;
    Consulta &QPagamentos;
    ProcedimentoCancelamento ProcExtornaPagamento;

    QTableView *GridPagamentos;          // "Pagamentos do Cliente"
    QPushButton *BtnCancelarRecebimento; // "Cancelar o Recebimento"

    void BtnCancelarRecebimentoClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void clienteMudou();
    void pagamentoMudou();
};

} // namespace dolvero::retaguarda
