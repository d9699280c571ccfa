#pragma once

#include "common/relatorio/FormularioRelatorio.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace dolvero {
class Consulta;
class ListaConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Estoque de Produtos": the stock of every product today, or at the end of
// another day (PROC_REGISTRO74), simply or valued at cost and sale price;
// of one class (and subclass), supplier or laboratory; only the products
// that moved in a period, or only those that did not (a sale row that
// stands, a transfer, an item of an invoice not cancelled); the products of
// stock 0 only when asked.
class TRelEstoque : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TRelEstoque(TDatacliente &dm, QWidget *parent = nullptr);

    QRadioButton *RadioButton5;  // "Data Atual"
    QRadioButton *RadioButton6;  // "Outra Data: "
    QLineEdit *MaskEdit4;
    QRadioButton *RadioButton1;  // "Simplificado"
    QRadioButton *RadioButton2;  // "Apuração de Valor em estoque"
    QRadioButton *RadioButton3;  // "Código do Produto"
    QRadioButton *RadioButton4;  // "Nome do Produto"
    QCheckBox *CheckBox4;        // "Somente a classe"
    ListaConsulta *ComboClasse;
    QCheckBox *CheckBox3;        // "Somente a subclasse"
    ListaConsulta *ComboSubclasse;
    QCheckBox *CheckBox2;        // "Somente o fornecedor"
    ListaConsulta *ComboFornecedor;
    QCheckBox *CheckBox5;        // "Somente o Laboratório"
    ListaConsulta *ComboLaboratorio;
    QCheckBox *CheckBox1;        // "Relacionar no Estoque somente produtos"
    QComboBox *ComboBox1;        // "movimentados", "não movimentados"
    QLineEdit *MaskEdit1;        // "no período de"
    QLineEdit *MaskEdit2;        // "até"
    QCheckBox *CheckBox6;        // "Incluir Produtos Zerados e negativados"

protected:
    Listagem listagem() override;

private:
    void habilitaOpcoes();
    void ClasseEscolhida();

    Consulta &Q1;
    Consulta &Q1NaData;
    Consulta &TBPadrao;
    Consulta &TBSecao;
    Consulta &TBSubSecao;
    Consulta &TBFornecedor;
    Consulta &TBLaboratorios;
};

} // namespace dolvero::retaguarda
