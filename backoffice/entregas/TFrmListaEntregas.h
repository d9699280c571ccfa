#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero {
class Consulta;
class ListaConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Geração da Lista de Entregas": the pending deliveries of one sector (or
// of all), marked one by one ("Entregar") or all at once, and "Gerar Lista",
// which writes the courier chosen into the marked deliveries and shows
// their "LISTA DE ENTREGAS". Every pending delivery starts unmarked each
// time the form shows.
class TFrmListaEntregas : public QDialog
{
    Q_OBJECT

public:
    TFrmListaEntregas(TDatacliente &dm, QWidget *parent = nullptr);

    // "Selecione o entregador!!!"
    static const QString MensagemSemEntregador;

    Consulta &TBEntregas;
    Consulta &TBSetores;
    Consulta &TBEntregadores;
    Consulta &TBVendas;

    QRadioButton *RadioTodosSetores;
    QRadioButton *RadioSomenteSetor;
    ListaConsulta *ComboSetor;
    QTableView *GridEntregas;
    QTableView *GridProdutos;
    QPushButton *BtnMarcar;
    QPushButton *BtnDesmarcar;
    ListaConsulta *ComboEntregador;
    QPushButton *BtnGerar;
    QPushButton *BtnFechar;

    // The mark of the current delivery, turned over and posted.
    void trocaMarca();
    void FiltraSetor();
    void GerarLista();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostraProdutos();

    TDatacliente &dm_;
    bool aberta_ = false;
};

} // namespace dolvero::retaguarda
