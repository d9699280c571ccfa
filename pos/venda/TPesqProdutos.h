#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero::pos {

class TDatacliente;

// The product search ("Pesquisa de Produtos"), opened by the sale screen (F7,
// or a code that matches no product): the products whose code or auxiliary
// code is the text searched, or whose name starts with it (contains it, by
// the company's search mode), with laboratory, subclass, prices, stock and
// active principle. The chosen product's code goes into the sale screen's
// entry field; the operator then registers it with ENTER.
class TPesqProdutos : public QDialog
{
    Q_OBJECT

public:
    TPesqProdutos(TDatacliente &dm, QWidget *parent = nullptr);

    // The products: CODIGO, PRODUTO, LABORATORIO, SUBCLASSE, PRECOPRAZO,
    // PRECOVISTA shown; PRECOVENDA, DESCONTOMAXIMO, DESCPROMPRAZO,
    // DESCPROMVISTA, ESTOQUE and PRINCIPIOATIVO hidden. Parameter PRODUTO:
    // the text searched.
    Consulta Q;

    QLabel *Label1;             // "Digite o código ou nome do produto"
    QLineEdit *IB_IncSearch1;   // the search box
    QRadioButton *RBNome;       // ordering by name (first)
    QRadioButton *RBCodigo;     // ordering by code
    QTableView *IB_Grid1;
    QLabel *Label2;             // "ESTOQUE ATUAL:"
    QLabel *LblEstoque;
    QLabel *Label3;             // "PRINCÍPIO ATIVO:"
    QLabel *LblPrincipioAtivo;
    QCheckBox *CheckBox1;       // "Somente medicamentos com o princípio ativo"
    QLineEdit *EdtPrincipioAtivo;
    QCheckBox *CheckBox2;       // "Somente produtos com estoque"
    QPushButton *BitBtn1;       // "&Selecionar Produto para Venda"

    // Searches the text: it goes into the search box, which reads the
    // products again and moves to the first whose ordering column starts
    // with it.
    void pesquisa(const QString &texto);

    // "Refinar Pesquisa": the filter again, with the active principle typed
    // and the products in stock when their boxes are checked; then the
    // products are read again.
    void RefinaPesquisa();
    // OK: the chosen code goes into the sale screen's entry field (after a
    // quantity and "*" already typed there) and the form closes.
    void BitBtn1Click();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A key of the form's; true when it took it.
    bool FormKeyDown(QWidget *alvo, int tecla);
    void IB_IncSearch1Change();
    void ordena();
    void localizaNaOrdem(const QString &texto);

    TDatacliente &dm_;
};

} // namespace dolvero::pos
