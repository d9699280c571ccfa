#pragma once

#include "backoffice/entregas/Entregas.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace dolvero {
class Consulta;
class ListaConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Controle de Entregas para Clientes": the deliveries of a period and
// situation (pending, completed or all) with the products of each sale; the
// courier, the sector, a note and whether it was completed are written in
// place, one delivery or all those shown at once.
class TFrmEntregas : public QDialog
{
    Q_OBJECT

public:
    TFrmEntregas(TDatacliente &dm, QWidget *parent = nullptr);

    Consulta &TBEntregas;
    Consulta &TBEntregadores;
    Consulta &TBSetores;
    Consulta &TBVendas;

    QCheckBox *CheckPeriodo;
    QDateEdit *EditDataInicial;
    QDateEdit *EditDataFinal;
    QCheckBox *CheckSituacao;
    QComboBox *ComboSituacao;
    QPushButton *BtnFiltrar;
    QLineEdit *EditNome;
    QTableView *GridEntregas;
    QTableView *GridProdutos;
    QWidget *GrupoEdicao;
    ListaConsulta *DBLookupEntregador;
    ListaConsulta *DBLookupSetor;
    QLineEdit *DBEditObservacao;
    QCheckBox *DBCheckEntregue;
    QPushButton *BtnGravar;
    QPushButton *BtnMarcarEntregues;
    QPushButton *BtnDesmarcarEntregues;
    QPushButton *BtnFechar;

    // The situation the filter asks for.
    SituacaoEntrega situacao() const;
    void AplicarFiltro();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void atualizaControles();

    bool aberta_ = false;
};

} // namespace dolvero::retaguarda
