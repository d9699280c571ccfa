#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero {
class TipoImpressao;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Consulta / Cancelamento de Remessas": the agreement remittances, newest
// first, with their customers; an open one ("Em aberto") may be cancelled
// (its instalments go back to the next remittance), settled as paid by the
// company (its instalments settled as a back-office receipt) or its
// statements printed again; the list of customers prints for any.
class TFrmConsultaRemessa : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmConsultaRemessa(TDatacliente &dm, QWidget *parent = nullptr);
    ~TFrmConsultaRemessa() override;

    // The remittances: REMESSA, NOME, CONVENIO, DATALIMITE, VALORTOTAL,
    // STATUS, CODIGOINTERNO; :REMESSA the text searched.
    Consulta &QRemessas;
    // The customers of the current remittance: :REMESSA.
    Consulta &QItens;
    // The procedures, each in the window's own transaction.
    Transacao IBTRemessa;
    Consulta &ProcCancelaRemessa;
    Consulta &ProcQuitaRemessa;

    QLineEdit *Edit1;            // "Digite o número da remessa ou o nome da empresa conveniada"
    QTableView *IB_Grid1;        // the remittances
    QTableView *IB_Grid2;        // their customers
    QPushButton *BtnListaDetalhada; // "Lista Detalhada"
    QPushButton *BtnCancelar;       // "Cancelar Remessa"
    QPushButton *BtnQuitar;         // "Quitar Remessa"
    QPushButton *BtnListaGeral;     // "Lista Geral"
    TipoImpressao *GBTipoImpressao; // "Tipo de Impressão"
    QRadioButton *RBLaser;          // "Laser ou Tinta"
    QRadioButton *RBMatricial;      // "Matricial"

    void ListaDetalhadaClick();
    void CancelarClick();
    void QuitarClick();
    void ListaGeralClick();

    void done(int resultado) override;

private:
    void Edit1Change();
    void remessaMudou();
    // The three buttons of an open remittance.
    void botoes(bool aberta);
    const fb::Row *remessa() const;
    void atualiza();

    TDatacliente &dm_;
};

} // namespace dolvero::retaguarda
