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

// "Lista de Compras": what to buy of each product, valued at its cost:
// what its stock lacks to the ideal stock (only those below the minimum,
// only those sold in a period, when asked), what the period's sales ask
// beyond the stock ("demanda"), or all the period sold ("reposição"); of
// one class (and subclass); by laboratory when asked, then of one
// laboratory when asked. A cancelled sale row is neither demand nor a sale.
class TListadeCompras : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TListadeCompras(TDatacliente &dm, QWidget *parent = nullptr);

    QRadioButton *RadioButton3; // "Cálculo com base no estoque ideal"
    QComboBox *ComboBox1;       // below the ideal or below the minimum stock
    QCheckBox *CheckBox4;       // "Incluir somente produtos vendidos entre"
    QLineEdit *MaskEdit1;
    QLineEdit *MaskEdit2;
    QRadioButton *RadioButton1; // "Cálculo com base na demanda de venda no período de "
    QLineEdit *MaskEdit3;
    QLineEdit *MaskEdit4;
    QRadioButton *RadioButton2; // "Reposição de estoque com base nas vendas de"
    QLineEdit *MaskEdit5;
    QLineEdit *MaskEdit6;
    QCheckBox *CheckBox5;       // "Somente a classe"
    ListaConsulta *ComboClasse;
    QCheckBox *CheckBox3;       // "Somente a SubClasse"
    ListaConsulta *ComboSubclasse;
    QCheckBox *CheckBox1;       // "Agrupar por laboratório"
    QCheckBox *CheckBox2;       // "Relacionar somente o laboratório"
    ListaConsulta *ComboLaboratorio;

protected:
    Listagem listagem() override;

private:
    void habilitaOpcoes();
    void ClasseEscolhida();

    Consulta &QIdeal;
    Consulta &QIdealGrupo;
    Consulta &QDemanda;
    Consulta &QDemandaGrupo;
    Consulta &QReposicao;
    Consulta &QReposicaoGrupo;
    Consulta &TBSecao;
    Consulta &TBSubSecao;
    Consulta &TBFornecedor;
};

} // namespace dolvero::retaguarda
