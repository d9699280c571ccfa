#pragma once

#include "common/consulta/Consulta.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero {
class ModeloConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// The product analysis (title "FrmAuxCompras"), a read-only look-up for the
// buyer: the products whose code, name, laboratory, subclass or active
// ingredient begins with, holds or is the text typed (any letter case), with
// their prices and laboratory in the grid and, below it, the current
// product's stock against its ideal stock, its last purchase and sale and
// what it bought and sold in the last 7 and 30 days. A click on a column's
// title sorts by it (code, product, laboratory, subclass, cost or sale
// price), a second click the other way. Opened modeless from Estoque >
// Análise de Produtos.
class TFrmAuxCompras : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmAuxCompras(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString DigiteTexto; // "Digite o texto a ser pesquisado!!!"

    // The products found (QAuxCompras); the search's text is :TEXTO.
    Consulta &Q;

    QComboBox *CBPesquisarPor;   // "Pesquisar por"
    QComboBox *CBTipoPesquisa;   // "Tipo de Pesquisa"
    QLineEdit *EditTexto;        // "Texto a pesquisar"
    QPushButton *BtnPesquisar;   // "Executar a pesquisa"
    QTableView *Grid;
    // The current product's details, each beside its caption.
    QLabel *LblUltimoFornecedor;
    QLabel *LblValorUltimaCompra;
    QLabel *LblDataUltimaCompra;
    QLabel *LblComprou7;
    QLabel *LblComprou30;
    QLabel *LblDataUltimaVenda;
    QLabel *LblValorUltimaVenda;
    QLabel *LblVendeu7;
    QLabel *LblVendeu30;
    QLabel *LblEstoque;
    QLabel *LblEstoqueIdeal;
    QLabel *LblPrincipioAtivo;

    void BtnPesquisarClick();
    // Sorts by the grid's column (ascending, or the other way when it is the
    // order already); a column without an order does nothing.
    void ordena(int coluna);

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    // A combo changed: the query is closed and prepared without its WHERE.
    void mudaPesquisa();

    ModeloConsulta *modelo_;
    int colunaOrdem_ = 1;
    bool descendente_ = false;
};

} // namespace dolvero::retaguarda
