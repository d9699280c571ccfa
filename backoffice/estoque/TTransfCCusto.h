#pragma once

#include "backoffice/estoque/ProcedimentoEstoque.h"
#include "common/consulta/Consulta.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero {
class CurrencyEdit;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Envio de Matéria Prima para Produção": product stock sent to production
// as raw material. The raw materials searched by code or name are listed
// with the products made of the chosen one; "Enviar para Produção" takes the
// quantity out of the chosen product's stock and adds its conversion to the
// raw material's (PROC_TRANSFEREESTOQUE, which records the move).
class TTransfCCusto : public QDialog
{
    Q_OBJECT

public:
    explicit TTransfCCusto(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString NenhumProduto;         // "Nenhum produto selecionado!!!"
    static const QString QuantidadeNaoPositiva; // "A quantidade a enviar deve ser maior que zero!!!"
    static const QString EstoqueInsuficiente;   // "Estoque insuficiente para envio para produção!!!"

    // The raw materials: CODIGO, MATERIAPRIMA, ESTOQUE, UNIDADE; parameter
    // MATERIAPRIMA, the text searched.
    Consulta &QMateriaPrima;
    // The products of the current raw material: CODIGO, PRODUTO, ESTOQUE,
    // QUANTIDADECONVERSAO, MATERIAPRIMA; parameter MATERIAPRIMA.
    Consulta &QProdutos;
    // EXECUTE PROCEDURE PROC_TRANSFEREESTOQUE in the window's own transaction.
    ProcedimentoEstoque ProcTransfereEstoque;

    QLabel *Label1;              // "Digite o código ou nome da Matéria Prima"
    QLineEdit *Edit1;            // the search
    QTableView *IB_Grid1;        // the raw materials
    QTableView *IB_Grid2;        // their products
    QLabel *Label2;              // "Quantidade a Enviar"
    CurrencyEdit *CurrencyEdit1; // "0.000", 1.000 at first
    QPushButton *BitBtn1;        // "Enviar para Produção"

    void BitBtn1Click();

    // Closes and unprepares the window's statements, then the window.
    void done(int resultado) override;

private:
    void Edit1Change();
    // The products of the current raw material, read again.
    void abreProdutos();
    void recusa(QWidget &campo, const QString &mensagem);

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
