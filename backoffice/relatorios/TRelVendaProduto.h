#pragma once

#include "common/consulta/Consulta.h"
#include "common/relatorio/FormularioRelatorio.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Relatório de Venda de Produtos": the valid sales of a period (VENDAS),
// by product, item by item, by class or subclass per day with the period's
// totals on a page of their own, or by NCM; only a class, or a subclass of
// it, when asked. A Farmácia Popular item counts its whole subtotal (what
// the programme paid too), every other item its net total. Laser or
// dot-matrix, as chosen.
class TRelVendaProduto : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TRelVendaProduto(TDatacliente &dm, QWidget *parent = nullptr);
    ~TRelVendaProduto() override;

    QLineEdit *MaskEdit1; // "De"
    QLineEdit *MaskEdit2; // "até"
    QGroupBox *GBTipo;    // "Tipo de Relatório"
    QRadioButton *RadioButton3; // "Agrupado por produto"
    QRadioButton *RadioButton4; // "Sem agrupamento"
    QRadioButton *RadioButton5; // "Agrupado por Subclasse"
    QRadioButton *RadioButton7; // "Agrupado por Classe"
    QRadioButton *RadioButton6; // "Agrupado por N.C.M."
    QGroupBox *GBOrdem;         // "Ordem do Relatório"
    QRadioButton *RadioButton1; // "Data da Venda"
    QRadioButton *RadioButton2; // "Nome do Produto"
    QCheckBox *CheckBox2;       // "Somente a Classe"
    QComboBox *DBLookupComboBox1; // the classes (SECAO), by name
    QCheckBox *CheckBox1;       // "Somente a subclasse"
    QComboBox *DBLookupComboBox2; // the subclasses (NOME), by name

    Consulta &TBSecao;
    Consulta &TBSubSecao;
    Consulta &Q1; // by product
    Consulta &Q2; // item by item
    Consulta &Q3; // by class or subclass per day
    Consulta &Q4; // by class or subclass over the period
    Consulta &Q5; // by NCM

protected:
    Listagem listagem() override;

private:
    void FormCreate();
    void RadioButton3Click();
    void CheckBox2Click();

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
