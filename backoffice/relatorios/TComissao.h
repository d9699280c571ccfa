#pragma once

#include "common/consulta/Consulta.h"
#include "common/relatorio/FormularioRelatorio.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace dolvero::retaguarda {

class TDatacliente;

// "Comissão de Vendedores": what each salesperson (ATENDENTE of the sale
// rows) earned over a period at the rate of the salesperson, of the
// product's subclass or of the product, row by row ("Analítico", grouped by
// salesperson) or summed ("Sintético", per salesperson, or per salesperson
// and subclass). "todos" counts every valid row of the period; "recebidos"
// the cash rows of the period and the rows of the term sales fully paid
// whose last payment fell in the period, so that a sale counts once. The
// rows are those of VENDAS_CONVERTIDA_FP (a Farmácia Popular item at its
// whole value). Laser only.
class TComissao : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TComissao(TDatacliente &dm, QWidget *parent = nullptr);
    ~TComissao() override;

    QLineEdit *MaskEdit1;       // "De"
    QLineEdit *MaskEdit2;       // "até"
    QRadioButton *RadioButton1; // "Sintético"
    QRadioButton *RadioButton2; // "Analítico"
    QRadioButton *RadioButton3; // the subclass's rate
    QRadioButton *RadioButton4; // the salesperson's rate
    QRadioButton *RadioButton5; // the product's rate
    QCheckBox *CheckBox2;       // "Agrupar Funcionários / SubClasse"
    QRadioButton *RadioButton6; // "Comissionar todos os produtos vendidos"
    QRadioButton *RadioButton7; // "Comissionar somente produtos vendidos e recebidos"
    QCheckBox *CheckBox1;       // "Somente o Funcionário"
    QComboBox *IB_LookupCombo1; // the employees (TBFuncionarios), by name

    Consulta &TBFuncionarios;
    Consulta &QAnalitico;
    Consulta &QSintetico;

    // The statement that the options ask for, one item per line, with the
    // parameters DATAINICIAL, DATAFINAL and, for one employee, FUNCIONARIO.
    QString comando() const;

protected:
    Relatorio relatorioLaser() override;

private:
    void FormCreate();
    // Shows "Agrupar Funcionários / SubClasse" while the synthetic report
    // over the subclasses' rates is chosen.
    void AjustaAgrupamento();
    // The grouping by subclass is in force: asked for and shown.
    bool agrupaSubclasse() const;
};

} // namespace dolvero::retaguarda
