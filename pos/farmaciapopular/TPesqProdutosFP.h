#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::pos {

class TDatacliente;
class TFrmCadAutorizacao;

// The product search of the Farmácia Popular order ("Pesquisa de Produtos"),
// opened by the order's F7 or by a code that matches no product: the
// products whose code or auxiliary code is the text searched, or whose name
// starts with it (contains it, by the company's search mode), at the
// programme's price. The chosen code goes into the order's Edit1, after a
// quantity and "*" typed there; the operator then registers it with ENTER.
class TPesqProdutosFP : public QDialog
{
    Q_OBJECT

public:
    TPesqProdutosFP(TDatacliente &dm, TFrmCadAutorizacao &pedido, QWidget *parent = nullptr);

    // consultas::PesqProdutosFP. Parameter PRODUTO: the text searched.
    Consulta &Q;

    QLabel *Label1;           // "Digite o código ou nome do produto"
    QLineEdit *IB_IncSearch1; // the search box
    QRadioButton *RBNome;     // ordering by name (first)
    QRadioButton *RBCodigo;   // ordering by code
    QTableView *IB_Grid1;
    QLabel *Label2;           // "ESTOQUE ATUAL:"
    QLabel *LblEstoque;
    QPushButton *BitBtn1;     // "&Selecionar Produto"

    // Searches the text: it goes into the search box, which reads the
    // products again and moves to the first whose ordering column starts
    // with it.
    void pesquisa(const QString &texto);
    // OK: the chosen code goes into the order's Edit1 and the form closes.
    void BitBtn1Click();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool FormKeyDown(QWidget *alvo, int tecla);
    void IB_IncSearch1Change();
    void ordena();

    TDatacliente &dm_;
    TFrmCadAutorizacao &pedido_;
};

} // namespace dolvero::pos
