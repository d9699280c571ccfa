#pragma once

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

// "Pesquisa de Produtos": the raw-material picker of the product register's
// composition page. "Selecionar Produto" adds the chosen raw material with
// the typed quantity to the composition of the register's product (its
// TBMatPrimaProd) and closes with OK.
class TPesqProdutos : public QDialog
{
    Q_OBJECT

public:
    // composicao: the product register's composition of `produto`.
    TPesqProdutos(TDatacliente &dm, Consulta &composicao, QString produto, QWidget *parent = nullptr);

    static const QString MensagemNenhumProduto;

    // CODIGO, MATERIAPRIMA, UNIDADE of the raw materials found.
    Consulta &QMateriaPrima;

    QLabel *Label1;         // "Digite o código ou nome do produto"
    QLineEdit *Edit1;
    QTableView *DBGrid1;
    QLabel *Label2;         // "Quantidade:"
    CurrencyEdit *EditQuantidade;
    QPushButton *BtnSelecionar; // "Selecionar Produto"

    void Selecionar();
    void done(int resultado) override;

private:
    void pesquisa(const QString &texto);

    Consulta &composicao_;
    QString produto_;
};

} // namespace dolvero::retaguarda
