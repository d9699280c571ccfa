#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero {
class VinculoCampo;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Manutenção de Notas Fiscais": the registered invoices of a period, all or
// those of a CNPJ, a state registration or a number, with their header data
// and totals corrected, an own-issued invoice marked "CANCELADA", or an
// invoice deleted. Cancelling, un-cancelling and deleting take the items and
// the stock along (the invoice's triggers). The total is the registration's:
// products + ST + insurance + freight + other costs + IPI + reimbursement +
// complement - discount. A period date that is not a date says "Data
// Inválida!!!" and a number key that is not an integer "Número da Nota
// inválido!!!". "Grava" checks as the registration does (dates, series,
// number, document, state, registration, no negative total) and asks before
// saving a number and document another invoice has; closing with pending
// changes asks "Deseja salvar as alterações ?".
class TFrmManutencaoNotas : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmManutencaoNotas(TDatacliente &dm, QWidget *parent = nullptr);

    static const QString DataInvalida;    // "Data Inválida!!!"
    static const QString ConfirmaExclusao; // "Confirma a exclusão???"

    Consulta &TBAltNota;
    Consulta &TBVerificaNota;

    QLineEdit *MaskEdit1;        // "Período de Apuração: De"
    QLineEdit *MaskEdit2;        // "até"
    QRadioButton *RBTodas;       // "Todas as Notas Fiscais"
    QRadioButton *RBCnpj;        // "Somente Notas com o CNPJ"
    QRadioButton *RBInscricao;   // "Somente Notas com a Insc.Estadual"
    QRadioButton *RBNumero;      // "Somente a Nota Fiscal número"
    QLineEdit *EditChave;
    QPushButton *BtnPesquisa;    // "Executar a Pesquisa"
    QTableView *IB_Grid1;
    QLineEdit *EditData;         // "Ent/Saída"
    QLineEdit *EditEmissao;      // "Emissão"
    QLineEdit *EditCpfCnpj;      // "CPF/CNPJ"
    QLineEdit *EditSerie;        // "Série"
    QLineEdit *EditSubserie;     // "Subsérie"
    QLineEdit *EditNumero;       // "Número"
    QLineEdit *EditInscricao;    // "Insc.Estadual"
    QLineEdit *EditEmpresa;      // "Empresa"
    QComboBox *ComboModelo;      // "Modelo"
    QLineEdit *EditEstado;       // "Estado"
    QCheckBox *CBCancelada;      // "CANCELADA"
    QLineEdit *HHFBaseICMS;   // "Base Calc. ICMS"
    QLineEdit *HHFValorICMS;  // "Valor ICMS"
    QLineEdit *HHFBaseICMSST; // "Base Calc ICMS ST"
    QLineEdit *HHFValorICMSST; // "Valor ICMS ST"
    QLineEdit *HHFFrete;      // "Frete"
    QLineEdit *HHFSeguro;     // "Seguro"
    QLineEdit *HHFOutros;     // "Outras Desp."
    QLineEdit *HHFDesconto;   // "Desc.na Nota"
    QLineEdit *HHFTotalProdutos; // "Total Produtos", read only
    QLineEdit *HHFTotalIPI;   // "Total do IPI", read only
    QLineEdit *HHFTotalNota;  // "Total da Nota", read only
    QPushButton *BtnGrava;
    QPushButton *BtnCancela;
    QPushButton *BtnExclui;

    void EscolheChave();
    void BtnPesquisaClick();
    // Leaving a value edit while editing: the negative checks, then the total.
    void CalculaTotal();
    bool BtnGravaClick();
    void BtnCancelaClick();
    void BtnExcluiClick();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraNota();
    void estadoBotoes();
    void foca(QWidget *campo);

    TDatacliente &dm_;
    std::vector<VinculoCampo *> vinculos_;
    QString inscricaoLida_; // the registration when the edit began
};

} // namespace dolvero::retaguarda
