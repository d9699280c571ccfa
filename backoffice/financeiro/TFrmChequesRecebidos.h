#pragma once

#include "backoffice/financeiro/FiltroCheques.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Cheques Recebidos": the cheques the checkouts took, filtered by status
// and by the date they were received, are due or left the till. A cheque's
// status, due date, remark and exit date are changed in place; a change of
// status sets its exit date (today when deposited or passed on, none when
// back in the till or returned), a change of the remark alone keeps it.
// "Detalhes do Cheque" shows the sale it paid.
class TFrmChequesRecebidos : public QDialog
{
    Q_OBJECT

public:
    TFrmChequesRecebidos(TDatacliente &dm, QWidget *parent = nullptr);

    Consulta &TBCheques;

    QGroupBox *GrupoStatus;
    QCheckBox *CheckEmCaixa;
    QCheckBox *CheckDepositado;
    QCheckBox *CheckDevolvido;
    QCheckBox *CheckRepassado;
    QGroupBox *GrupoPeriodo;
    QComboBox *ComboPeriodo;
    QDateEdit *EditDataInicial;
    QDateEdit *EditDataFinal;
    QTableView *GridCheques;
    QComboBox *DBComboStatus;
    QLineEdit *DBEditChequePara;
    QLineEdit *DBEditObservacao;
    QLineEdit *DBEditSaida;
    QPushButton *BtnGravar;
    QPushButton *BtnCancelar;
    QPushButton *BtnDetalhes;
    QPushButton *BtnFechar;

    // The filter the controls show.
    FiltroCheques filtro() const;
    void Filtra();
    void Gravar();
    void Cancelar();
    void Detalhes();

    void reject() override;

private:
    void statusEscolhido();
    void atualizaControles();

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
